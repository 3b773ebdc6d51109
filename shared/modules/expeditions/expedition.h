#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/world/home_migration_facts.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/runtime/any_object_wrapper.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_collection.h"

namespace tamrows::modules {

// The record of every running expedition, keyed by the expedition config (stored under its item id
// text). A stored entry whose expedition no longer exists is dropped at load.
class RunningExpeditions
    : public configs::ItemCollection<configs::ExpeditionData, std::shared_ptr<configs::ExpeditionProgress>> {
public:
    RunningExpeditions() : ItemCollection(true) {}
};

// The completion time of every removed expedition, keyed like RunningExpeditions; an absent key
// reads as the null time.
class CompletedExpeditions : public configs::ItemCollection<configs::ExpeditionData, korv::Timestamp> {
public:
    CompletedExpeditions() : ItemCollection(true) {}
};

// The player's side of every expedition: the record of each running one (its completed nodes, the
// node records, the close timer) and the completion time of each finished one. The module knows no
// node kinds: it calls the node configs' rules with their records and keeps the order of the calls,
// the checks around them and the bookkeeping of completion. An expedition is never both running and
// completed. The node rules read it through IExpeditionFacts, the home migration through
// IExpeditionMigrationFacts; every server event reaches it (IAllEventsObserver) and is handed to the
// listening nodes. A profile module: changed inside requests on the profile's thread.
class Expedition : public korv::Module<Expedition>,
                   public configs::IExpeditionFacts,
                   public configs::IExpeditionMigrationFacts,
                   public korv::IAllEventsObserver {
public:
    using CompleteExpeditionResponse = configs::CompleteExpeditionResponse;

    // The record of every started expedition that has not been removed.
    RunningExpeditions expeditions;
    // When each removed expedition was completed.
    CompletedExpeditions completed;

    // Queries ------------------------------------------------------------------------------------
    // Without a record: Inactive for an expedition handled by a game event, else Finished when it
    // is completed, else Inactive; with one: Active while no close timer is in force, else
    // DeactivatingTimer.
    configs::ExpeditionState GetExpeditionState(const configs::ExpeditionData& expedition) const override;
    // The config's majorVersion differs from the record's, or the expedition is for the new-player
    // experience only and the player is not in one.
    bool IsOutdated(const configs::ExpeditionData& expedition, const configs::ExpeditionProgress& progress) const;
    // Closed or None without a running record (completed or not); Completed by the node's bit;
    // InProgress with its record (given out); else Available when unlocked, None otherwise.
    configs::NodeState GetNodeState(const configs::ExpeditionNode& node, configs::ExpeditionNodeProgress*& progress) const override;
    // False for a null node; without a running record, whether the expedition is completed; true
    // with a node record (given out); else whether every parent is completed, a parent of another
    // expedition by that expedition's bit, or by that expedition being completed when it does not
    // run.
    bool IsNodeUnlocked(const configs::ExpeditionNode* node, configs::ExpeditionNodeProgress*& progress) const;
    bool IsNodeUnlocked(const configs::ExpeditionNode* node) const override;
    // The node's bit while the expedition runs; whether it is completed otherwise.
    bool IsNodeCompleted(const configs::ExpeditionData& expedition, korv::FileId fileId) const;
    // True for a null node; else the test above for the node's owner and file id.
    bool IsNodeCompleted(const configs::ExpeditionNode* node) const override;
    // The node's record, or null when its expedition does not run or the node has none.
    configs::ExpeditionNodeProgress* GetNodeProgress(const configs::ExpeditionNode& node) const override;
    // The expedition's running record, or null.
    configs::ExpeditionProgress* GetExpeditionProgress(const configs::ExpeditionData& expedition) const override;
    // The end of the event's run while the player's GameEvents record of it is Active; else now.
    korv::Timestamp GetGameEventCloseTimer(const configs::ExpeditionGameEventData& gameEvent) const override;
    // True for the Normal energy; another type is useful while a running expedition uses it.
    bool IsEnergyTypeUseful(configs::EnergyType type) const;
    // Whether a running expedition has an expedition-item node with a clear-by-type source whose
    // obstacle type is `clearable`.
    bool IsExpeditionItem(const configs::GameItem* clearable) const;
    // The nodes of the running expeditions (collection order, then node order) all of whose parents
    // have their bit set in the same expedition's record; the node's own state is not tested.
    std::vector<std::shared_ptr<configs::ExpeditionNode>> AllAccessibleNodes() const override;
    using IExpeditionFacts::AllAccessibleNodes;
    // For each of the config's itemConversion entries in order whose source still has stock:
    // appends the source's expedition-item stack of that count to `convertedItems` and adds the
    // entry's conversion times the count (rounded up) to `awardedItems`.
    static void GetExpeditionConversion(const configs::ExpeditionData& expedition, std::vector<configs::ItemStack>& convertedItems,
                                        ItemStackCollection& awardedItems);

    // Changes ------------------------------------------------------------------------------------
    // Completes a node of a running expedition from outside its own requests: nothing when the
    // expedition does not run or the node's bit is set; else the completion bookkeeping and
    // "NodeFinish".
    void ExternalCompleteNode(const configs::ExpeditionNode& node) override;
    // Forgets the expedition (record and completion time) and resets the scene progress of every
    // scene its scene-access nodes open.
    void ResetExpedition(const configs::ExpeditionData& expedition) override;
    // Starts the expedition for the game event unless it runs already ("ExpeditionStart").
    void StartEventExpedition(const configs::ExpeditionData& expedition,
                              const configs::ExpeditionGameEventData& gameEvent) override;
    // Removes a running expedition: the event's closing hook, the nodes' close and conversion
    // listeners, then, with a response, the config's item conversion (listed in convertedItems and
    // awarded under ExpeditionConversion); the request's collected awards lose this expedition's
    // items; the completion time is stored and the record deleted. `response` may be null (no
    // conversion is paid then).
    void DoRemoveExpedition(const configs::ExpeditionData& expedition, korv::Timestamp completionTime,
                            CompleteExpeditionResponse* response);
    void DoRemoveExpedition(const configs::ExpeditionData& expedition, korv::Timestamp time) override {
        DoRemoveExpedition(expedition, time, nullptr);
    }
    // The server-event hook: hands the event to every listening node with a record in a running
    // expedition, records in collection order; the nodes that report completion are completed after
    // their expedition's walk, in the order they reported. Sets changed when a node received it.
    void Event(const korv::ServerEvent& event, bool& changed) override;

    // The home migration's changes ----------------------------------------------------------------
    configs::ExpeditionProgress& AddExpeditionProgress(const configs::ExpeditionData& expedition) override;
    void SetExpeditionCompleted(const configs::ExpeditionData& expedition, korv::Timestamp time) override;
    void DeleteExpedition(const configs::ExpeditionData& expedition) override;

    // Sends the node's "Progress" statistics event with the action and the node's tags.
    static void SendNodeStatistics(const configs::ExpeditionNode& node, std::string_view action);

    // Requests of the expedition life cycle ---------------------------------------------------------
    // Starts an expedition once its gates allow it.
    class StartExpedition : public Request<> {
    public:
        std::shared_ptr<configs::ExpeditionData> expedition;
        void Process(Expedition& module) override;
        BOOST_DESCRIBE_CLASS(StartExpedition, (Request<>), (expedition), (), ())
    };
    // Completes an expedition: removes it at once, or starts its shut-down timer.
    class CompleteExpedition : public Request<CompleteExpeditionResponse> {
    public:
        std::shared_ptr<configs::ExpeditionData> expedition;
        void Process(Expedition& module, CompleteExpeditionResponse& response) override;
        BOOST_DESCRIBE_CLASS(CompleteExpedition, (Request<CompleteExpeditionResponse>), (expedition), (), ())
    };
    // Removes an expedition whose close time has passed, as completed at that time.
    class CloseExpedition : public Request<CompleteExpeditionResponse> {
    public:
        std::shared_ptr<configs::ExpeditionData> expedition;
        void Process(Expedition& module, CompleteExpeditionResponse& response) override;
        BOOST_DESCRIBE_CLASS(CloseExpedition, (Request<CompleteExpeditionResponse>), (expedition), (), ())
    };
    // Removes an expedition whose config changed incompatibly and pays the compensation.
    class CloseOutdatedExpedition : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::ExpeditionData> expedition;
        void Process(Expedition& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CloseOutdatedExpedition, (Request<Inventory::RewardsResponse>), (expedition), (), ())
    };

    // Requests of the nodes -------------------------------------------------------------------------
    // The shared steps of the node requests: the expedition must run and not be closed, the node
    // must not be completed (unless it stays active) and must be unlocked to get its record; then
    // the subclass's action, the completion bookkeeping and the "Progress" statistics.
    class ExpeditionNodeRequest : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::ExpeditionNode> node;
        void Process(Expedition& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(ExpeditionNodeRequest, (Request<Inventory::RewardsResponse>), (node), (), ())

    protected:
        // The request's own action on the node (the config instance the rules run on) and its
        // record; `completed` enters as the node's bit and leaves as whether the node is done.
        virtual void DoNodeAction(const configs::ExpeditionNode& node, configs::ExpeditionNodeProgress& progress,
                                  bool& completed, Inventory::RewardsResponse& response) = 0;
    };
    // Creates and activates the node's record.
    class StartNode : public ExpeditionNodeRequest {
    public:
        BOOST_DESCRIBE_CLASS(StartNode, (ExpeditionNodeRequest), (), (), ())

    protected:
        void DoNodeAction(const configs::ExpeditionNode& node, configs::ExpeditionNodeProgress& progress, bool& completed,
                          Inventory::RewardsResponse& response) override;
    };
    // Hands the node an interaction code its kind defines.
    class InteractWithNode : public ExpeditionNodeRequest {
    public:
        std::int32_t p = 0;
        BOOST_DESCRIBE_CLASS(InteractWithNode, (ExpeditionNodeRequest), (p), (), ())

    protected:
        void DoNodeAction(const configs::ExpeditionNode& node, configs::ExpeditionNodeProgress& progress, bool& completed,
                          Inventory::RewardsResponse& response) override;
    };
    // Asks the node's rule to complete it, with the kind's arguments.
    class CompleteNode : public ExpeditionNodeRequest {
    public:
        std::int32_t p = 0;
        // Premium currency the player agrees to pay, as the node kind reads it.
        std::int32_t cash = 0;
        // The scene object acted on; none without a scene.
        configs::SceneObjectToken sceneObject;
        korv::AnyObjectWrapper extra;
        BOOST_DESCRIBE_CLASS(CompleteNode, (ExpeditionNodeRequest), (p, cash, sceneObject, extra), (), ())

    protected:
        void DoNodeAction(const configs::ExpeditionNode& node, configs::ExpeditionNodeProgress& progress, bool& completed,
                          Inventory::RewardsResponse& response) override;
    };

    BOOST_DESCRIBE_CLASS(Expedition, (), (expeditions, completed), (), ())

private:
    // The running record of the node's owner, or null.
    configs::ExpeditionProgress* RecordOfOwner(const configs::ExpeditionNode& node) const;
    // The node's record in the expedition's record, or null.
    static std::shared_ptr<configs::ExpeditionNodeProgress> NodeRecord(const configs::ExpeditionProgress& progress,
                                                                      korv::FileId fileId);
    // Stores a new record carrying the config's majorVersion and sends "ExpeditionStart".
    configs::ExpeditionProgress& CreateRecord(const configs::ExpeditionData& expedition,
                                              std::shared_ptr<configs::ExpeditionGameEventData> gameEvent);
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Expedition)
#define TAMROWS_EXPEDITION_REQUEST_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Expedition::Name)
TAMROWS_EXPEDITION_REQUEST_TRAITS(StartExpedition)
TAMROWS_EXPEDITION_REQUEST_TRAITS(CompleteExpedition)
TAMROWS_EXPEDITION_REQUEST_TRAITS(CloseExpedition)
TAMROWS_EXPEDITION_REQUEST_TRAITS(CloseOutdatedExpedition)
TAMROWS_EXPEDITION_REQUEST_TRAITS(StartNode)
TAMROWS_EXPEDITION_REQUEST_TRAITS(InteractWithNode)
TAMROWS_EXPEDITION_REQUEST_TRAITS(CompleteNode)
#undef TAMROWS_EXPEDITION_REQUEST_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::CompletedExpeditions)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition::CloseExpedition)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition::CloseOutdatedExpedition)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition::CompleteExpedition)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition::CompleteNode)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition::InteractWithNode)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition::StartExpedition)
KORV_EXTERN_SERIALIZER(tamrows::modules::Expedition::StartNode)
KORV_EXTERN_SERIALIZER(tamrows::modules::RunningExpeditions)
