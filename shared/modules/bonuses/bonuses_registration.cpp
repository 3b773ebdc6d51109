#include "shared/modules/bonuses/bonuses_registration.h"

namespace tamrows::modules {

void RegisterBonusTypes(korv::TypeRegistrar& /*registrar*/) {
}

}  // namespace tamrows::modules
