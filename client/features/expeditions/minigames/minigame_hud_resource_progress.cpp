/*
 * Shows one goal counter: SetData fixes the target, and each Refresh reads the count anew from the
 * running controller, then derives the text, check mark and bar from it. The last count read stays
 * in current_, so an animated refresh can tell the moment the goal is reached. Start-up
 * registration of the component types and text keys comes last.
 */
#include "client/features/expeditions/minigames/minigame_hud_resource_progress.h"

#include <utility>

#include "client/features/expeditions/minigames/kit_controller.h"
#include "engine/content/content_types.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

korv::localization::StaticKeyClass MinigameHudResourceProgress::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "MinigameHudResourceProgress";
    type.fields = {StaticKeyField::Key("Progress", Progress)};
    return type;
}

void MinigameHudResourceProgress::SetData(MinigameItemStack stack) {
    stack_ = std::move(stack);
    max_ = stack_.amount;
    if (engine::ui::SpriteImage* image = icon.Get(); image != nullptr && stack_.resource != nullptr) {
        BundlerImageUtils::SetSpriteAsync(*image, stack_.resource->icon);
    }
    // Without animation the bar jumps to its value and no completion animation plays, even for a
    // goal already met.
    Refresh(false);
}

void MinigameHudResourceProgress::Refresh(bool withAnimation) {
    const std::int32_t before = current_;
    const std::int32_t beforeMax = max_;
    minigame_kit::MinigameController* controller = minigame_kit::MinigameController::Instance();
    current_ = controller != nullptr && stack_.resource != nullptr ? controller->GetResourceCount(*stack_.resource) : 0;
    // A target of 0 counts as reached at once, since the count falls back to 0 without a
    // controller or resource.
    const bool reached = current_ >= max_;
    if (LText* label = text.Get()) {
        label->Owner().SetActive(!reached);
        if (!reached) label->SetText(Progress(current_, max_));
    }
    if (engine::core::SceneObject* mark = check.Get()) mark->SetActive(reached);
    // The guard avoids a division by zero: 3 of 4 gives 0.75, and a target of 0 gives a full bar.
    const float fraction = max_ > 0 ? static_cast<float>(current_) / static_cast<float>(max_) : 1.0f;
    MinigameProgressBar* progress = bar.Get();
    if (withAnimation) {
        if (progress != nullptr) progress->AnimateProgress(fraction, 1, 0.1f);
        // Plays only on the crossing: with a target of 5, going from 4 to 5 plays it, while a
        // later refresh from 5 to 6 does not.
        if (reached && before < beforeMax) completionAnimation.Play();
    } else if (progress != nullptr) {
        progress->SetProgress01(fraction);
    }
}

void MinigameHudResourceProgress::PlayCollectAnimation() {
    minigame_kit::MinigameController* controller = minigame_kit::MinigameController::Instance();
    // The refresh below runs even without a bridge. It reads the count, so the controller must
    // already hold the new one when this method is called.
    if (controller != nullptr && controller->bridge() != nullptr) controller->bridge()->VibratePop();
    Refresh(true);
}

void RegisterMinigameKitTypes(engine::content::ContentTypes& types) {
    types.Component<MinigameHudResourceProgress>("MinigameHudResourceProgress");
    types.Component<MinigameProgressBar>("MinigameProgressBar");
}

void RegisterMinigameKitReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<MinigameHudResourceProgress>("MinigameHudResourceProgress", "tamrows::client::MinigameHudResourceProgress")
        .StaticKeys(StaticLocalization::PassOver(&MinigameHudResourceProgress::KeyClass));
}

}  // namespace tamrows::client
