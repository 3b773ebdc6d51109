#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/home/home_registration.h"
#include "shared/modules/home/research_station.h"

namespace tamrows::modules {

void RegisterHomeTimerTypes(korv::TypeRegistrar& registrar) {
    // Modules are read and written by run-time type when the profile loads and saves them.
    registrar.Type<ResearchStation>("ResearchStation", "tamrows::modules::ResearchStation");
    korv::Serialization::RegisterType<ResearchStation>();
    detail::RegisterRequest<ResearchStation, ResearchStation::Start>(registrar, "Start",
                                                                     "tamrows::modules::ResearchStation::Start");
    detail::RegisterRequest<ResearchStation, ResearchStation::Finish>(registrar, "Finish",
                                                                      "tamrows::modules::ResearchStation::Finish");
}

}  // namespace tamrows::modules
