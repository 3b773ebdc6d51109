/*
 * Chooses the sprite from the avatar and the cull state, remembering an avatar set while culled so
 * that its picture can be generated later.
 */
#include "client/widgets/avatar_view.h"

namespace tamrows::client {

void AvatarView::ShowAvatar() {
    if (avatar_ != nullptr) {
        // Calling an empty std::function throws, so an unfilled slot yields null instead.
        sprite = sprites.generateSpriteForAvatar ? sprites.generateSpriteForAvatar(*avatar_) : nullptr;
    } else {
        sprite = sprites.playerAvatarSprite ? sprites.playerAvatarSprite() : nullptr;
    }
}

void AvatarView::setAvatar(std::shared_ptr<const configs::AvatarBody> value) {
    avatar_ = std::move(value);
    if (culled_) {
        sprite = sprites.playerAvatarSprite ? sprites.playerAvatarSprite() : nullptr;
        return;
    }
    ShowAvatar();
}

void AvatarView::OnCullStateChanged(bool culled) {
    culled_ = culled;
    if (!culled_) ShowAvatar();
}

}  // namespace tamrows::client
