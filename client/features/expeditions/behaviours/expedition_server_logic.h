#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/node_families.h"

namespace tamrows::client {

// The behaviour of a server-side node (every ENodeServerSideLogic kind no earlier factory row
// takes: the event counters, the clothing change): it starts the node while the server holds no
// record and completes it as soon as the node's shared completion test holds for the record it is
// handed; neither request is awaited, and the base refuses repeats, so every refresh may call it.
// Its hint goes by the node's kind. Main thread.
class ExpeditionServerLogic : public ExpeditionBehaviour {
public:
    explicit ExpeditionServerLogic(std::shared_ptr<configs::ENodeServerSideLogic> node) : snode(std::move(node)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return snode; }
    // The base; then, without a record, the start; with one, the completion (p 0) when
    // snode->ShouldComplete holds.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The hint of the node's kind (orders, the trader, recipes, fuel hearths, animals, parties,
    // cleared obstacles, clothing, decor, advertisements, item sources); none for other kinds.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // None: the hints that point at objects carry their own paths.
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override { return std::nullopt; }

    const std::shared_ptr<configs::ENodeServerSideLogic> snode;

protected:
    // The completion with p 0, no cash, no target and no extra (not awaited); whether it was sent.
    bool SendPlainCompletion();
};

// The node's current record in the player's Expedition module (shared with the module), or none.
std::shared_ptr<configs::ExpeditionNodeProgress> ModuleRecordOf(const configs::ExpeditionNode& node);

}  // namespace tamrows::client
