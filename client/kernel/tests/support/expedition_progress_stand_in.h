#pragma once

#include <set>

#include <boost/describe/class.hpp>

#include "client/kernel/game_callbacks.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/runtime/module.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client::testing {

// A stand-in for the expedition progress module ("Expedition"): the nodes the test marks
// completed. Register it (ModuleBase::Register, Serialization::RegisterType) and add it to the
// loaded profile; ClearEvents at the end.
class ExpeditionProgressStandIn : public korv::Module<ExpeditionProgressStandIn>, public IExpeditionProgressFacts {
public:
    static constexpr const char* kModuleName = "Expedition";
    bool IsNodeCompleted(const configs::ExpeditionNode& node) const override { return completed.count(&node) > 0; }
    std::set<const configs::ExpeditionNode*> completed;
    BOOST_DESCRIBE_CLASS(ExpeditionProgressStandIn, (), (), (), ())
};

}  // namespace tamrows::client::testing

template <>
struct korv::SerializationTraits<tamrows::client::testing::ExpeditionProgressStandIn> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
