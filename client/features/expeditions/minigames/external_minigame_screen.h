#pragma once

#include <functional>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// The host screen over a running external mini-game: world input (taps on the level's scene)
// stays enabled under it, and its close control leaves the level with score 0. Main thread.
class ExternalMinigameScreen : public UIScreen<void> {
public:
    // The mini-game system's forced finish of the running level with a score
    // (MinigameSystem.ForceFinishCurrentMinigame). Filled by the mini-game system; default:
    // nothing runs, nothing happens.
    static inline std::function<void(int score)> forceFinishCurrentMinigame = [](int) {};

    // The layout's close control (ReturnHome).
    engine::core::ObjectRef<engine::core::SceneObject> closeButton;

    // Opens the host screen; the mini-game system calls it once the level and its controller were
    // found.
    static GUIPromise<ExternalMinigameScreen> Show();
    bool allowWorldInteractions() const override { return true; }
    // The player leaves the level: the forced finish with score 0.
    void ReturnHome();
    void OnCreated() override;

private:
    ButtonClickListener close_;

public:
    BOOST_DESCRIBE_CLASS(ExternalMinigameScreen, (), (closeButton), (), ())
};

}  // namespace tamrows::client
