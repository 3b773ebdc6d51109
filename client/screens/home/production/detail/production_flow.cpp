/*
 * Gives the production screens a scoped screen lock and small helpers for sounds, button input and
 * optional text lines, which do nothing when their object is absent.
 */
#include "client/screens/home/production/detail/production_flow.h"

#include "client/gui/core/screen_controller.h"
#include "client/presentation/audio_utils.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client::production_detail {

ScreenLockHold::ScreenLockHold() : lock_(ScreenController::LockScreen()) {}

void PlayUiSound(std::string GlobalSounds::*clip) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return;
    AssetReference<AudioClip> sound;
    // Text that does not parse as a guid leaves the reference without one, and only a set
    // reference is played.
    if (auto guid = korv::Guid::TryParse(content->sounds.*clip)) sound.assetGuid = *guid;
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

void SetInteractable(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool value) {
    if (engine::core::SceneObject* o = object.Get()) {
        if (auto* button = o->Get<engine::ui::Button>()) button->interactable = value;
    }
}

void ShowStepText(LText* label, const korv::localization::LStringPtr& text) {
    if (label == nullptr) return;
    // A null text hides the label's whole object and leaves its old text in place.
    label->Owner().SetActive(text != nullptr);
    if (text) label->SetText(text);
}

}  // namespace tamrows::client::production_detail
