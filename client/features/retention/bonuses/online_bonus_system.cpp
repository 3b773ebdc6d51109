/*
 * Turns the player's time in the app into online bonus progress and moves bonus runs from start to
 * finish. Timer, module, expedition and prerequisite callbacks lead into CheckOnlineBonus, which
 * finishes an ended run, banks time or starts the next run, then usually arms the one timer for
 * the next moment of interest. Local time is measured from onlineStartTime and joins the stored
 * time on a pause; UpdateOnlineTime sends it and resets both. Since requests suspend, each
 * coroutine keeps a copy of the shared alive flag and tests it after an await before touching the
 * system again.
 */
#include "client/features/retention/bonuses/online_bonus_system.h"

#include <exception>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/kernel/frame_schedule.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/kernel/game_callbacks.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world/world_controller.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Null while no profile is loaded, so callers test the result before reading the run.
const modules::OnlineBonus* OnlineBonusModule() {
    return korv::Profile::current() != nullptr ? &modules::OnlineBonus::InstanceReadonly() : nullptr;
}

// The cumulative duration of the steps up to and including `index`.
korv::Duration OnlineBonusReachedAt(const configs::OnlineBonusStartup& startup, std::size_t index) {
    // With steps of 5, 10 and 15 minutes, index 1 gives 15 minutes. An index past the last step
    // gives the sum of all the steps, 30 minutes.
    korv::Duration total = korv::Duration::Zero;
    for (std::size_t i = 0; i <= index && i < startup.steps.size(); ++i) total = total + startup.steps[i].duration;
    return total;
}

// A null end means no end is set and counts as not ended; an end equal to the present moment
// counts as ended.
bool OnlineBonusEnded(korv::Timestamp end) { return !end.IsNull() && end <= korv::Timestamp::Now(); }

// The system's side icon: its members read the running run.
class OnlineBonusHudEvent final : public ITemporaryEvent {
public:
    // The run's own icon comes first, then the shared one of the bonus data; null when neither is
    // set or the sprite is not ready.
    std::shared_ptr<engine::render::Sprite> icon() const override {
        const modules::OnlineBonus* bonus = OnlineBonusModule();
        std::shared_ptr<Icon> chosen = bonus != nullptr && bonus->startup ? bonus->startup->icon : nullptr;
        if (!chosen) {
            if (const auto data = configs::OnlineBonusData::Instance()) chosen = data->icon;
        }
        if (!chosen) return nullptr;
        korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(chosen->assetGuid).Load(true);
        // This getter cannot suspend, so a load still in progress gives no sprite for this call
        // instead of blocking on it.
        if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
        return load.GetResult();
    }
    void Click() override {
        const modules::OnlineBonus* bonus = OnlineBonusModule();
        // The opener is filled in elsewhere; calling an empty std::function would throw.
        if (bonus == nullptr || !bonus->startup || !OnlineBonusSystem::showGiftsForOnlineScreen) return;
        AwaitableExtensions::Eat(OnlineBonusSystem::showGiftsForOnlineScreen(*bonus->startup));
    }
    korv::Timestamp startTime() const override {
        const modules::OnlineBonus* bonus = OnlineBonusModule();
        if (bonus == nullptr || !bonus->startup) return korv::Timestamp::Null;
        // The start is worked back from the end: a run ending at 18:00 with a duration of 2 hours
        // started at 16:00.
        return bonus->endTime - bonus->startup->duration;
    }
    korv::Timestamp endTime() const override {
        const modules::OnlineBonus* bonus = OnlineBonusModule();
        return bonus != nullptr ? bonus->endTime : korv::Timestamp::Null;
    }
    // Asks the module, not OnlineBonusSystem::CanTakeReward, so time counted locally and not yet
    // banked is not added here.
    bool exclamationMark() const override {
        const modules::OnlineBonus* bonus = OnlineBonusModule();
        return bonus != nullptr && bonus->CanTakeReward();
    }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }
};

// Sets the check guard again when the check leaves, however it leaves.
struct OnlineBonusCheckGuard {
    std::shared_ptr<bool> alive;
    OnlineBonusSystem* system;
    ~OnlineBonusCheckGuard() {
        // The flag is read before the pointer: a check can outlive the system, and then `system`
        // must not be followed.
        if (*alive) system->canUpdate = true;
    }
};

}  // namespace

korv::localization::StaticKeyClass OnlineBonusSystem::OnlineBonusReward::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "OnlineBonusReward";
    type.fields = {korv::localization::StaticKeyField::Key("RewardText", rewardText)};
    return type;
}

korv::Task<void> OnlineBonusSystem::OnlineBonusReward::ShowScreen() {
    return RewardScreen::Show(rewards, std::make_shared<korv::localization::Lkey<>>(rewardText), nullptr, RewardAnimation::Box)
        .CloseTask();
}

OnlineBonusSystem::OnlineBonusSystem() : alive_(std::make_shared<bool>(true)) {}

OnlineBonusSystem::~OnlineBonusSystem() { *alive_ = false; }

// Returns a reference into the local storage, so assigning through it changes the stored value
// itself.
korv::Duration& OnlineBonusSystem::StoredOnline() { return OnlineInfoStorage::Get().online; }

void OnlineBonusSystem::Init() {
    // Made before the first check, because ArmTimer does nothing without a timer.
    onlineTimer = std::make_unique<Timer>(Action([this] { AwaitableExtensions::Eat(CheckOnlineBonus(false)); }));
    AwaitableExtensions::Eat(CheckOnlineBonus(true));
    FrameSchedule::Get().OnPause.Add(Delegate<bool>::Of<&OnlineBonusSystem::OnPause>(this));
    if (korv::Profile::current() != nullptr) {
        bonusSubscription_ = modules::OnlineBonus::Changed([this] { AwaitableExtensions::Eat(CheckOnlineBonus(false)); });
        expeditionSubscription_ = modules::Expedition::Changed([this] { AwaitableExtensions::Eat(CheckOnlineBonus(false)); });
    }
    if (WorldController* world = WorldController::Instance()) {
        world->AddSceneChanged(Delegate<GameScene*>::Of<&OnlineBonusSystem::OnSceneChanged>(this));
    }
    System<OnlineBonusSystem>::Init();
}

// Clearing the flag first makes a suspended check or update stop at its next test. The delegates
// removed here must match those added in Init, and the timer goes because its action holds `this`.
void OnlineBonusSystem::Dispose() {
    *alive_ = false;
    bonusSubscription_ = korv::Subscription();
    expeditionSubscription_ = korv::Subscription();
    FrameSchedule::Get().OnPause.Remove(Delegate<bool>::Of<&OnlineBonusSystem::OnPause>(this));
    if (WorldController* world = WorldController::Instance()) {
        world->RemoveSceneChanged(Delegate<GameScene*>::Of<&OnlineBonusSystem::OnSceneChanged>(this));
    }
    RemoveHudEvent();
    onlineTimer.reset();
}

// Zero also before counting has begun; otherwise the span grows until onlineStartTime is moved
// forward.
korv::Duration OnlineBonusSystem::OnlineTime() const {
    if (!canHandleOnlineTime || onlineStartTime.IsNull()) return korv::Duration::Zero;
    return korv::Timestamp::Now() - onlineStartTime;
}

// Compares with endTime alone, without the timeout CheckOnlineBonus adds, so a run in its timeout
// is not active.
bool OnlineBonusSystem::HasActive() const {
    const modules::OnlineBonus* bonus = OnlineBonusModule();
    return bonus != nullptr && bonus->startup && !bonus->endTime.IsNull() && !OnlineBonusEnded(bonus->endTime);
}

bool OnlineBonusSystem::CanTakeReward() const {
    const modules::OnlineBonus* bonus = OnlineBonusModule();
    if (bonus == nullptr || !bonus->startup) return false;
    const korv::Duration total = bonus->totalOnlineTime + OnlineTime();
    const auto& steps = bonus->startup->steps;
    // The search begins at currentStep, with a negative value taken as 0. With steps of 5, 10 and
    // 15 minutes, currentStep 1 and 16 minutes in total, step 1 is reached at 15 and the answer is
    // true; at 14 minutes it is false.
    for (std::size_t i = static_cast<std::size_t>(std::max(bonus->currentStep, 0)); i < steps.size(); ++i) {
        if (OnlineBonusReachedAt(*bonus->startup, i) <= total) return true;
    }
    return false;
}

korv::Timestamp OnlineBonusSystem::NextBonusTime() const {
    const modules::OnlineBonus* bonus = OnlineBonusModule();
    if (bonus == nullptr || !bonus->startup) return korv::Timestamp::Null;
    const korv::Duration total = bonus->totalOnlineTime + OnlineTime();
    for (std::size_t i = 0; i < bonus->startup->steps.size(); ++i) {
        const korv::Duration reached = OnlineBonusReachedAt(*bonus->startup, i);
        // With steps of 5, 10 and 15 minutes and 8 minutes in total, the first mark still ahead is
        // 15, so the result is 7 minutes from now.
        if (reached > total) return korv::Timestamp::Now() + (reached - total);
    }
    return bonus->endTime;
}

void OnlineBonusSystem::ArmTimer(korv::Timestamp at) {
    if (!onlineTimer) return;
    // The earlier deadline is dropped first, so that the timer follows just the latest one.
    onlineTimer->Unschedule();
    onlineTimer->Schedule(at);
}

void OnlineBonusSystem::AddHudEvent() {
    // One object is kept and reused, so RemoveHudEvent hands over the same pointer that was added.
    if (!hudEvent) hudEvent = std::make_shared<OnlineBonusHudEvent>();
    WorldObjectServices::Current().addTemporaryEvent(hudEvent);
}

void OnlineBonusSystem::RemoveHudEvent() {
    if (hudEvent) WorldObjectServices::Current().removeTemporaryEvent(hudEvent);
}

korv::Task<void> OnlineBonusSystem::CheckOnlineBonus(bool isInitial) {
    // canUpdate is the lock against overlapping checks: it goes down before the first await and
    // comes back up through the guard.
    if (!canUpdate || korv::Profile::current() == nullptr) co_return;
    canUpdate = false;
    const std::shared_ptr<bool> alive = alive_;
    // Restored on every exit: a rejected request must not stop the bonus for the session.
    const OnlineBonusCheckGuard guard{alive, this};
    if (onlineStartTime.IsNull()) onlineStartTime = korv::Timestamp::Now();

    if (OnlineBonusEnded(modules::OnlineBonus::InstanceReadonly().endTime)) {
        auto finish = std::make_shared<modules::OnlineBonus::Finish>();
        // Finish is awaited before the run is judged below, so the branches that follow read the
        // module as the request left it.
        const std::shared_ptr<Inventory::RewardsResponse> response = co_await *finish;
        if (!*alive) co_return;
        if (response && !response->rewards.empty()) {
            auto popup = std::make_shared<OnlineBonusReward>();
            popup->rewards = response->rewards;
            AutoScreens::ShowLater(popup, false, false);
        }
    }

    const modules::OnlineBonus& bonus = modules::OnlineBonus::InstanceReadonly();
    // The timeout extends the run's hold: with an end at 12:00 and a timeout of 2 hours, no new
    // run is started before 14:00.
    const korv::Timestamp end = bonus.startup ? bonus.endTime + bonus.startup->timeout : bonus.endTime;
    if (!end.IsNull() && end > korv::Timestamp::Now()) {
        if (isInitial) {
            // In the check made by Init canHandleOnlineTime is still false, so OnlineTime() is
            // zero and this banks what an earlier session left in storage.
            co_await UpdateOnlineTime(OnlineTime() + StoredOnline());
            if (!*alive) co_return;
        }
        // Read again, since the module may have changed during the await above.
        const modules::OnlineBonus& now = modules::OnlineBonus::InstanceReadonly();
        const auto stepCount = now.startup ? static_cast<std::int32_t>(now.startup->steps.size()) : 0;
        // Every step is behind and no reward waits: the icon goes, and the next check is due when
        // the timeout is over.
        if (!now.CanTakeReward() && now.currentStep >= stepCount) {
            RemoveHudEvent();
            ArmTimer(end);
            co_return;
        }
        AddHudEvent();
        // Here the local time is included. When it carries the total over a step, it is banked at
        // once so the module learns of the step.
        if (CanTakeReward()) {
            co_await UpdateOnlineTime(OnlineTime() + StoredOnline());
            if (!*alive) co_return;
        }
        ArmTimer(NextBonusTime());
        co_return;
    }

    RemoveHudEvent();
    std::shared_ptr<configs::OnlineBonusStartup> next;
    if (const auto data = configs::OnlineBonusData::Instance()) {
        for (const auto& startup : data->elements) {
            if (!startup) continue;
            if (!startup->requirement().met()) {
                // Registered in the initial check alone, so later checks do not add the same wait
                // again. The callback tests the flag before using `this`.
                if (isInitial) {
                    if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
                        callbacks->WaitForPrerequisite(startup, [alive, this] {
                            if (*alive) AwaitableExtensions::Eat(CheckOnlineBonus(false));
                        });
                    }
                }
                continue;
            }
            // The order of the elements is their priority: the first one that is met and can start
            // wins.
            if (startup->IsStartupPossible()) {
                next = startup;
                break;
            }
        }
    }
    // No timer is armed here; a module or expedition change, or a met prerequisite, brings the
    // next check.
    if (!next) co_return;

    auto start = std::make_shared<modules::OnlineBonus::Start>();
    start->startup = next;
    co_await *start;
    if (!*alive) co_return;
    // Reached once the start request has gone through. Counting begins afresh, and the stored time
    // is cleared below so that time from before the run is not credited to it.
    onlineStartTime = korv::Timestamp::Now();
    canHandleOnlineTime = next->CanHandleOnline();
    ArmTimer(NextBonusTime());
    StoredOnline() = korv::Duration::Zero;
    AddHudEvent();
}

korv::Task<void> OnlineBonusSystem::UpdateOnlineTime(korv::Duration online) {
    if (korv::Profile::current() == nullptr) co_return;
    const std::shared_ptr<bool> alive = alive_;
    auto update = std::make_shared<modules::OnlineBonus::Update>();
    update->delta = online;
    // If the request throws, the lines below are skipped and the stored time stays for a later
    // attempt.
    co_await *update;
    if (!*alive) co_return;
    StoredOnline() = korv::Duration::Zero;
    onlineStartTime = korv::Timestamp::Now();
    ArmTimer(NextBonusTime());
    // Lets the listeners of the event list read the icon's state again after the bank.
    TemporaryEventSystem::Current().changed.Emit();
}

void OnlineBonusSystem::OnPause(bool pause) {
    const modules::OnlineBonus* bonus = OnlineBonusModule();
    // HasActive comes first because it guarantees the start-up that the later conditions
    // dereference.
    if (!HasActive() || bonus == nullptr || !bonus->startup->requirement().met() || !bonus->startup->CanHandleOnline()) return;
    if (pause) {
        // Added to what is stored: a bank that failed earlier must not lose its time.
        StoredOnline() = StoredOnline() + OnlineTime();
        // Moved forward so that a second pause in a row does not add the same span again. For
        // example, 3 minutes stored and 4 counted make 7 stored, and a repeat adds only what came
        // after.
        onlineStartTime = korv::Timestamp::Now();
        if (onlineTimer) onlineTimer->Unschedule();
        return;
    }
    const korv::Duration stored = StoredOnline();
    // Restarting here leaves the time spent in the background out of the count.
    onlineStartTime = korv::Timestamp::Now();
    if (stored != korv::Duration::Zero) AwaitableExtensions::Eat(UpdateOnlineTime(stored));
}

void OnlineBonusSystem::OnSceneChanged(GameScene* /*scene*/) {
    if (!HasActive()) return;
    // Must come before the flag and start time change: the argument is worked out under the old
    // scene's rule, and both are overwritten below.
    if (canHandleOnlineTime) AwaitableExtensions::Eat(UpdateOnlineTime(OnlineTime()));
    canHandleOnlineTime = OnlineBonusModule()->startup->CanHandleOnline();
    if (canHandleOnlineTime) onlineStartTime = korv::Timestamp::Now();
}

void RegisterOnlineBonusSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<OnlineBonusSystem>(registrar, "OnlineBonusSystem", "tamrows::client::OnlineBonusSystem")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&OnlineBonusSystem::OnlineBonusReward::KeyClass));
}

}  // namespace tamrows::client
