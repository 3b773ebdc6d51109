/*
 * Hands one registrar by reference through a fixed sequence of per-feature registration functions,
 * whose declarations come from the headers included here. A feature area added later needs its
 * header in this list and its call in the function below.
 */
#include "shared/modules/registration.h"

#include "shared/modules/bonuses/bonuses_registration.h"
#include "shared/modules/commerce/commerce_registration.h"
#include "shared/modules/events/events_registration.h"
#include "shared/modules/expeditions/expedition_registration.h"
#include "shared/modules/finish_minigame.h"
#include "shared/modules/home/home_registration.h"
#include "shared/modules/home/orderboard_registration.h"
#include "shared/modules/home/scenes_registration.h"
#include "shared/modules/mail/mail_registration.h"
#include "shared/modules/progression/progression_registration.h"
#include "shared/modules/social/social_registration.h"

namespace tamrows::modules {

// Nothing is caught or returned here, so an exception from one call ends the sequence and leaves
// the features after it unregistered.
void RegisterModuleTypes(korv::TypeRegistrar& registrar) {
    RegisterScenesTypes(registrar);
    RegisterPlayerMapTypes(registrar);
    RegisterProductionTypes(registrar);
    RegisterOrderboardTypes(registrar);
    RegisterHomeTimerTypes(registrar);
    RegisterFinishMinigameTypes(registrar);
    RegisterCommerceTypes(registrar);
    RegisterMailTypes(registrar);
    RegisterExpeditionTypes(registrar);
    RegisterProgressionTypes(registrar);
    RegisterSocialTypes(registrar);
    RegisterEventModuleTypes(registrar);
    RegisterBonusTypes(registrar);
}

}  // namespace tamrows::modules
