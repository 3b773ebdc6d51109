#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/user_device_info.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace tamrows::client {

// Decides at each initialisation whether to offer the rate-the-app prompt: once the rating node
// of the configs is completed, at most twice (the second time two days or more after the first),
// never again once the player rated or wrote to support. The prompt is counted
// (ProfileExtra.ShowRateUs) when it is queued. A client system, made anew on every
// initialisation. Main thread.
class RateUsSystem : public System<RateUsSystem>, public IShowLaterScreen {
public:
    korv::Duration showDuration = korv::Duration::Days(2);

    // Runs the decision (Decide), not awaited.
    void Init() override;
    void Dispose() override;
    // The decision and, when it says so, the count and the popup; a refused count is logged and
    // queues nothing.
    korv::Task<void> Decide();
    // Whether the profile's state asks for an automatic prompt now.
    bool ShouldPrompt() const;

    // Opens the prompt; completes when it has closed.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 30; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The rate-the-app prompt: five stars send the player to the store page of this app, fewer to the
// invitation to tell support what is wrong. Rating or writing to support sets the profile flag
// RateUsShown under a screen lock first; when that fails nothing opens and the prompt stays.
// Closing it lets the expedition system start a pending quest. Main thread.
class RateUsScreen : public UIScreen<> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> mainGroup;
    engine::core::ObjectRef<engine::core::SceneObject> tellUsGroup;

    // Sends "WindowsOpened" "RateUsScreen" and opens the prompt.
    static GUIPromise<RateUsScreen> Show();

    // The button handlers: five stars (RateFiveStars), one to four stars, tell us (TellUs), later.
    void On5StarButtonClick();
    void On1StarButtonClick();
    void OnTellUsButtonClick();
    void Later();
    // Sets the flag, opens the store page of this app and closes.
    korv::Task<void> RateFiveStars();
    // Sets the flag, opens the support chat and closes.
    korv::Task<void> TellUs();

    // Whether the prompt can open: its screen's scene is loaded or the package's catalogue lists
    // it.
    static bool Available();
    // The store page of a package on a build of `store`: the store's link prefix and the package.
    static std::string StoreLink(AndroidStore store, const std::string& packageIdentifier);
    // The app's package identifier from the build parameters; empty without one.
    static std::string PackageIdentifier();

    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    void Die() override;

    BOOST_DESCRIBE_CLASS(RateUsScreen, (), (mainGroup, tellUsGroup), (), ())

private:
    // Sets RateUsShown under a screen lock, released on every path; false when it failed or the
    // screen went away meanwhile.
    korv::Task<bool> SetShownFlag();
};

}  // namespace tamrows::client
