/*
 * Keeps a global-tasks node in step with its record: updates decide whether the node is started
 * and whether its side-list entry shows, and that entry or the popup queue opens the board. The
 * side list and the popup queue are handed a shared pointer to this behaviour, so it must be owned
 * by one. Completions use p 0, sent here on time-out or built for the caller to send.
 */
#include "client/features/expeditions/behaviours/expedition_global_tasks_behaviour.h"

#include <span>
#include <utility>
#include <vector>

#include "client/gui/core/bundler_image_utils.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/expeditions/screens/global_tasks_screen.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/popups/reward_screen.h"

namespace tamrows::client {

korv::Task<void> ExpeditionGlobalTasksBehaviour::GlobalTaskCutscene::ShowScreen() {
    if (behaviour == nullptr || !behaviour->globalTasks->cutscene.IsSet()) co_return;
    co_await CutsceneScreen::Show(behaviour->globalTasks->cutscene, nullptr, true);
}

void ExpeditionGlobalTasksBehaviour::Stop() {
    WorldObjectServices::Current().removeTemporaryEvent(Shared());
    ExpeditionBehaviour::Stop();
}

void ExpeditionGlobalTasksBehaviour::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    WorldObjectServices& services = WorldObjectServices::Current();
    // Without a record this method leaves the side-list entry as it was; only an update with a
    // record adds or removes it.
    if (nodeProgress == nullptr) {
        // The cutscene goes with the start this behaviour sends, so it plays once however many
        // updates come before the start is answered.
        std::shared_ptr<modules::Expedition::StartNode> start;
        if (SendStartRequest(start)) AutoScreens::ShowLater(std::make_shared<GlobalTaskCutscene>(Shared()), true, false);
    } else {
        std::int32_t tier = 0;
        // In CollectAllRewards mode the tier test is skipped, so the tasks alone decide. In the
        // other modes a claimable tier is enough, without looking at the tasks.
        if (globalTasks->rewardCollectionMode() != configs::RewardCollectionMode::CollectAllRewards &&
            globalTasks->NextRewardAvailable(tier, false)) {
            services.addTemporaryEvent(Shared());
        } else {
            // Starts true, so a node with no tasks leaves the list. With two completed tasks, one
            // of them still holding 5 uncollected points, the loop ends false and the entry stays.
            bool everythingClaimed = true;
            for (const std::shared_ptr<configs::ExpeditionNodeGlobalQuest>& task : globalTasks->GetTasks()) {
                std::int32_t progress = 0;
                if (task->GetStatus(*globalTasks, progress) != configs::GlobalQuestStatus::Completed ||
                    task->GetUncollectedScoreAward() != 0) {
                    everythingClaimed = false;
                    break;
                }
            }
            if (everythingClaimed) {
                services.removeTemporaryEvent(Shared());
            } else {
                services.addTemporaryEvent(Shared());
            }
        }
    }
    // Comes last because the move empties nodeProgress, which the test above reads.
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
}

std::shared_ptr<engine::render::Sprite> ExpeditionGlobalTasksBehaviour::icon() const {
    if (globalTasks->hudIcon == nullptr) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(globalTasks->hudIcon->assetGuid).Load(true);
    // Nothing is awaited here: a load that has not finished yet, or that failed, gives no icon,
    // and GetResult is reached only with a finished result.
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return load.GetResult();
}

bool ExpeditionGlobalTasksBehaviour::showExcMark() const {
    if (globalTasks->rewardCollectionMode() != configs::RewardCollectionMode::CollectIndividualTaskRewards) return false;
    for (const std::shared_ptr<configs::ExpeditionNodeGlobalQuest>& task : globalTasks->GetTasks()) {
        if (task->GetUncollectedScoreAward() > 0) return true;
    }
    return false;
}

korv::Task<void> ExpeditionGlobalTasksBehaviour::ShowScreen() {
    if (IsCompleted()) co_return;
    co_await GlobalTasksScreen::Show(Shared()).CloseTask();
}

korv::Task<void> ExpeditionGlobalTasksBehaviour::TimeOut() {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!SendCompleteRequest(request, 0, 0)) co_return;
    // The node may complete and this behaviour stop before the answer is read: only locals after.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // An answer without stacks queues no reward screen.
    if (response == nullptr || response->rewards.empty()) co_return;
    const std::vector<configs::ItemStack> rewards = response->rewards;
    AutoScreens::ShowLater(std::make_shared<RewardScreen::RewardScreenData>(
                               rewards, std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(rewards))),
                           true, false);
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionGlobalTasksBehaviour::CollectNextRewardTier() {
    // The caller still has to await the request for it to go out, unlike in TimeOut, which sends
    // its own.
    return GetCompleteRequest(0, 0);
}

}  // namespace tamrows::client
