#pragma once

#include <boost/describe.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {
class ActiveExpedition;
}

namespace tamrows::client::world_map {

// The warning shown before the player leaves a location that then closes: the location left, the
// expedition's location that closes and the time it still stays open. True when the player chose
// to move anyway, false when the screen was closed otherwise. Main thread.
class CloseLocationWarningScreen : public UIScreen<bool> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr, korv::localization::LStringPtr> ExpeditionClosing =
        "После перехода в [0] локация [1] закроется в течении";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> GameEventClosing =
        "После перехода в новое событие, событие [0] будет завершено";
    static inline korv::localization::Lkey<> Header = "Локация закрывается";
    // The static keys, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<LText> message;
    engine::core::ObjectRef<LText> timer;
    // The button that moves on (MoveToLocationButtonClick).
    engine::core::ObjectRef<engine::core::SceneObject> moveButton;

    // Opens the warning for a move from `from` that closes `expedition`; its result.
    static korv::Task<bool> Show(const configs::ISceneAccessToken& from, const ActiveExpedition& expedition);
    // The header, the message naming both locations and the expedition's shut-down time (long
    // format).
    virtual void SetData(const configs::ISceneAccessToken& from, const ActiveExpedition& expedition);
    // Closes the screen with true.
    void MoveToLocationButtonClick();
    void OnCreated() override;

private:
    ButtonClickListener move_;
};
BOOST_DESCRIBE_STRUCT(CloseLocationWarningScreen, (), (header, message, timer, moveButton))

}  // namespace tamrows::client::world_map
