/*
 * Makes the expedition module known to the runtime: one start-up function registers the module,
 * its stored records, its response and its requests by name, then installs the object that answers
 * which energy types are in use. That object keeps no state and looks up the current profile's
 * module at every question, so it can be installed before a profile is loaded. The lines at the
 * end of the file instantiate the serializers that the module's header declares extern, one for
 * each declaration there.
 */
#include "shared/modules/expeditions/expedition_registration.h"

#include <memory>

#include "shared/configs/catalog/core/energy_stacks.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/detail/request_registration.h"

namespace tamrows::modules {

namespace {

// Fixes the module type for the shared registration helper, so a call below names only the request
// type and its two texts.
template <class TRequest>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    detail::RegisterRequest<Expedition, TRequest>(registrar, name, fullName);
}

// Energy of a type other than Normal is useful while a running expedition of the current player
// uses it; never without a current profile or without the module.
class ExpeditionEnergyUse final : public configs::IExpeditionEnergyUse {
public:
    bool IsEnergyTypeUseful(configs::EnergyType type) const override {
        korv::Profile* profile = korv::Profile::current();
        // The module's existence is tested before GetModule, and both tests end in false, so a
        // caller outside a profile gets an answer and no failure.
        if (!profile || !korv::ModuleBase::ModuleExists(Expedition::StaticName())) return false;
        // The pointer form of dynamic_cast gives null for a module of another type, which the next
        // line turns into false.
        const auto* module = dynamic_cast<const Expedition*>(&profile->GetModule(Expedition::StaticName(), true));
        return module && module->IsEnergyTypeUseful(type);
    }
};

}  // namespace

void RegisterExpeditionTypes(korv::TypeRegistrar& registrar) {
    // Modules are read and written by run-time type when the profile loads and saves them.
    registrar.Type<Expedition>("Expedition", "tamrows::modules::Expedition");
    korv::Serialization::RegisterType<Expedition>();
    korv::Serialization::RegisterType<configs::ExpeditionProgress>();
    korv::Serialization::RegisterType<configs::ExpeditionNodeProgress>();
    // The response is defined in configs and only aliased in the module, yet it is registered
    // under the module's nested name, as the requests are.
    registrar.Type<configs::CompleteExpeditionResponse>("CompleteExpeditionResponse",
                                                       "tamrows::modules::Expedition::CompleteExpeditionResponse")
        .NestedIn<Expedition>();
    korv::Serialization::RegisterType<configs::CompleteExpeditionResponse>();
    RegisterRequest<Expedition::StartExpedition>(registrar, "StartExpedition", "tamrows::modules::Expedition::StartExpedition");
    RegisterRequest<Expedition::CompleteExpedition>(registrar, "CompleteExpedition",
                                                    "tamrows::modules::Expedition::CompleteExpedition");
    RegisterRequest<Expedition::CloseExpedition>(registrar, "CloseExpedition", "tamrows::modules::Expedition::CloseExpedition");
    RegisterRequest<Expedition::CloseOutdatedExpedition>(registrar, "CloseOutdatedExpedition",
                                                         "tamrows::modules::Expedition::CloseOutdatedExpedition");
    // Only the concrete node requests are registered; ExpeditionNodeRequest is abstract and
    // supplies their shared Process.
    RegisterRequest<Expedition::StartNode>(registrar, "StartNode", "tamrows::modules::Expedition::StartNode");
    RegisterRequest<Expedition::InteractWithNode>(registrar, "InteractWithNode", "tamrows::modules::Expedition::InteractWithNode");
    RegisterRequest<Expedition::CompleteNode>(registrar, "CompleteNode", "tamrows::modules::Expedition::CompleteNode");
    configs::IExpeditionEnergyUse::Install(std::make_shared<ExpeditionEnergyUse>());
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::CompletedExpeditions)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition::CloseExpedition)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition::CloseOutdatedExpedition)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition::CompleteExpedition)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition::CompleteNode)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition::InteractWithNode)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition::StartExpedition)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Expedition::StartNode)
KORV_SERIALIZER_INSTANCE(tamrows::modules::RunningExpeditions)
