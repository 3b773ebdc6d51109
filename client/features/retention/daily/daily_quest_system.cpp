/*
 * Timer ticks, module changes and a fulfilled requirement all funnel into Refresh, which decides
 * between waiting, offering the day change and showing a banner. An offered day change comes back
 * later as ShowScreen, which sends its requests one after another and arms the timer for the next
 * day. Callbacks and coroutines can outlast the system, so they hold a copy of the alive_ flag and
 * test it before touching members. The sprint check is static and shares one file-wide flag, so it
 * works across instances.
 */
#include "client/features/retention/daily/daily_quest_system.h"

#include <exception>
#include <utility>

#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"
#include "client/features/retention/daily/daily_quest_new_screen.h"
#include "client/kernel/game_callbacks.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

const modules::DailyQuests* DailyQuestsModuleOrNull() {
    return korv::Profile::current() != nullptr ? &modules::DailyQuests::InstanceReadonly() : nullptr;
}

// A sprint reward request is out: later checks send nothing until it is answered or refused.
bool dailyQuestSprintRequestOut = false;

// Clearing the flag in a destructor covers the path where the awaited request throws; otherwise
// one refusal would block every later sprint check.
struct DailyQuestSprintGuard {
    ~DailyQuestSprintGuard() { dailyQuestSprintRequestOut = false; }
};

// The banner of a newly finished exercise, at the HUD's daily-quest button.
void ShowDailyQuestFinishedBanner(const configs::DailyQuestProgress& quest, const modules::DailyQuests& module) {
    // The exercise must not be null here; Refresh skips such quests before calling.
    const configs::DailyQuestExerciseData& exercise = *quest.exercise;
    auto banner = std::make_shared<MainScreenNotificationGenericProgress>(
        MainScreenNotificationGenericProgress::Selector([](UIScreen<>& mainScreen) -> engine::core::SceneObject* {
            auto* hud = dynamic_cast<MainScreen*>(&mainScreen);
            return hud != nullptr ? hud->dailyQuestButton.Get() : nullptr;
        }),
        exercise.GetText(quest), exercise.GetIcon(quest));
    banner->hasCheckmark = true;
    if (const GlobalContent* content = GlobalContent::Loaded(); content != nullptr && content->mainScreenNotificationViewDailyQuest.IsSet()) {
        banner->skin = std::make_shared<const AssetReference<>>(content->mainScreenNotificationViewDailyQuest.assetGuid);
    }
    banner->SetResourceOrGiftbox(module.GetRewards(quest));
    banner->Show();
}

}  // namespace

DailyQuestSystem::DailyQuestSystem() : alive_(std::make_shared<bool>(true)) {}

DailyQuestSystem::~DailyQuestSystem() { *alive_ = false; }

bool DailyQuestSystem::RequirementMet(const configs::DailyQuestsData& data) {
    // A requirement that throws while being evaluated counts as not met, so the system goes on
    // waiting instead of failing.
    try {
        return data.requirement().met();
    } catch (const std::exception&) {
        return false;
    }
}

// The flag keeps repeated Refresh calls from stacking up callbacks. Without a callbacks instance
// it stays false, so the next Refresh can try again.
void DailyQuestSystem::WaitForRequirement(const std::shared_ptr<configs::DailyQuestsData>& data) {
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (waitingForRequirement_ || callbacks == nullptr) return;
    waitingForRequirement_ = true;
    const std::shared_ptr<bool> alive = alive_;
    callbacks->WaitForPrerequisite(data, [alive, this] {
        // The flag is tested before any member is touched, because the system may be gone when the
        // requirement is finally met.
        if (!*alive) return;
        waitingForRequirement_ = false;
        Refresh();
    });
}

void DailyQuestSystem::Init() {
    System<DailyQuestSystem>::Init();
    timer = std::make_unique<Timer>(Action([this] { Refresh(); }));
    if (korv::Profile::current() != nullptr) questsChanged_ = modules::DailyQuests::Changed([this] { Refresh(); });
    const std::shared_ptr<configs::DailyQuestsData> data = configs::DailyQuestsData::Instance();
    if (data != nullptr && !RequirementMet(*data)) WaitForRequirement(data);
    ArmTimer();
}

// Lowering the alive flag first turns callbacks and coroutines still under way into no-ops before
// the rest is torn down.
void DailyQuestSystem::Dispose() {
    *alive_ = false;
    questsChanged_ = korv::Subscription();
    AutoScreens::RemoveAutoScreen(SharedInstance());
    timer.reset();
}

void DailyQuestSystem::ArmTimer() {
    const modules::DailyQuests* module = DailyQuestsModuleOrNull();
    if (!timer || module == nullptr) return;
    // A day change already due schedules nothing: Refresh offers it instead.
    timer->Reschedule(module->timer);
}

void DailyQuestSystem::Refresh() {
    const modules::DailyQuests* module = DailyQuestsModuleOrNull();
    const std::shared_ptr<configs::DailyQuestsData> data = configs::DailyQuestsData::Instance();
    if (module == nullptr || data == nullptr || !*alive_) return;
    if (!RequirementMet(*data)) {
        WaitForRequirement(data);
        return;
    }
    if (module->timer <= korv::Timestamp::Now()) {
        // Only the instance registered as the shared one offers itself, so a replaced system
        // cannot queue a second day change.
        if (const std::shared_ptr<DailyQuestSystem>& self = SharedInstance(); self.get() == this) AutoScreens::ShowLater(self, true, false);
        return;
    }
    bool bannerShown = false;
    for (const configs::DailyQuestProgress& quest : module->active) {
        if (quest.exercise == nullptr || !quest.completed()) continue;
        // The insert comes before the banner test so that skipped exercises are recorded too. If
        // two finish together, the first gets the banner and the second never shows one later that
        // day.
        const bool fresh = knownCompletedQuests.insert(quest.exercise.get()).second;
        if (!fresh || bannerShown) continue;
        bannerShown = true;
        ShowDailyQuestFinishedBanner(quest, *module);
    }
}

korv::Task<void> DailyQuestSystem::ShowScreen() {
    // The coroutine keeps its own copy of the flag, which stays readable after the system is
    // destroyed during an await.
    const std::shared_ptr<bool> alive = alive_;
    auto collect = std::make_shared<modules::DailyQuests::CollectExerciseRewards>();
    collect->questId = -1;
    const std::shared_ptr<Inventory::RewardsResponse> collected = co_await *collect;
    if (collected && !collected->rewards.empty()) {
        co_await RewardScreen::Show(collected->rewards, std::make_shared<korv::localization::Lkey<>>(ExpeditionQuestBehaviour::QuestCompleted),
                                    nullptr, RewardAnimation::Box, nullptr, true)
            .CloseTask();
    }
    // The sprint check is not awaited, so its reward screen does not hold up the new day.
    AwaitableExtensions::Eat(CheckAndTakeSprintReward());
    if (!*alive) co_return;
    // The set holds exercise pointers, so an exercise that returns on the new day would get no
    // banner if its entry stayed.
    knownCompletedQuests.clear();
    auto generate = std::make_shared<modules::DailyQuests::GenerateQuests>();
    co_await *generate;
    if (!*alive) co_return;
    ArmTimer();
}

bool DailyQuestSystem::CanTakeSprintReward() {
    const modules::DailyQuests* module = DailyQuestsModuleOrNull();
    if (module == nullptr || module->sprint == nullptr) return false;
    const auto& steps = module->sprint->sprintSteps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Example: with index 0 already rewarded, 30 points and scores 10, 25 and 50, step 0 is
        // skipped and step 1 passes because 25 <= 30. The cast keeps the comparison signed, so an
        // index of -1 lets step 0 qualify.
        if (static_cast<std::int32_t>(i) > module->sprintRewardedIndx && steps[i].score <= module->sprintPoitns) return true;
    }
    return false;
}

korv::Task<void> DailyQuestSystem::CheckAndTakeSprintReward() {
    if (dailyQuestSprintRequestOut || !CanTakeSprintReward()) co_return;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The flag covers only the request: this block ends before the reward screen opens, so a
        // new check may send while the player is still looking at the reward.
        dailyQuestSprintRequestOut = true;
        const DailyQuestSprintGuard guard;
        auto request = std::make_shared<modules::DailyQuests::CollectSprintReward>();
        response = co_await *request;
    }
    if (!response) co_return;
    co_await RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr,
                                RewardAnimation::Box, nullptr, true)
        .CloseTask();
}

korv::Task<void> DailyQuestSystem::ShowQuestsScreen() { return DailyQuestNewScreen::Show().CloseTask(); }

void RegisterDailyQuestSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<DailyQuestSystem>(registrar, "DailyQuestSystem", "tamrows::client::DailyQuestSystem");
}

}  // namespace tamrows::client
