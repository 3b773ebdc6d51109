#pragma once

// The world of the Expedition module's tests: the scenes module's world (the whole shared logic,
// one home scene, a player with energy and cash, statistics kept as debug lines) with node kinds
// whose rules are plain fields, and helpers that run the module's requests.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/node_event_listeners.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/tests/support/scenes_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules::testing {

using configs::testing::CountedEvent;
using configs::testing::MakeExpedition;
using configs::testing::MakeNode;
using configs::testing::TestCounter;
using configs::testing::TestProducer;

// Completes on the complete request that brings its p (one per request) to `steps`; earlier ones
// are partial steps.
class StepNode : public configs::ExpeditionNode {
public:
    std::int32_t steps = 2;
    void Complete(configs::ExpeditionNodeProgress& progress, const configs::CompleteNode&, bool& completed) const override {
        ++progress.p;
        completed = progress.p >= steps;
    }
};

// Completes when the node it watches is completed (the module's ExpeditionNode server event).
class AfterNode : public configs::ENodeServerSideLogic, public configs::IENodeEventListener<configs::ExpeditionNode> {
public:
    std::shared_ptr<configs::ExpeditionNode> watched;
    void Event(const configs::ExpeditionNode& data, configs::ExpeditionNodeProgress&, bool& completed) const override {
        completed = watched && data.fileId == watched->fileId && data.owner() == watched->owner();
    }
};

// Awards `gift` when its expedition is removed, whatever its state.
class ClosingGift : public configs::ExpeditionNode, public configs::IExpeditionCloseListener {
public:
    std::vector<configs::ItemStack> gift;
    void ExpeditionClosing(configs::ExpeditionNodeProgress*, bool, korv::Timestamp,
                           configs::CompleteExpeditionResponse*) const override {
        TransactionInfo(&TransactionSource::ExpeditionChest, owner()->itemId, fileId).Award(gift);
    }
};

class ExpeditionModuleWorld : public ScenesWorld {
public:
    ExpeditionModuleWorld() : ScenesWorld(false) {
        static const bool registered = [] {
            configs::NodeEventListeners::RegisterEventType<CountedEvent>();
            configs::NodeEventListeners::RegisterEventType<configs::ExpeditionNode>();
            return true;
        }();
        (void)registered;
    }

    // The real module (the scenes world's accessor of the same name answers its stand-in).
    Expedition& expeditions() { return profile->GetModule<Expedition>(false); }

    // Makes an expedition of the nodes (zero shut-down timer unless the test sets one) and loads it.
    std::shared_ptr<configs::ExpeditionData> Add(std::int32_t id, std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes) {
        auto expedition = MakeExpedition(id, std::move(nodes));
        expedition->shutDownTimer = korv::Duration::Zero;
        expedition->accessibility = configs::ExpeditionAccessibility::AutoStart;
        extraItems.push_back(expedition);
        Load();
        return expedition;
    }

    // The expedition requests, run on the module.
    template <class TRequest>
    auto ExpeditionRequest(const std::shared_ptr<configs::ExpeditionData>& expedition) {
        TRequest request;
        request.expedition = expedition;
        if constexpr (std::is_same_v<TRequest, Expedition::StartExpedition>) {
            Run(request);
        } else if constexpr (std::is_same_v<TRequest, Expedition::CloseOutdatedExpedition>) {
            return Answer<Inventory::RewardsResponse>(request);
        } else {
            return Answer<configs::CompleteExpeditionResponse>(request);
        }
    }
    void Start(const std::shared_ptr<configs::ExpeditionData>& expedition) {
        ExpeditionRequest<Expedition::StartExpedition>(expedition);
    }
    // A node request on the node; answers its response.
    template <class TRequest = Expedition::CompleteNode>
    Inventory::RewardsResponse Node(const std::shared_ptr<configs::ExpeditionNode>& node) {
        TRequest request;
        request.node = node;
        return Answer<Inventory::RewardsResponse>(request);
    }

    // Dispatches a server event to the profile's modules inside a request.
    template <class T>
    void Dispatch(const T& data) {
        InRequest(7, [&] { korv::ModuleBase::DispatchServerEvent(data); });
    }
};

}  // namespace tamrows::modules::testing
