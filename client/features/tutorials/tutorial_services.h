#pragma once

#include <functional>

namespace engine::core {
class SceneObject;
}

namespace tamrows::client {

// The daily bonus screen as the tutorials meet it: the retention features' screen implements it,
// and TutorialSteps::WaitForScreen<IDailyBonusScreen> finds it on top by cast. Main thread.
class IDailyBonusScreen {
public:
    virtual ~IDailyBonusScreen() = default;
};

// The friend invitation screen as the tutorials meet it: the account features' screen implements
// it, and TutorialSteps::WaitForScreen<IInviteFriendScreen> finds it on top by cast. Main thread.
class IInviteFriendScreen {
public:
    virtual ~IInviteFriendScreen() = default;
    // The rectangle of the next invitation milestone's rewards; null when the screen has none.
    virtual engine::core::SceneObject* nextRewards() = 0;
    // The invite button's object; null when the screen has none.
    virtual engine::core::SceneObject* inviteButton() = 0;
    // Shows the next milestone's rewards in an award tooltip above nextRewards.
    virtual void ShowNextRewards() = 0;
};

// What the later client features (commerce, live events, retention, account, SDKs) give the
// tutorials: function slots with neutral defaults (as WorldServices), so the scenarios run before
// those features exist. Replace members to install them; Reset puts the defaults back. Main thread.
struct TutorialServices {
    // Opens the daily bonus screen (an IDailyBonusScreen); whether one was asked to open.
    // Default: nothing is shown (false), so a tutorial waiting for it ends there.
    std::function<bool()> showDailyBonusScreen = [] { return false; };

    // The installed services (one per process).
    static TutorialServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
