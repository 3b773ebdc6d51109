#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/kernel/lock_instance.h"
#include "client/visuals/content/global_content.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "client/gui/text/ltext.h"
#include "shared/localization/lstring.h"
#include "shared/localization/lkey.h"

namespace tamrows::client::production_detail {

// The power texts' colours: enough free power, and a shortage (the power tooltip's own).
inline engine::math::Color PowerAvailableColor() { return engine::math::Color32{104, 177, 22, 255}.ToColor(); }
inline engine::math::Color PowerUnavailableColor() { return engine::math::Color32{241, 98, 55, 255}.ToColor(); }

// Holds the screen controller's lock from construction to the end of the scope, so a request
// awaited inside releases it on every path, failures included. Main thread.
class ScreenLockHold {
public:
    ScreenLockHold();
    ScreenLockHold(const ScreenLockHold&) = delete;
    ScreenLockHold& operator=(const ScreenLockHold&) = delete;
    ~ScreenLockHold() { Release(); }
    void Release() {
        if (lock_) lock_->Dispose();
        lock_.reset();
    }

private:
    std::shared_ptr<LockInstance> lock_;
};

// Plays a sound of the global content's sound list as a UI sound; nothing without one.
void PlayUiSound(std::string GlobalSounds::*clip);

// Makes the Button on an authored object take input or not; nothing without one.
void SetInteractable(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool value);

// A step line: shown with its text when there is one, else hidden; nothing without a label.
void ShowStepText(LText* label, const korv::localization::LStringPtr& text);

// A static key as a localized string.
inline std::shared_ptr<korv::localization::Lkey<>> KeyText(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

}  // namespace tamrows::client::production_detail
