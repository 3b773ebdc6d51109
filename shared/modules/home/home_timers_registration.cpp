/*
 * Makes the research station, trader and plane modules known to the type registrar and the
 * serialization, so that profiles and requests can refer to them at run time. Each module goes
 * through the same sequence: its type name, its serializer together with those of its records,
 * then its requests. The macros at the end create the serializer instances that the headers only
 * declare.
 */
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/home_registration.h"
#include "shared/modules/home/plane.h"
#include "shared/modules/home/research_station.h"
#include "shared/modules/home/trader.h"

namespace tamrows::modules {

// The names are written by hand beside the C++ types, so renaming a class means changing its
// strings here as well. A new request needs its own RegisterRequest call, and a serializer
// instance at the end if its header declares one extern.
void RegisterHomeTimerTypes(korv::TypeRegistrar& registrar) {
    // Modules are read and written by run-time type when the profile loads and saves them.
    registrar.Type<ResearchStation>("ResearchStation", "tamrows::modules::ResearchStation");
    korv::Serialization::RegisterType<ResearchStation>();
    // The module is a template argument because short request names repeat: Plane has a Start too,
    // and only the full name tells the two apart.
    detail::RegisterRequest<ResearchStation, ResearchStation::Start>(registrar, "Start",
                                                                     "tamrows::modules::ResearchStation::Start");
    detail::RegisterRequest<ResearchStation, ResearchStation::Finish>(registrar, "Finish",
                                                                      "tamrows::modules::ResearchStation::Finish");

    registrar.Type<Trader>("Trader", "tamrows::modules::Trader");
    korv::Serialization::RegisterType<Trader>();
    // Orders and rewards are records, not modules: they are registered for serialization but get
    // no registrar name and no requests of their own.
    korv::Serialization::RegisterType<TraderOrder>();
    korv::Serialization::RegisterType<TraderReward>();
    detail::RegisterRequest<Trader, Trader::GenerateTrader>(registrar, "GenerateTrader", "tamrows::modules::Trader::GenerateTrader");
    detail::RegisterRequest<Trader, Trader::CompleteOrder>(registrar, "CompleteOrder", "tamrows::modules::Trader::CompleteOrder");
    detail::RegisterRequest<Trader, Trader::CancelOrder>(registrar, "CancelOrder", "tamrows::modules::Trader::CancelOrder");
    detail::RegisterRequest<Trader, Trader::SpeedupTrader>(registrar, "SpeedupTrader", "tamrows::modules::Trader::SpeedupTrader");

    // Same sequence as for the two modules above.
    registrar.Type<Plane>("Plane", "tamrows::modules::Plane");
    korv::Serialization::RegisterType<Plane>();
    // The slot record is registered for serialization only, like the trader's records.
    korv::Serialization::RegisterType<PlaneSlot>();
    detail::RegisterRequest<Plane, Plane::Start>(registrar, "Start", "tamrows::modules::Plane::Start");
    detail::RegisterRequest<Plane, Plane::Update>(registrar, "Update", "tamrows::modules::Plane::Update");
    // Shares its short name with the trader's request; the module argument and the full name keep
    // them apart.
    detail::RegisterRequest<Plane, Plane::CompleteOrder>(registrar, "CompleteOrder", "tamrows::modules::Plane::CompleteOrder");
    detail::RegisterRequest<Plane, Plane::Send>(registrar, "Send", "tamrows::modules::Plane::Send");
    detail::RegisterRequest<Plane, Plane::CollectReward>(registrar, "CollectReward", "tamrows::modules::Plane::CollectReward");
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::Plane)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Plane::CollectReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Plane::CompleteOrder)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Plane::Send)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Plane::Start)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Plane::Update)
KORV_SERIALIZER_INSTANCE(tamrows::modules::PlaneSlot)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ResearchStation)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ResearchStation::Finish)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ResearchStation::Start)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Trader)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Trader::CancelOrder)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Trader::CompleteOrder)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Trader::GenerateTrader)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Trader::SpeedupTrader)
