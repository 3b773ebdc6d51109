#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/minigame_progress_bar.h"
#include "client/features/expeditions/minigames/minigame_resource.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}
namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// The HUD entry of one goal counter of a mini-game level: the resource's icon, the count against
// the target as text and bar while below it, and a check mark (with a completion animation the
// moment it is reached) from then on. The count is read from the running level's controller.
// Authored: `bar`, `icon`, `completionAnimation`, `text`, `check`. Main thread.
class MinigameHudResourceProgress final : public engine::core::Component, public IDataView<MinigameItemStack> {
public:
    // Current and target count.
    static inline korv::localization::Lkey<int, int> Progress = "[0]/[1]";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<MinigameProgressBar> bar;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    UIAnimationReference completionAnimation;
    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<engine::core::SceneObject> check;

    const MinigameItemStack& stack() const { return stack_; }
    std::int32_t current() const { return current_; }
    std::int32_t max() const { return max_; }

    // Keeps the stack as the goal (its amount the target), shows its icon, refreshes at once.
    void SetData(MinigameItemStack stack) override;
    // Reads the count from the running controller and shows it; with animation the bar moves
    // over 0.1 s and the completion animation plays when the goal is reached now but was not before.
    void Refresh(bool withAnimation);
    // A pop vibration through the running level's bridge, then an animated refresh.
    void PlayCollectAnimation();

private:
    MinigameItemStack stack_;
    std::int32_t current_ = 0;
    std::int32_t max_ = 0;

public:
    BOOST_DESCRIBE_CLASS(MinigameHudResourceProgress, (), (bar, icon, completionAnimation, text, check), (), ())
};

// Registers the kit's HUD components ("MinigameHudResourceProgress", "MinigameProgressBar") and
// the HUD entry's static keys. Start-up.
void RegisterMinigameKitTypes(engine::content::ContentTypes& types);
void RegisterMinigameKitReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
