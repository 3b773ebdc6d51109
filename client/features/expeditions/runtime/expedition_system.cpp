/*
 * Keeps one start-up for each expedition that is not frozen and refreshes them together in passes.
 * Module changes, the refresh timer and direct calls lead to DoRefresh, which does not nest: a
 * change reported during a pass causes another round instead. Each round empties the item index,
 * which the producer and consumer calls fill again and the item queries read. Scene changes take a
 * separate path, to the live behaviours and then to the finish check. Callbacks waiting for a node
 * are kept until its completion is notified and then run on the next frame.
 */
#include "client/features/expeditions/runtime/expedition_system.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/expeditions/behaviours/expedition_finish.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/runtime/quest_hub_system.h"
#include "client/kernel/frame_schedule.h"
#include "client/screens/home/common/expedition_quest.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {

namespace {

using detail::CurrentScene;
using detail::ScenesModule;

using configs::ExpeditionState;

// The access node through which the loaded scene was entered, or null.
const configs::ExpeditionNode* LoadedSceneAccess() {
    GameScene* scene = CurrentScene();
    const modules::Scenes* scenes = ScenesModule();
    if (scene == nullptr || scenes == nullptr || scene->attachedSceneData.Get() == nullptr) return nullptr;
    std::shared_ptr<configs::SceneProgress> record;
    if (!scenes->scenes.TryGetValue(scene->attachedSceneData.Get(), record) || record == nullptr) return nullptr;
    // An access that is not an expedition node gives null, just like a missing scene or record, so
    // callers need one test.
    return dynamic_cast<const configs::ExpeditionNode*>(record->access.get());
}

// The name of a node in the developer report: the part from the space after the first " - ".
std::string ReportName(const std::string& name) {
    // For "3 - Bridge" the match is at 1 and the cut at 3, which gives " Bridge" with its leading
    // space. A name without the separator is used whole.
    const std::size_t dash = name.find(" - ");
    return dash == std::string::npos ? name : name.substr(dash + 2);
}

}  // namespace

ExpeditionSystem::ExpeditionSystem() = default;
ExpeditionSystem::~ExpeditionSystem() = default;

void ExpeditionSystem::Init() {
    // The callback looks the system up when it fires instead of holding this, so a late call finds
    // null and does nothing.
    refreshTimer_ = std::make_unique<Timer>(Action([] {
        if (ExpeditionSystem* system = Instance()) system->RefreshOnChange();
    }));
    moduleChanges_ = korv::Module<modules::Expedition>::Changed(
        [] {
            if (ExpeditionSystem* system = Instance()) system->RefreshOnChange();
        },
        "ExpeditionSystem");
    // The delegate is kept in a member because Dispose has to hand the same one back to remove it.
    // It is bound to this object, so it must be removed before the object goes.
    sceneChanged_ = Delegate<GameScene*>::Of<&ExpeditionSystem::WorldSceneChanged>(this);
    if (WorldController* world = WorldController::Instance()) world->AddSceneChanged(sceneChanged_);
    System<ExpeditionSystem>::Init();
}

void ExpeditionSystem::Dispose() {
    if (WorldController* world = WorldController::Instance()) world->RemoveSceneChanged(sceneChanged_);
    // Assigning an empty subscription lets go of the old one, which ends the module's change
    // calls.
    moduleChanges_ = korv::Subscription();
    refreshTimer_.reset();
}

void ExpeditionSystem::RefreshOnChange() {
    if (refreshInProgress_) {
        // Start-ups already refreshed in this round may have missed the change, so it is noted and
        // DoRefresh runs one more round. Three changes in one round still cost a single extra one.
        refreshAgain_ = true;
        return;
    }
    DoRefresh();
}

// Unlike RefreshOnChange, a call made during a pass is dropped without asking for another round,
// so the caller may then read start-ups that are not refreshed yet.
void ExpeditionSystem::Refresh() {
    if (!refreshInProgress_) DoRefresh();
}

void ExpeditionSystem::DoRefresh() {
    // Lowers the flag on every way out, including an exception from a start-up; a flag left up
    // would block all later refreshes.
    struct Pass {
        bool& flag;
        explicit Pass(bool& inProgress) : flag(inProgress) { flag = true; }
        ~Pass() { flag = false; }
    };
    do {
        // Cleared before the start-ups run, so that a change they cause is seen by the loop
        // condition. Clearing it afterwards would lose that change.
        refreshAgain_ = false;
        // The old appointment is dropped because the start-ups that still wait for a close timer
        // schedule it again in this round.
        if (refreshTimer_) refreshTimer_->Unschedule();
        const Pass pass(refreshInProgress_);
        // The list is built by the first pass that finds usable expeditions and is then kept, so
        // the start-ups hold their state from pass to pass. While it is empty, the configuration
        // is read again.
        if (expeditions_.empty()) {
            for (const std::shared_ptr<configs::ExpeditionData>& expedition : configs::GameData::All<configs::ExpeditionData>()) {
                if (expedition == nullptr || expedition->accessibility == configs::ExpeditionAccessibility::Frozen) continue;
                expeditions_.emplace_back(expedition, std::make_shared<ExpeditionStartup>(expedition, flagStart_, this));
            }
        }
        // The two are emptied together, because itemIndex_ stores positions in
        // allExpeditionItems_.
        allExpeditionItems_.clear();
        itemIndex_.clear();
        // A start-up may reach back (a request played locally): iterate a copy of the list.
        const auto startups = expeditions_;
        for (const auto& [expedition, startup] : startups) startup->Refresh();
        // Handled after the start-ups, when the walkers are up to date, and lowered first, so that
        // one trigger gives one offer to the popup queue.
        if (nextUpdateAutoStartTrigger_) {
            nextUpdateAutoStartTrigger_ = false;
            AutoScreens::ShowLater(shared_from_this(), true, false);
        }
    } while (refreshAgain_);
}

// A future time goes to the timer. A time already passed starts a pass at once, except during a
// pass, where nothing is done: a start-up calling from its own Refresh has just looked at that
// timer.
void ExpeditionSystem::ScheduleRefresh(korv::Timestamp timer) {
    if (!timer.Passed()) {
        if (refreshTimer_) refreshTimer_->Schedule(timer);
    } else if (!refreshInProgress_) {
        DoRefresh();
    }
}

void ExpeditionSystem::WorldSceneChanged(GameScene* scene) {
    const auto startups = expeditions_;
    for (const auto& [expedition, startup] : startups) {
        if (scene != nullptr) startup->SceneChanged(*scene);
        // Runs for a null scene too: the finish check does not use this argument but asks for the
        // loaded scene itself.
        CheckExpeditionFinish(*expedition, *startup);
    }
}

// Matches by address, so the reference must be to the configured object, not a copy. Null before
// the first pass has built the list and for frozen expeditions.
std::shared_ptr<ExpeditionStartup> ExpeditionSystem::GetExpeditionStartup(const configs::ExpeditionData& expedition) const {
    for (const auto& [data, startup] : expeditions_) {
        if (data.get() == &expedition) return startup;
    }
    return nullptr;
}

// The pointer is borrowed from the start-up and ends when a refresh drops the walker, so it should
// not be kept across refreshes.
ActiveExpedition* ExpeditionSystem::GetActiveExpedition(const configs::ExpeditionData& expedition) const {
    const std::shared_ptr<ExpeditionStartup> startup = GetExpeditionStartup(expedition);
    return startup != nullptr ? startup->active.get() : nullptr;
}

std::vector<ActiveExpedition*> ExpeditionSystem::GetAllActiveExpeditions() const {
    std::vector<ActiveExpedition*> found;
    for (const auto& [data, startup] : expeditions_) {
        if (startup->active != nullptr) found.push_back(startup->active.get());
    }
    return found;
}

std::shared_ptr<ExpeditionBehaviour> ExpeditionSystem::GetNodeProcessor(const configs::ExpeditionNode* node) const {
    if (node == nullptr || node->owner() == nullptr) return nullptr;
    ActiveExpedition* active = GetActiveExpedition(*node->owner());
    return active != nullptr ? active->GetNodeProcessor(node) : nullptr;
}

std::vector<std::shared_ptr<ExpeditionQuest>> ExpeditionSystem::ActiveQuests(const configs::GameEventData* gameEvent,
                                                                             bool allQuests) const {
    std::vector<std::shared_ptr<ExpeditionQuest>> found;
    GameScene* scene = CurrentScene();
    for (const auto& [data, startup] : expeditions_) {
        if (startup->active == nullptr) continue;
        // With allQuests false and a null gameEvent, this selects the expeditions that no event
        // handles, since null is compared with null.
        if (!allQuests && data->questsHandledByEvent.get() != gameEvent) continue;
        for (const std::shared_ptr<ExpeditionBehaviour>& behaviour : startup->active->allActive()) {
            auto quest = std::dynamic_pointer_cast<ExpeditionQuest>(behaviour);
            if (quest == nullptr) continue;
            // A viewed quest is listed on any scene. One not yet viewed must accept the attached
            // scene, unless no scene is loaded, in which case it is listed as well.
            if (quest->viewed() || scene == nullptr || quest->ShouldStartOnScene(scene->attachedSceneData.Get().get())) found.push_back(quest);
        }
    }
    return found;
}

// Walks down the exercises from owner. If quest A has exercise B and B has exercise C, the test of
// C against A goes through B and ends in true. The exercises must not form a loop, or the search
// for a node outside them would not end.
bool ExpeditionSystem::IsOwnedBy(const configs::ExpeditionNode& node, const configs::ExpeditionNode& owner) {
    if (&node == &owner) return true;
    const configs::ExpeditionNode::Exercises& exercises = owner.GetExercises();
    if (!exercises) return false;
    return std::any_of(exercises->begin(), exercises->end(),
                       [&](const std::shared_ptr<configs::ExpeditionNode>& exercise) { return exercise != nullptr && IsOwnedBy(node, *exercise); });
}

std::shared_ptr<ExpeditionQuest> ExpeditionSystem::GetActiveOwnedQuest(const configs::ExpeditionNode& node) const {
    for (const std::shared_ptr<ExpeditionQuest>& quest : ActiveNodesOfType<ExpeditionQuest>()) {
        const std::shared_ptr<configs::ExpeditionNode> questNode = quest->node();
        if (questNode != nullptr && IsOwnedBy(node, *questNode)) return quest;
    }
    return nullptr;
}

// Finds the running expedition that begins its shutdown after this node; the first match is
// returned.
ActiveExpedition* ExpeditionSystem::GetExpeditionCloser(const configs::ExpeditionNode& node) const {
    for (ActiveExpedition* active : GetAllActiveExpeditions()) {
        if (active->data()->beginShutDownAfter.get() == &node) return active;
    }
    return nullptr;
}

bool ExpeditionSystem::AllQuestsCompleted(const configs::ExpeditionData& expedition) {
    const modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
    const configs::ExpeditionProgress* record = module.GetExpeditionProgress(expedition);
    // Without a progress record the quests are not looked at: a recorded completion time alone
    // decides.
    if (record == nullptr) {
        korv::Timestamp completedAt;
        // Searched entry by entry because the map is keyed by shared pointers and only a reference
        // is at hand.
        for (const auto& [data, time] : module.completed) {
            if (data.get() == &expedition) completedAt = time;
        }
        return !completedAt.IsNull();
    }
    for (const std::shared_ptr<configs::ExpeditionNode>& node : expedition.elements) {
        // Elements other than quests are passed over, so a running expedition with no quest among
        // its elements counts as done.
        if (dynamic_cast<const configs::ENodeQuest*>(node.get()) != nullptr && !record->completed[node->fileId]) return false;
    }
    return true;
}

bool ExpeditionSystem::IsCompletedOrTargeted(const configs::ExpeditionNode& node, EntityController* controller) {
    const configs::NodeState state = node.state();
    if (state == configs::NodeState::None) return false;
    ExpeditionSystem* system = Instance();
    const std::shared_ptr<ExpeditionBehaviour> behaviour = system != nullptr ? system->GetNodeProcessor(&node) : nullptr;
    // Available alone is not enough for a node that does not start by itself: it must also have a
    // live behaviour.
    if (state == configs::NodeState::Available && !node.autoStart && behaviour == nullptr) return false;
    if (controller == nullptr || behaviour == nullptr) return true;
    // A behaviour that can check entities has the last word for this controller. Without a
    // controller, or without such a check, the node's state has already decided.
    if (const auto* check = dynamic_cast<const INodeProcessorEntityCheck*>(behaviour.get())) {
        return check->IsActivated(static_cast<configs::SceneIdRef>(*controller));
    }
    return true;
}

// The current size is the position the new entry is about to take: with two entries stored, a new
// producer is indexed as 2 and pushed to slot 2. The returned reference holds until the next new
// entry, which may move the vector's storage.
ExpeditionSystem::ProducerEntry& ExpeditionSystem::Entry(const configs::IExpeditionItemProducer& producer) {
    const auto [found, added] = itemIndex_.try_emplace(&producer, allExpeditionItems_.size());
    if (added) allExpeditionItems_.push_back({&producer, {}});
    return allExpeditionItems_[found->second];
}

const ExpeditionSystem::ProducerEntry* ExpeditionSystem::FindEntry(const configs::IExpeditionItemProducer& producer) const {
    const auto found = itemIndex_.find(&producer);
    return found != itemIndex_.end() ? &allExpeditionItems_[found->second] : nullptr;
}

// The entry starts with no consumers, and the item count treats that the same as having no entry.
void ExpeditionSystem::AddExpeditionItemProducer(const configs::IExpeditionItemProducer& node) { (void)Entry(node); }

void ExpeditionSystem::AddExpeditionItemConsumer(const configs::IExpeditionItemConsumer& consumer) {
    // The list is a member reused between calls, so the stacks of the previous consumer have to be
    // removed first.
    tempList_.clear();
    consumer.GetAllItems(tempList_, true);
    for (const configs::ItemStack& stack : tempList_) {
        if (stack.type != configs::StackType::ExpeditionItem) continue;
        const std::shared_ptr<configs::ExpeditionNode> itemNode = stack.expeditionItemNode();
        const auto* producer = dynamic_cast<const configs::IExpeditionItemProducer*>(itemNode.get());
        if (producer == nullptr) continue;
        std::vector<const configs::IExpeditionItemConsumer*>& consumers = Entry(*producer).consumers;
        // One consumer may name the same producer in several stacks. Listed twice, its remaining
        // need of 3 would be counted as 6.
        if (std::find(consumers.begin(), consumers.end(), &consumer) == consumers.end()) consumers.push_back(&consumer);
    }
}

configs::ItemStack ExpeditionSystem::GetExpeditionItemStack(const configs::IExpeditionItemProducer* producer,
                                                            std::int32_t requiredCount) const {
    if (producer == nullptr || producer->expeditionItem().empty()) return configs::ItemStack();
    const configs::ExpeditionNode& node = producer->AsNode();
    std::int32_t count = 0;
    if (node.completed()) {
        const ProducerEntry* entry = FindEntry(*producer);
        if (entry != nullptr && !entry->consumers.empty()) {
            // After completion the count is what the consumers still need plus the surplus. With
            // overproduce 1, one completed consumer and one that needs 3 more, it is 1 + 3 = 4.
            count = producer->expeditionItem().overproduce;
            // The amount is 0 because the stack only tells the consumer which item is meant.
            const configs::ItemStack asked = configs::ItemStack::ExpeditionItem(node, 0);
            for (const configs::IExpeditionItemConsumer* consumer : entry->consumers) {
                const auto* consumerNode = dynamic_cast<const configs::ExpeditionNode*>(consumer);
                if (consumerNode != nullptr && consumerNode->completed()) continue;
                count += consumer->GetRemainingCount(asked);
            }
        } else {
            // With no known consumer there is nothing to add up, so the node's full total is
            // reported.
            count = node.total();
        }
        // requiredCount is a lower bound for completed nodes: 4 held with 5 required gives 5. The
        // branch for unfinished nodes does not use it.
        count = std::max(count, requiredCount);
    } else {
        const configs::ExpeditionNodeProgress* record = node.GetNodeProgress();
        count = node.GetProgress(record);
        // What has been spent is taken off the progress and the result is held at zero: progress 5
        // with eic 2 gives 3, and progress 1 with eic 2 gives 0.
        if (record != nullptr && count >= 1) count = std::max(0, count - record->eic);
    }
    return configs::ItemStack::ExpeditionItem(node, count);
}

std::vector<configs::ItemStack> ExpeditionSystem::GetAllItems() const {
    std::vector<configs::ItemStack> held;
    for (const ProducerEntry& entry : allExpeditionItems_) {
        const configs::ExpeditionItem& item = entry.producer->expeditionItem();
        const std::optional<std::string> name = item.name.key();
        // Items without a name key are left out, although GetExpeditionItemStack would still count
        // them for a direct caller.
        if (item.empty() || !name.has_value() || name->empty()) continue;
        // Zero is passed so that no lower bound raises the count and an item used up is dropped by
        // the next test.
        configs::ItemStack stack = GetExpeditionItemStack(entry.producer, 0);
        if (stack.amount > 0) held.push_back(std::move(stack));
    }
    return held;
}

// Appends lines for the node and returns its progress, which the enclosing group adds to its own
// sum.
std::int32_t ExpeditionSystem::ReportNode(const configs::ExpeditionNode& node, std::string& report) {
    const std::int32_t progress = node.GetProgress();
    const std::string name = ReportName(node.name());
    const auto* group = dynamic_cast<const configs::ENodeWrapper*>(&node);
    if (group == nullptr) {
        report += (progress >= 1 ? "+" : "") + std::to_string(progress) + " - " + name + "\n";
        return progress;
    }
    std::int32_t sum = 0;
    for (const std::shared_ptr<configs::ExpeditionNode>& child : group->wrappedNodes()) {
        if (child != nullptr) sum += ReportNode(*child, report);
    }
    if (sum == progress) return sum;
    // A group gets a line of its own only for what its children do not explain. Progress 5 over
    // children with 2 and 1 gives "+2"; progress 2 over a sum of 3 gives "-1".
    const std::int32_t difference = progress - sum;
    report += (difference > 0 ? "+" : "") + std::to_string(difference) + " - " + name + "\n";
    return progress;
}

std::string ExpeditionSystem::DebugReportItemStack(const configs::IExpeditionItemProducer& producer) const {
    std::string report;
    const configs::ExpeditionNode& node = producer.AsNode();
    ReportNode(node, report);
    // The two notes exclude each other, as the count of a completed node comes from its consumers
    // and not from progress less eic.
    if (node.completed()) {
        report += "Нода выполнена - отображается количество предметов которые еще непотрачены в другие ноды\n";
    } else if (const configs::ExpeditionNodeProgress* record = node.GetNodeProgress(); record != nullptr && record->eic > 0) {
        report += "-" + std::to_string(record->eic) + " - Потрачено\n";
    }
    return report;
}

// For a completed node the callback runs inside this call, and its exceptions reach the caller;
// otherwise it waits for NotifyCompletion. The node is kept as a plain pointer, so it must outlive
// the wait. An empty callback is ignored.
void ExpeditionSystem::AwaitExpeditionNode(const configs::ExpeditionNode& node, Callback callback) {
    if (!callback) return;
    if (node.completed()) {
        callback();
        return;
    }
    for (auto& [waited, callbacks] : notifyCompletions_) {
        if (waited != &node) continue;
        // Callbacks for one node share an entry, since NotifyCompletion takes the first entry it
        // finds and erases it.
        callbacks.push_back(std::move(callback));
        return;
    }
    notifyCompletions_.push_back({&node, {std::move(callback)}});
}

void ExpeditionSystem::NotifyCompletion(const configs::ExpeditionNode& node) {
    const auto found = std::find_if(notifyCompletions_.begin(), notifyCompletions_.end(),
                                    [&](const auto& entry) { return entry.first == &node; });
    if (found == notifyCompletions_.end()) return;
    // The callbacks are taken out and the entry erased before they run, so each runs once per
    // wait, and a callback that waits again makes a fresh entry.
    std::vector<Callback> callbacks = std::move(found->second);
    notifyCompletions_.erase(found);
    for (Callback& callback : callbacks) {
        // Each callback gets its own scheduled action and its own catch, so one that throws a
        // standard exception is logged and the others still run.
        FrameSchedule::Get().ScheduleNextFrame(Action([callback = std::move(callback)] {
            try {
                callback();
            } catch (const std::exception& error) {
                korv::Logger::Current().LogError(std::string("[ExpeditionSystem] A node completion callback failed: ") + error.what());
            }
        }));
    }
}

void ExpeditionSystem::NotifyCompletion(const configs::ExpeditionData& expedition) {
    // Nodes are collected first because notifying one erases its entry from the list walked here.
    std::vector<const configs::ExpeditionNode*> nodes;
    for (const auto& [node, callbacks] : notifyCompletions_) {
        if (node->owner() == &expedition) nodes.push_back(node);
    }
    for (const configs::ExpeditionNode* node : nodes) NotifyCompletion(*node);
}

korv::Task<std::shared_ptr<ExpeditionQuest>> ExpeditionSystem::StartQuest(std::shared_ptr<ExpeditionQuest> quest) {
    // The quest is marked before the first await, so its opening screens are claimed before the
    // flow can pause. If it was viewed already or the mark is refused, it comes back without
    // screens.
    if (quest == nullptr || quest->viewed() || !quest->MarkAsViewed()) co_return quest;
    const std::shared_ptr<const configs::ENodeQuest> node = quest->data();
    // Cutscene, tutorial and the quest's own screens run in this order, each awaited, so they do
    // not overlap.
    if (node != nullptr && node->startCutscene.IsSet()) co_await CutsceneScreen::Show(node->startCutscene, nullptr, true);
    if (node != nullptr && node->startTutorial != nullptr) co_await ExpeditionServices::Current().showScenarioScreen(node->startTutorial);
    co_await quest->DisplayQuestStartAutoScreens();
    co_return quest;
}

namespace {

// Drops the quest from the result, as the caller has to return a task without a value.
korv::Task<void> Finished(korv::Task<std::shared_ptr<ExpeditionQuest>> start) { co_await start; }

}  // namespace

korv::Task<void> ExpeditionSystem::DoStartOneQuest() {
    QuestHubSystem* hub = QuestHubSystem::Instance();
    std::optional<korv::Task<std::shared_ptr<ExpeditionQuest>>> last;
    for (const std::shared_ptr<ExpeditionQuest>& quest : ActiveQuests(nullptr, true)) {
        if (quest->viewed() || (hub != nullptr && !hub->IsQuestValidForLocation(*quest))) continue;
        // Another quest may start here only if the last one finished at once, with no screen to
        // wait for. If the first ends at once and the second opens a cutscene, the third goes to
        // the hub.
        if (!last.has_value() || last->IsCompleted()) {
            last = StartQuest(quest);
        } else if (hub != nullptr) {
            // The quest is not marked as viewed here, so it still counts as one to be started.
            // Without a hub it is skipped for this call.
            hub->AddQuest(quest);
            hub->AddQuestView(quest, false);
        }
    }
    if (!last.has_value()) return {};
    // The last started quest is the one to wait for, as any earlier one had completed before it
    // began.
    return Finished(std::move(*last));
}

void ExpeditionSystem::RestartExpedition(const configs::ExpeditionData& expedition) {
    if (const std::shared_ptr<ExpeditionStartup> startup = GetExpeditionStartup(expedition)) startup->Restart();
}

void ExpeditionSystem::CloseAllNpeExpeditions() {
    for (const auto& [data, startup] : expeditions_) {
        // Expeditions that can also run outside the new player experience are left alone, and so
        // are those no longer active.
        if (!startup->IsActive() || data->accessibility != configs::ExpeditionAccessibility::NpeOnly) continue;
        startup->SetFinishedWithoutRequest();
    }
}

void ExpeditionSystem::CheckExpeditionFinish(const configs::ExpeditionData& expedition, ExpeditionStartup& startup) {
    const modules::Scenes* scenes = ScenesModule();
    if (scenes != nullptr && scenes->npeActive) return;
    // States above Active belong to an expedition that is closing or finished. FinishShown limits
    // the message to one showing until Restart clears it.
    if (startup.state > ExpeditionState::Active || startup.FinishShown) return;
    if (expedition.finishNode == nullptr || !expedition.finishNode->completed()) return;
    const configs::ExpeditionNode* access = LoadedSceneAccess();
    // The message belongs to the expedition whose location is loaded, so others that are finished
    // stay silent on this scene.
    if (access == nullptr || access->owner() != &expedition) return;
    // As the finish node's behaviour tests it: some location node of the active expeditions is
    // completed or closed.
    bool reached = false;
    // The locations of all active expeditions are searched, not just those of this one.
    for (ActiveExpedition* active : GetAllActiveExpeditions()) {
        for (const auto& scene : active->allScenes()) reached = reached || scene->state() > configs::NodeState::InProgress;
    }
    if (!reached) return;
    // Set before the message is offered, so a scene change caused by it does not offer it again.
    startup.FinishShown = true;
    ExpeditionFinish::FinishExpeditionMessage::Show(startup.expedition);
}

}  // namespace tamrows::client
