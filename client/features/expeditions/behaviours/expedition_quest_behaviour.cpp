/*
 * Carries a quest from its start screens to its rewards. UpdateProgress reacts to each record: it
 * queues the completion screen when the quest may complete, or shows the quest again when more
 * exercises are done. Complete and ShowScreen both build the request and hand it to
 * ShowScreenTask, which waits for the answer before it takes the quest off the hub. The coroutines
 * hold a shared pointer to the behaviour, so it stays alive while they are suspended.
 */
#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/expeditions/runtime/main_screen_quest_task.h"
#include "client/features/expeditions/runtime/quest_hub_system.h"
#include "client/presentation/reward_icons.h"
#include "client/world/guidance/ghost_path.h"
#include "client/world_objects/obstacle_ghost_path.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

korv::localization::StaticKeyClass ExpeditionQuestBehaviour::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ExpeditionQuest";
    type.fields = {StaticKeyField::Key("QuestCompleted", QuestCompleted)};
    return type;
}

ExpeditionQuestBehaviour::ExpeditionQuestBehaviour(std::shared_ptr<configs::ENodeQuest> quest) : data_(std::move(quest)) {}

std::vector<std::shared_ptr<const configs::ExpeditionNode>> ExpeditionQuestBehaviour::exercises() const {
    return {data_->exercises.begin(), data_->exercises.end()};
}

// The quest knows its expedition by raw pointer only; shared_from_this turns that into a handle
// the caller can keep. A quest without an owner gives none.
std::shared_ptr<const configs::ExpeditionData> ExpeditionQuestBehaviour::expedition() const {
    configs::ExpeditionData* owner = data_->owner();
    return owner != nullptr ? std::dynamic_pointer_cast<const configs::ExpeditionData>(owner->shared_from_this()) : nullptr;
}

// `noResultScreen` is read as a set of bits, one per flag: a value of 6 has flag 2 (6 & 2 = 2) but
// not flag 1 (6 & 1 = 0).
bool ExpeditionQuestBehaviour::HasFlag(configs::QuestFlags flag) const {
    return (static_cast<std::int32_t>(data_->noResultScreen) & static_cast<std::int32_t>(flag)) != 0;
}

bool ExpeditionQuestBehaviour::MarkAsViewed() {
    // A record means the quest has already started, so no second start is sent.
    if (progress() != nullptr) return false;
    std::shared_ptr<modules::Expedition::StartNode> request;
    return SendStartRequest(request);
}

bool ExpeditionQuestBehaviour::ShouldStartOnScene(const configs::SceneData* scene) const {
    switch (data_->startMode) {
    case configs::QuestStartMode::ThisExpeditionScenes: {
        const configs::ExpeditionData* owner = data_->owner();
        if (scene == nullptr || owner == nullptr) return false;
        // Scenes are compared by address, so `scene` must be the very object the config holds.
        if (std::any_of(owner->scenes.begin(), owner->scenes.end(), [scene](const auto& own) { return own.get() == scene; })) {
            return true;
        }
        const modules::Scenes* scenes = detail::ScenesModule();
        if (scenes == nullptr) return false;
        // A scene the expedition does not list still counts when its access record is a node of
        // the same expedition. The first record found for the scene decides.
        for (const auto& [data, record] : scenes->scenes) {
            if (data.get() != scene || record == nullptr) continue;
            const auto* access = dynamic_cast<const configs::ExpeditionNode*>(record->access.get());
            return access != nullptr && access->owner() == owner;
        }
        return false;
    }
    // The cast of a null scene gives null, so without a scene this mode answers false, whereas
    // AnyScene answers true.
    case configs::QuestStartMode::HomeScene: return dynamic_cast<const configs::HomeSceneData*>(scene) != nullptr;
    case configs::QuestStartMode::AnyScene: break;
    }
    return true;
}

void ExpeditionQuestBehaviour::AutoShowQuest(const std::string& reason) {
    std::make_shared<MainScreenQuestTask>(Self(), TaskShowMode::InProgress, reason)->Show();
}

void ExpeditionQuestBehaviour::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> record) {
    // Taken before the move below, which leaves `record` empty.
    const bool started = record != nullptr;
    ExpeditionQuest::UpdateProgress(std::move(record));
    if (!started) {
        // An unstarted quest with a start cutscene waits for its start flow; one of another
        // scene waits for its scene.
        const modules::Scenes* scenes = detail::ScenesModule();
        if (data_->startCutscene.IsSet() || !ShouldStartOnScene(scenes != nullptr ? scenes->scene.get() : nullptr)) return;
    }
    // Tested before the exercises are counted, so a quest that may complete gets its completion
    // screen and not the progress popup as well.
    if (mayComplete()) {
        AutoScreens::ShowLater(Self(), true, false);
        return;
    }
    const auto done = static_cast<std::int32_t>(std::count_if(
        data_->exercises.begin(), data_->exercises.end(), [](const auto& exercise) { return SharedUtils::IsCompleted(exercise.get()); }));
    // The count only rises. If the first update finds 2 done, 2 is stored without a popup, because
    // -1 stood for no count yet; a later update with 3 shows the quest, and one with 3 or fewer
    // after that does nothing.
    if (done <= completedExercises_) return;
    const bool firstCount = completedExercises_ == -1;
    completedExercises_ = done;
    if (!firstCount && !HasFlag(configs::QuestFlags::SkipTooltips)) AutoShowQuest("Exercise completed");
}

void ExpeditionQuestBehaviour::ExpeditionClosed() {
    if (QuestHubSystem* hub = QuestHubSystem::Instance()) hub->RemoveQuestView(Self());
    ExpeditionQuest::ExpeditionClosed();
}

// Unlike ShowScreen it does not ask mayComplete itself, and without a request it returns a
// finished task rather than an empty one, so the caller can await it either way.
korv::Task<void> ExpeditionQuestBehaviour::Complete() {
    std::shared_ptr<modules::Expedition::CompleteNode> request = GetCompleteRequest(0, 0);
    if (request == nullptr) return korv::Task<void>::Completed();
    return ShowScreenTask(std::move(request));
}

korv::Task<void> ExpeditionQuestBehaviour::ShowScreen() {
    if (!mayComplete()) return {};
    std::shared_ptr<modules::Expedition::CompleteNode> request = GetCompleteRequest(0, 0);
    if (request == nullptr || !mayComplete()) return {};
    return ShowScreenTask(std::move(request));
}

korv::Task<void> ExpeditionQuestBehaviour::ShowScreenTask(std::shared_ptr<modules::Expedition::CompleteNode> request) {
    const std::shared_ptr<ExpeditionQuestBehaviour> self = Self();
    std::optional<korv::Task<void>> cutscene;
    // The cutscene is called up before the request is awaited and its end is awaited after the
    // answer, so the wait for the server can pass behind it.
    if (data_->completeCutscene.IsSet()) cutscene = CutsceneScreen::Show(data_->completeCutscene, nullptr, true);
    // Asked for before the coroutine suspends, so that it is already in place when the answer
    // comes in.
    if (ExpeditionSystem* system = ExpeditionSystem::Instance()) system->StartQuestAfterNextUpdate();
    // A failed request ends the flow here: nothing flies and the quest stays listed.
    const std::shared_ptr<Inventory::RewardsResponse> rewards = co_await *request;
    if (cutscene.has_value()) co_await *cutscene;
    QuestHubSystem* hub = QuestHubSystem::Instance();
    if (hub != nullptr) hub->RemoveQuest(self);
    MainScreenQuestView* card = hub != nullptr ? hub->GetQuestView(self, true) : nullptr;
    if (card != nullptr) {
        // The rewards fly from the card, so they must be spawned before its view is removed.
        if (rewards != nullptr) RewardIcons::SpawnRewards(*rewards, card->Owner(), RewardSpawnAnimation::Drop);
        AnimationPlayback removal = hub->RemoveQuestView(self);
        co_await removal;
    } else if (rewards != nullptr) {
        // With no card to fly from, the rewards appear without a source.
        RewardIcons::SpawnRewards(rewards->rewards, static_cast<const engine::core::Component*>(nullptr), RewardSpawnAnimation::Appear);
    }
    const configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance();
    ExpeditionServices::Current().tryShowInterstitial(ads != nullptr ? ads->completeQuestInterstitialPlacement : nullptr);
}

korv::Task<void> ExpeditionQuestBehaviour::DisplayQuestStartAutoScreens() {
    const std::shared_ptr<ExpeditionQuestBehaviour> self = Self();
    QuestHubSystem* hub = QuestHubSystem::Instance();
    if (hub != nullptr) hub->AddQuest(self);
    // This flag leaves out the ghost path too, as the coroutine ends here with only the card
    // added.
    if (HasFlag(configs::QuestFlags::SkipTooltips)) {
        if (hub != nullptr) hub->AddQuestView(self, false);
        co_return;
    }
    MainScreenNotificationViewQuest* view =
        co_await std::make_shared<MainScreenQuestTask>(self, TaskShowMode::New, "New quest")->ShowNow();
    if (view != nullptr) co_await static_cast<UIObject&>(*view);
    if (HasFlag(configs::QuestFlags::SkipGhostPath)) co_return;
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    if (system == nullptr) co_return;
    // The first exercise with a path that is not empty wins, and the loop ends there, so one path
    // at most is shown. Exercises without a running behaviour or a path are passed over.
    for (const std::shared_ptr<configs::ExpeditionNode>& exercise : data_->exercises) {
        const std::shared_ptr<ExpeditionBehaviour> processor = system->GetNodeProcessor(exercise.get());
        if (processor == nullptr) continue;
        const std::optional<std::vector<ClientCloud*>> path = processor->GetGhostPath();
        if (!path.has_value() || path->empty()) continue;
        GhostPath::SetActiveGhostPath(*path, detail::CurrentScene());
        korv::Task<void> obstacle = showNextGhostPathObstacle()->ShowScreen();
        // The obstacle may have no screen to show; its task is then not valid and must not be
        // awaited.
        if (obstacle.IsValid()) co_await obstacle;
        co_return;
    }
}

}  // namespace tamrows::client
