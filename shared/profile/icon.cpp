#include "shared/profile/icon.h"

namespace tamrows {

std::shared_ptr<IIconComposer> ComposedIcon::composer;

std::shared_ptr<Icon> Icon::Compose(const std::shared_ptr<Icon>& background, const std::shared_ptr<Icon>& foreground,
                                    float foregroundScale) {
    if (!References(background) || !References(foreground)) {
        return References(foreground) ? foreground : background;
    }
    return std::make_shared<ComposedIcon>(background, foreground, foregroundScale);
}

ComposedIcon::ComposedIcon(std::shared_ptr<Icon> background, const std::shared_ptr<Icon>& foreground,
                           float foregroundScale)
    : Icon(foreground ? foreground->assetGuid : korv::Guid()),
      background_(std::move(background)),
      foregroundScale_(foregroundScale) {}

korv::Task<std::shared_ptr<Sprite>> ComposedIcon::Load(bool synchronousIfPossible) const {
    if (!result_.IsValid()) {
        result_ = composer ? LoadAndCompose(composer, synchronousIfPossible) : Icon::Load(synchronousIfPossible);
    }
    return result_;
}

korv::Task<std::shared_ptr<Sprite>> ComposedIcon::LoadAndCompose(std::shared_ptr<IIconComposer> iconComposer,
                                                                  bool synchronousIfPossible) const {
    // Copies: the coroutine may outlive this call's arguments.
    const auto background = background_;
    const auto scale = foregroundScale_;
    const auto foreground = AssetReference<Sprite>(assetGuid);
    std::shared_ptr<Sprite> backgroundSprite = co_await background->Load(synchronousIfPossible);
    std::shared_ptr<Sprite> foregroundSprite = co_await foreground.Load(synchronousIfPossible);
    co_return iconComposer->ComposeIcon(std::move(backgroundSprite), std::move(foregroundSprite), scale);
}

}  // namespace tamrows
