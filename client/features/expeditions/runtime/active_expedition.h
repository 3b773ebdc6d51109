#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::client {

// What the node-graph walker reports to the expedition system while it walks: the expedition-item
// producers and consumers of the running graph, in node order.
class IExpeditionSystemInternals {
public:
    virtual ~IExpeditionSystemInternals() = default;
    virtual void AddExpeditionItemProducer(const configs::IExpeditionItemProducer& node) = 0;
    virtual void AddExpeditionItemConsumer(const configs::IExpeditionItemConsumer& consumer) = 0;
};

// The node-graph walker of one running expedition: it decides which nodes are live (flagged for
// starting, unlocked, and not completed unless they stay active after completion), keeps one node
// behaviour per live node in node order, creates them through the factory, stops those of nodes
// that finished or left the live set and hands each live behaviour its progress record. Flags
// only grow for the life of the object. Main thread.
class ActiveExpedition {
public:
    // One row of the factory: the node kind tested (is-a), and the behaviour made for it. A row
    // whose behaviour is not built yet has no maker and gives a silent dummy behaviour.
    struct FactoryRow {
        std::string kind;
        std::string behaviour;
        bool (*matches)(const configs::ExpeditionNode&);
        std::function<std::shared_ptr<ExpeditionBehaviour>(const std::shared_ptr<configs::ExpeditionNode>&)> make;
    };

    // `nodesFlaggedStarted`: seed nodes flagged at once; their children are flagged by the first
    // refresh that has progress (the children's requirements are read from it).
    ActiveExpedition(std::shared_ptr<configs::ExpeditionData> data, const std::set<const configs::ExpeditionNode*>& nodesFlaggedStarted);
    ActiveExpedition(const ActiveExpedition&) = delete;
    ActiveExpedition& operator=(const ActiveExpedition&) = delete;

    // Flags the node and, depth first, the nodes it starts (GetNodesFlaggedForStarting) that are not
    // autoStart and not flagged yet; those whose parents are all completed are walked in turn. A node
    // of another expedition is ignored.
    void FlagStartFrom(const configs::ExpeditionNode& node);
    // Every parent is completed in `completed`; a null parent is logged ("Node have a null parent")
    // and counts as completed.
    static bool AllRequirementsCompleted(const configs::ExpeditionNode& node, const FileIdBitArray& completed);
    // The walk over the expedition's record (null: every live behaviour stops). Exceptions of the
    // behaviours' Stop, SceneChanged and UpdateProgress reach the caller.
    void Refresh(std::shared_ptr<configs::ExpeditionProgress> progress, IExpeditionSystemInternals* system);
    // The behaviour for a node by its kind: the first factory row whose kind the node is; a row
    // without maker gives a DummyExpeditionBehaviour; no row, the same after the warning "Client
    // behaviour for expedition node <type> is not implemented".
    static std::shared_ptr<ExpeditionBehaviour> FactoryBehaviour(const std::shared_ptr<configs::ExpeditionNode>& node);
    // The factory's rows, in the order they are tested (derived kinds before their bases); the
    // behaviours' libraries fill their rows' makers at start-up (SetFactoryMaker).
    static std::vector<FactoryRow>& FactoryRows();
    // The index of the row that takes the node, or -1.
    static int FactoryRowOf(const configs::ExpeditionNode& node);
    // Gives the row of `behaviour` its maker; false when no row names it.
    static bool SetFactoryMaker(const std::string& behaviour, decltype(FactoryRow::make) make);

    // The first live behaviour of the node, or null.
    std::shared_ptr<ExpeditionBehaviour> GetNodeProcessor(const configs::ExpeditionNode* node) const;
    // The close timer of the current record (null time without one).
    korv::Timestamp GetCloseTimer() const;
    // Tells every live behaviour, in order, that the expedition started closing.
    void ExpeditionClosed();

    const std::vector<std::shared_ptr<ExpeditionBehaviour>>& allActive() const { return active_; }
    const std::shared_ptr<configs::ExpeditionData>& data() const { return data_; }
    const std::vector<std::shared_ptr<configs::ENodeSceneAccess>>& allScenes() const { return allScenes_; }
    const std::shared_ptr<configs::ExpeditionProgress>& progress() const { return progress_; }
    bool flagged(const configs::ExpeditionNode& node) const;

private:
    // What the walk needs of each node, read once from its config.
    struct NodeFacts {
        const configs::IExpeditionItemProducer* producer = nullptr;
        const configs::IExpeditionItemConsumer* consumer = nullptr;
        korv::FileId fileId = korv::FileId::None;
        bool activeAfterCompletion = false;
        bool present = false;
    };
    bool Unlocked(const configs::ExpeditionNode& node, bool hasRecord) const;
    bool Owns(const configs::ExpeditionNode& node) const;

    std::shared_ptr<configs::ExpeditionData> data_;
    std::vector<std::shared_ptr<configs::ENodeSceneAccess>> allScenes_;
    std::vector<std::shared_ptr<ExpeditionBehaviour>> active_;
    std::vector<bool> flaggedStarted_;
    // Whether the node's starting list was walked: walking it again flags nothing new.
    std::vector<bool> walked_;
    std::shared_ptr<configs::ExpeditionProgress> progress_;
    std::vector<NodeFacts> facts_;
    std::vector<const configs::ExpeditionNode*> pendingSeeds_;
    // Scratch of the walk, reused: the records of the nodes by position.
    std::vector<std::shared_ptr<configs::ExpeditionNodeProgress>> records_;
    // Whether the node is live material (not completed, or active after completion), by position.
    std::vector<char> material_;
    std::vector<std::shared_ptr<ExpeditionBehaviour>> old_;
    // The node positions of the live behaviours (and of the old ones during the walk), so the walk
    // compares positions instead of asking each behaviour for its node.
    std::vector<std::size_t> activeIndex_;
    std::vector<std::size_t> oldIndex_;
};

}  // namespace tamrows::client
