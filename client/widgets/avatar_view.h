#pragma once

#include <functional>
#include <memory>

#include <boost/describe.hpp>

#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::configs {
class AvatarBody;
}

namespace tamrows::client {

// Where avatar pictures come from: the characters' avatar cache fills these at start-up; while
// empty, no sprite is known (the image shows none).
struct AvatarSprites {
    // The current player's avatar picture.
    std::function<const engine::render::Sprite*()> playerAvatarSprite;
    // The picture generated for `avatar`.
    std::function<const engine::render::Sprite*(const configs::AvatarBody& avatar)> generateSpriteForAvatar;
};

// An image of a player's avatar: the given avatar's picture, or the current player's without
// one. While the image is culled it shows the current player's picture and generates nothing;
// once visible again it shows the avatar's. Main thread.
class AvatarView : public engine::ui::SpriteImage {
public:
    // The slot the avatar cache fills; reset by tests.
    static inline AvatarSprites sprites;

    const std::shared_ptr<const configs::AvatarBody>& avatar() const { return avatar_; }
    // Shows `value` (see the class comment); null shows the current player.
    void setAvatar(std::shared_ptr<const configs::AvatarBody> value);
    // Shows the current player's avatar (avatar none).
    void SetCurrentPlayer() { setAvatar(nullptr); }

    bool culled() const { return culled_; }
    // The culling hook: once not culled, the avatar's picture (or the current player's without
    // one); while culled nothing changes.
    void OnCullStateChanged(bool culled);

private:
    void ShowAvatar();

    std::shared_ptr<const configs::AvatarBody> avatar_;
    bool culled_ = false;
};
BOOST_DESCRIBE_STRUCT(AvatarView, (engine::ui::SpriteImage), ())

}  // namespace tamrows::client
