#pragma once

#include <string_view>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The home's research station: the player pays for one research of the station's list, waits its
// duration (or pays to finish early) and collects its result. One research runs at a time. A
// profile module: changed only inside its requests and its validation, on the profile's thread.
class ResearchStation : public korv::Module<ResearchStation> {
public:
    static constexpr std::string_view kModuleName = "ResearchStation";

    // The result of the research started last; kept after it was collected.
    configs::ItemStack item = configs::ItemStack::None;
    // When the running research is done; null while none is recorded.
    korv::Timestamp endTime;

    // A result whose config is gone is dropped with its research.
    void Validate() override;

    // Starts a research of the station's list, paying its cost. A result still uncollected from a
    // research that is done is awarded first, so starting again never loses it.
    class Start : public Request<Inventory::RewardsResponse> {
    public:
        configs::ResearchStationData::ResearchItem item;
        void Process(ResearchStation& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Start, (Request<Inventory::RewardsResponse>), (item), (), ())
    };
    // Collects the recorded research's result. With time left, `cash` pays the speed-up as the
    // global speed-up rule takes it (the price of the time left, or -1 for the speed-up item);
    // 0 then fails.
    class Finish : public Request<Inventory::RewardsResponse> {
    public:
        std::int32_t cash = 0;
        void Process(ResearchStation& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Finish, (Request<Inventory::RewardsResponse>), (cash), (), ())
    };

    BOOST_DESCRIBE_CLASS(ResearchStation, (), (item, endTime), (), ())
};

}  // namespace tamrows::modules

#define TAMROWS_RESEARCH_TRAITS(Type) KORV_PUBLIC_SET_SERIALIZATION(Type)
TAMROWS_RESEARCH_TRAITS(tamrows::modules::ResearchStation)
TAMROWS_RESEARCH_TRAITS(tamrows::modules::ResearchStation::Start)
TAMROWS_RESEARCH_TRAITS(tamrows::modules::ResearchStation::Finish)
// The research a client sends to Start.
TAMROWS_RESEARCH_TRAITS(tamrows::configs::ResearchStationData::ResearchItem)
#undef TAMROWS_RESEARCH_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::ResearchStation)
KORV_EXTERN_SERIALIZER(tamrows::modules::ResearchStation::Finish)
KORV_EXTERN_SERIALIZER(tamrows::modules::ResearchStation::Start)
