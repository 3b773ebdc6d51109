#include <memory>

#include "client/characters_base/body/avatar_icon_cache.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/popups/reward_screen.h"

namespace tamrows::client {

void InstallAvatarPortraits() {
    AvatarView::sprites.playerAvatarSprite = [] { return AvatarIconCache::Player::playerAvatarSprite().get(); };
    // The cache holds every sprite it hands out for the process, so the raw pointer stays valid.
    AvatarView::sprites.generateSpriteForAvatar = [](const configs::AvatarBody& body) {
        return AvatarIconCache::GenerateSpriteForAvatar(body).get();
    };
    RewardScreen::showAvatar = [](engine::core::SceneObject& avatarImage, const configs::AvatarBody& body) {
        if (auto* view = avatarImage.Get<AvatarView>()) view->setAvatar(body.Clone());
    };
}

}  // namespace tamrows::client
