#pragma once

#include "shared/runtime/reflection_initialization.h"

// The registration of the commerce modules, one source per family (the payments and the lucky
// draw in commerce_registration.cpp, which calls the others in order).
namespace tamrows::modules::detail {

// The offers and the module events their kinds observe (register_offers.cpp).
void RegisterOffers(korv::TypeRegistrar& registrar);
// The advertisement placements (register_advertisement.cpp).
void RegisterAdvertisement(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules::detail
