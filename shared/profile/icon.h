#pragma once

#include <memory>

#include "shared/profile/asset_reference.h"

namespace tamrows {

// A reference to a sprite used as an icon. Configs and shared code hold icons as
// std::shared_ptr<Icon>; a null pointer and an unset reference both mean "no icon".
class Icon : public AssetReference<Sprite> {
public:
    using AssetReference<Sprite>::AssetReference;

    // True when `icon` is present and references an asset.
    static bool References(const std::shared_ptr<const Icon>& icon) { return icon && icon->IsSet(); }
    // `a` when it references an asset, otherwise `b` (the "this icon, or else that one" choice).
    static std::shared_ptr<Icon> Or(const std::shared_ptr<Icon>& a, const std::shared_ptr<Icon>& b) {
        return References(a) ? a : b;
    }
    // An icon drawn from both; when either does not reference an asset, the foreground when it
    // does, else the background.
    static std::shared_ptr<Icon> Compose(const std::shared_ptr<Icon>& background, const std::shared_ptr<Icon>& foreground,
                                         float foregroundScale);
};

// Draws one sprite from a background and a scaled foreground; the client installs its own.
class IIconComposer {
public:
    virtual ~IIconComposer() = default;
    virtual std::shared_ptr<Sprite> ComposeIcon(std::shared_ptr<Sprite> background, std::shared_ptr<Sprite> foreground,
                                                float foregroundScale) = 0;
};

// An icon composed from a background icon and a scaled foreground icon when first loaded. Its own
// reference is the foreground's asset. Composes at most once: every load returns the first task,
// also when it failed.
class ComposedIcon final : public Icon {
public:
    ComposedIcon(std::shared_ptr<Icon> background, const std::shared_ptr<Icon>& foreground, float foregroundScale);

    // The composing service: set once by the client's first initialisation, unset on the server.
    static std::shared_ptr<IIconComposer> composer;

    const std::shared_ptr<Icon>& background() const { return background_; }
    float foregroundScale() const { return foregroundScale_; }

    // The cached task, or a new one: with a composer, the background and the foreground composed;
    // without one, the plain foreground sprite.
    korv::Task<std::shared_ptr<Sprite>> Load(bool synchronousIfPossible) const override;
    // Loads the background, then the foreground, then composes them; a failed load fails the task.
    korv::Task<std::shared_ptr<Sprite>> LoadAndCompose(std::shared_ptr<IIconComposer> iconComposer,
                                                       bool synchronousIfPossible) const;

private:
    std::shared_ptr<Icon> background_;
    float foregroundScale_;
    mutable korv::Task<std::shared_ptr<Sprite>> result_;
};

}  // namespace tamrows
