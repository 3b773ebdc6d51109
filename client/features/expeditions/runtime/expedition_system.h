#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/features/expeditions/runtime/expedition_startup.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/delegate.h"
#include "client/kernel/timer.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class GameEventData;
}

namespace tamrows::client {

class EntityController;
class ExpeditionQuest;
class GameScene;

// A node behaviour that decides, per scene object, whether the object counts as targeted by its
// node (entity view conditions and tap rewards ask it).
class INodeProcessorEntityCheck {
public:
    virtual ~INodeProcessorEntityCheck() = default;
    virtual bool IsActivated(const configs::SceneIdRef& reference) const = 0;
};

// The client system that runs every expedition: one start-up per non-frozen expedition config,
// all refreshed whenever the Expedition module changes or a close timer runs out, and the one way
// into running expeditions: a node's live behaviour, the live quests, the active expeditions,
// completion waits and expedition item counts. Made afresh on every initialisation (order 100).
// A refresh asked for while one runs (a request played locally inside it) runs again after it.
// Main thread.
class ExpeditionSystem : public System<ExpeditionSystem>,
                         public IExpeditionSystemInternals,
                         public IShowLaterScreen,
                         public std::enable_shared_from_this<ExpeditionSystem> {
public:
    using Callback = std::function<void()>;

    ExpeditionSystem();
    ~ExpeditionSystem() override;

    // Arms the refresh timer, listens to the Expedition module (whose subscription refreshes at
    // once when a profile is loaded) and to the world's scene changes.
    void Init() override;
    void Dispose() override;

    // A refresh pass unless one runs (then nothing).
    void Refresh();
    // The refresh pass: the start-ups made on the first one, every start-up refreshed in order,
    // the expedition items registered anew, the quest start queued when asked for. The in-progress
    // flag is cleared on every exit; an exception ends the pass and reaches the caller.
    void DoRefresh();
    // A refresh at `timer` (the earliest pending one is kept); one at once when it has passed and
    // no pass runs.
    void ScheduleRefresh(korv::Timestamp timer);
    // Every start-up's behaviours learn the new scene; then the finished message is checked.
    void WorldSceneChanged(GameScene* scene);

    // Queries (null or empty for expeditions without a start-up and nodes without behaviour).
    std::shared_ptr<ExpeditionStartup> GetExpeditionStartup(const configs::ExpeditionData& expedition) const;
    ActiveExpedition* GetActiveExpedition(const configs::ExpeditionData& expedition) const;
    std::vector<ActiveExpedition*> GetAllActiveExpeditions() const;
    std::shared_ptr<ExpeditionBehaviour> GetNodeProcessor(const configs::ExpeditionNode* node) const;
    // The live behaviours of type T, start-ups in order, behaviours in node order.
    template <class T>
    std::vector<std::shared_ptr<T>> ActiveNodesOfType() const {
        std::vector<std::shared_ptr<T>> found;
        for (ActiveExpedition* active : GetAllActiveExpeditions()) {
            for (const std::shared_ptr<ExpeditionBehaviour>& behaviour : active->allActive()) {
                if (auto typed = std::dynamic_pointer_cast<T>(behaviour)) found.push_back(std::move(typed));
            }
        }
        return found;
    }
    // The live quests of start-ups whose expedition the game event handles (all with allQuests):
    // those viewed, or with no world scene loaded, or that belong on the loaded scene.
    std::vector<std::shared_ptr<ExpeditionQuest>> ActiveQuests(const configs::GameEventData* gameEvent, bool allQuests) const;
    // The first live quest whose quest node owns the node, or null.
    std::shared_ptr<ExpeditionQuest> GetActiveOwnedQuest(const configs::ExpeditionNode& node) const;
    // The node is `owner` or, recursively, owned by one of its exercises.
    static bool IsOwnedBy(const configs::ExpeditionNode& node, const configs::ExpeditionNode& owner);
    // The first active expedition whose shutdown node is `node`, or null.
    ActiveExpedition* GetExpeditionCloser(const configs::ExpeditionNode& node) const;
    // Without a record whether the expedition is completed; with one whether every quest node is.
    static bool AllQuestsCompleted(const configs::ExpeditionData& expedition);
    // Whether the node counts as reached for the entity (null: none): never without state; not
    // while merely available without autoStart and without behaviour; else by the behaviour's
    // entity check when it has one.
    static bool IsCompletedOrTargeted(const configs::ExpeditionNode& node, EntityController* controller);

    // Expedition items.
    void AddExpeditionItemProducer(const configs::IExpeditionItemProducer& node) override;
    void AddExpeditionItemConsumer(const configs::IExpeditionItemConsumer& consumer) override;
    // The count of a producer's expedition item (completed: overproduce plus what the unfinished
    // consumers still need, or the node's total without consumers, at least requiredCount; else the
    // progress less what was spent, never below 0).
    configs::ItemStack GetExpeditionItemStack(const configs::IExpeditionItemProducer* producer, std::int32_t requiredCount) const;
    // The held expedition item stacks of named items, producers in registration order.
    std::vector<configs::ItemStack> GetAllItems() const;
    // The developer report of how a producer's count is made, one line per entry.
    std::string DebugReportItemStack(const configs::IExpeditionItemProducer& producer) const;

    // Runs the callback at once for a completed node; else when the node's behaviour stops.
    void AwaitExpeditionNode(const configs::ExpeditionNode& node, Callback callback);
    // The node's callbacks run on the next frame, in registration order (a throwing one is logged,
    // the others run), and are forgotten.
    void NotifyCompletion(const configs::ExpeditionNode& node);
    // The same for every waited node of the expedition.
    void NotifyCompletion(const configs::ExpeditionData& expedition);

    // The quest start: a quest not viewed yet whose start request is sent plays its start
    // cutscene (through the popup queue), then its start tutorial, then announces itself (HUD card
    // and new-quest notification); a viewed quest, or one whose start is not sent, finishes at once.
    // The task gives the quest.
    static korv::Task<std::shared_ptr<ExpeditionQuest>> StartQuest(std::shared_ptr<ExpeditionQuest> quest);
    // The next refresh queues the quest start pop-up.
    void StartQuestAfterNextUpdate() { nextUpdateAutoStartTrigger_ = true; }
    // The pending quest start: of the live quests not viewed yet that may start at this location,
    // the first is started; each later one only gets its HUD card (no pop-ups) while that start
    // still runs, or is started in turn once it has finished. The last start's task; an empty
    // task when none started.
    korv::Task<void> DoStartOneQuest();
    // The quest start pop-up: DoStartOneQuest.
    korv::Task<void> ShowScreen() override { return DoStartOneQuest(); }
    std::int32_t screenPriority() const override { return 40; }

    // An existing start-up starts over (state None, finished message not shown) and refreshes.
    void RestartExpedition(const configs::ExpeditionData& expedition);
    // Every active or closing new-player expedition becomes Finished without a request (its node
    // behaviours stop).
    void CloseAllNpeExpeditions();
    // On a scene change: the finished message, once, for an expedition that is still active whose
    // finish node is completed, while the player stands on one of its locations and some location
    // node of the active expeditions is completed or closed.
    void CheckExpeditionFinish(const configs::ExpeditionData& expedition, ExpeditionStartup& startup);

    bool refreshInProgress() const { return refreshInProgress_; }
    const std::vector<std::pair<std::shared_ptr<configs::ExpeditionData>, std::shared_ptr<ExpeditionStartup>>>& expeditions() const {
        return expeditions_;
    }

private:
    struct ProducerEntry {
        const configs::IExpeditionItemProducer* producer;
        std::vector<const configs::IExpeditionItemConsumer*> consumers;
    };
    ProducerEntry& Entry(const configs::IExpeditionItemProducer& producer);
    const ProducerEntry* FindEntry(const configs::IExpeditionItemProducer& producer) const;
    // Appends the report lines of one node; its progress.
    static std::int32_t ReportNode(const configs::ExpeditionNode& node, std::string& report);
    // Refreshes at once, or after the running pass.
    void RefreshOnChange();

    std::vector<std::pair<std::shared_ptr<configs::ExpeditionData>, std::shared_ptr<ExpeditionStartup>>> expeditions_;
    std::vector<ProducerEntry> allExpeditionItems_;
    std::unordered_map<const configs::IExpeditionItemProducer*, std::size_t> itemIndex_;
    bool refreshInProgress_ = false;
    bool refreshAgain_ = false;
    std::vector<std::pair<const configs::ExpeditionNode*, std::vector<Callback>>> notifyCompletions_;
    bool nextUpdateAutoStartTrigger_ = false;
    std::unique_ptr<Timer> refreshTimer_;
    std::set<const configs::ExpeditionNode*> flagStart_;
    std::vector<configs::ItemStack> tempList_;
    korv::Subscription moduleChanges_;
    Delegate<GameScene*> sceneChanged_;
};

}  // namespace tamrows::client
