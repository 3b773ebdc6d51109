#pragma once

// The world of the expedition rules' tests: a current profile with the Expedition stand-in and the
// A/B tests module, a clock the test sets, and test node kinds with plain fields for what real
// kinds read from player state.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/configs/catalog/tests/support/current_test_profile.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/profile/ab_tests.h"

namespace tamrows::configs::testing {

// A module event of the tests.
struct CountedEvent {
    std::int32_t amount = 1;
};

// Counts CountedEvent by its amount; the initial count is a plain field.
class TestCounter : public ENodeEventCounter<CountedEvent> {
public:
    std::int32_t initialCount = 0;
    void Filter(const CountedEvent& data, std::int32_t& increment) const override { increment = data.amount; }
    std::int32_t GetInitialCount() const override { return initialCount; }
};

// A condition whose progress is a plain field.
class TestCondition : public ENodeCondition {
public:
    std::int32_t progress = 0;
    std::int32_t total() const override { return 3; }
    std::int32_t GetProgress(const ExpeditionNodeProgress*) const override { return progress; }
    using ExpeditionNode::GetProgress;
};

// A producer whose production is its record's p (0 without one).
class TestProducer : public ENodeAbstractProduction {
public:
    std::int32_t GetProgress(const ExpeditionNodeProgress* record) const override { return record ? record->p : 0; }
    using ExpeditionNode::GetProgress;
    void Complete(ExpeditionNodeProgress&, const CompleteNode&, bool&) const override {}
};

// A consumer that still needs a fixed number of every expedition item.
class TestConsumer : public ExpeditionNode, public IExpeditionItemConsumer {
public:
    std::int32_t need = 0;
    std::int32_t GetRemainingCount(const ItemStack&) const override { return need; }
    void Complete(ExpeditionNodeProgress&, const CompleteNode&, bool&) const override {}
};

// Makes a node of kind T with the file id and object name.
template <class T>
std::shared_ptr<T> MakeNode(std::int32_t fileId, std::string name = "node") {
    return MakeComponent<T>(fileId, std::move(name));
}

// An expedition over the nodes, owned and indexed (Init run).
inline std::shared_ptr<ExpeditionData> MakeExpedition(std::int32_t id,
                                                      std::vector<std::shared_ptr<ExpeditionNode>> nodes) {
    auto expedition = MakeItem<ExpeditionData>(id, "expedition");
    expedition->elements = std::move(nodes);
    expedition->Init();
    return expedition;
}

// Sets the expedition item's producer sources, a private field the config loader fills, and runs
// the node's initialisation.
inline void SetItemSources(ENodeExpeditionItem& node, const std::vector<std::shared_ptr<ExpeditionNode>>& sources) {
    using namespace boost::describe;
    using Sources = std::vector<std::shared_ptr<ExpeditionNode>>;
    boost::mp11::mp_for_each<describe_members<ENodeExpeditionItem, mod_private>>([&](auto member) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(node.*member.pointer)>, Sources>) {
            if (std::string_view(member.name) == "sources") node.*member.pointer = sources;
        }
    });
    node.Init();
}

// A current profile holding the stand-in and the A/B tests module; its time is set by the test.
class ExpeditionWorld final : public CurrentTestProfile {
public:
    ExpeditionWorld() : CurrentTestProfile("expedition-world") {
        static const bool registered = [] {
            korv::ModuleBase::Register<ExpeditionStandIn>();
            NodeEventListeners::RegisterEventType<CountedEvent>();
            return true;
        }();
        (void)registered;
    }

    korv::ModuleBase& GetModule(std::type_index type, bool) override {
        if (ExpeditionStandIn::StandsFor(type)) return expeditions;
        if (type == std::type_index(typeid(ABTests))) return abTests;
        throw korv::KeyNotFoundException("The test profile holds no such module");
    }
    using CurrentTestProfile::GetModule;

    ExpeditionStandIn expeditions;
    ABTests abTests;
};

}  // namespace tamrows::configs::testing
