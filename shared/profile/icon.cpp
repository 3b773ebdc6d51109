/*
 * Builds icons from a background and a foreground, and loads them lazily. Compose makes a
 * ComposedIcon only when both parts reference an asset; its first Load starts the work and stores
 * the task that later loads share.
 */
#include "shared/profile/icon.h"

namespace tamrows {

std::shared_ptr<IIconComposer> ComposedIcon::composer;

std::shared_ptr<Icon> Icon::Compose(const std::shared_ptr<Icon>& background, const std::shared_ptr<Icon>& foreground,
                                    float foregroundScale) {
    if (!References(background) || !References(foreground)) {
        // When neither references an asset this returns the background, which may be null.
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
        // The first call settles the outcome: a composer installed later, or a different
        // synchronous flag, does not change a task already stored.
        result_ = composer ? LoadAndCompose(composer, synchronousIfPossible) : Icon::Load(synchronousIfPossible);
    }
    return result_;
}

korv::Task<std::shared_ptr<Sprite>> ComposedIcon::LoadAndCompose(std::shared_ptr<IIconComposer> iconComposer,
                                                                  bool synchronousIfPossible) const {
    const AssetReference<Sprite> foreground(assetGuid);
    const float scale = foregroundScale_;
    // The steps are chained, so the foreground starts loading only once the background sprite is
    // there. The lambdas capture copies rather than this icon, so they do not depend on its
    // lifetime.
    return detail::Then<std::shared_ptr<Sprite>>(
        background_->Load(synchronousIfPossible),
        [iconComposer, foreground, scale, synchronousIfPossible](const std::shared_ptr<Sprite>& backgroundSprite) {
            // The background sprite is captured here to keep it alive until the foreground
            // arrives.
            return detail::Then<std::shared_ptr<Sprite>>(
                foreground.Load(synchronousIfPossible),
                [iconComposer, backgroundSprite, scale](const std::shared_ptr<Sprite>& foregroundSprite) {
                    return korv::Task<std::shared_ptr<Sprite>>::FromResult(
                        iconComposer->ComposeIcon(backgroundSprite, foregroundSprite, scale));
                });
        });
}

}  // namespace tamrows
