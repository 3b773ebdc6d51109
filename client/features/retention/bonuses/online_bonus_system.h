#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/timer.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/online_bonus.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/system.h"

namespace tamrows::client {

class GameScene;

// The online time counted on this device and not yet banked on the server.
struct OnlineInfo {
    korv::Duration online;
};
BOOST_DESCRIBE_STRUCT(OnlineInfo, (), (online))

// The online bonus on the client: counts the time the app spends in the foreground (in a scene
// where the running start-up counts it), banks it on the server in deltas (OnlineBonus.Update),
// starts and finishes the runs, and lists the bonus as a side icon of the HUD. Time counted when
// the app goes to the background is kept in local storage and banked on return or at the next
// start. A client system, made anew on every initialisation. Main thread.
class OnlineBonusSystem : public System<OnlineBonusSystem> {
public:
    // Stored as "OnlineBonusSystem.OnlineInfoStorage", saved with every pause.
    struct OnlineInfoStorage : LocalStorageData<OnlineInfoStorage, OnlineInfo> {
        static constexpr std::string_view owner = "OnlineBonusSystem";
        static constexpr std::string_view name = "OnlineInfoStorage";
    };

    // The popup of the rewards a finished run awarded on its own.
    class OnlineBonusReward final : public IShowLaterScreen {
    public:
        static inline korv::localization::Lkey<> rewardText = "Награда за онлайн";
        // The localised text of rewardText ("UI.OnlineBonusReward.RewardText").
        static korv::localization::StaticKeyClass KeyClass();
        std::vector<configs::ItemStack> rewards;

        // The reward screen with the rewards under rewardText; completes when it closes.
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return 30; }
    };

    // Opens the gifts screen of the start-up; completes when it closes. Filled by the retention
    // screens' installation; the default opens nothing.
    static inline std::function<korv::Task<void>(const configs::OnlineBonusStartup&)> showGiftsForOnlineScreen;

    OnlineBonusSystem();
    ~OnlineBonusSystem() override;

    // Arms the timer, runs the initial check and follows pauses, the modules and the scenes.
    void Init() override;
    // Stops following, cancels the timer and takes the icon off the HUD.
    void Dispose() override;

    // Starts, finishes and banks the runs (see the class comment); a check that arrives while
    // another runs is dropped. The guard is released on every exit, a failed request included.
    korv::Task<void> CheckOnlineBonus(bool isInitial);
    // Banks the online time; on success the stored time is cleared and counting restarts now.
    korv::Task<void> UpdateOnlineTime(korv::Duration online);
    // To the background (true): the counted time joins the stored time not yet banked. Back
    // (false): the stored time is banked and counting restarts now.
    void OnPause(bool pause);
    // Banks the time of the scene left behind and restarts counting when the new scene counts.
    void OnSceneChanged(GameScene* scene);

    // Some step at or above the banked step count is reached by the banked and the local time.
    bool CanTakeReward() const;
    // When the next step is reached at the present pace; the run's end once every step is.
    korv::Timestamp NextBonusTime() const;
    // The time counted since onlineStartTime while the scene counts it, else zero.
    korv::Duration OnlineTime() const;
    // A run is open and has not ended.
    bool HasActive() const;

    // The stored time not yet banked.
    static korv::Duration& StoredOnline();

    korv::Timestamp onlineStartTime;
    std::unique_ptr<Timer> onlineTimer;
    bool canHandleOnlineTime = false;
    bool canUpdate = true;
    bool showBackground = false;

    // The side icon of the HUD while it is listed.
    std::shared_ptr<ITemporaryEvent> hudEvent;

private:
    void AddHudEvent();
    void RemoveHudEvent();
    void ArmTimer(korv::Timestamp at);

    korv::Subscription bonusSubscription_;
    korv::Subscription expeditionSubscription_;
    std::shared_ptr<bool> alive_;
};

// Declares the online bonus system to the client's reflection start-up pass, so the system manager
// creates it anew on every initialisation; the retention library's registration calls it.
void RegisterOnlineBonusSystemTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::OnlineInfo)
