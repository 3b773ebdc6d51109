#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the commerce modules (Payments, Offers, Gacha, Advertisement), their requests and responses, the event
// types the offers observe, and installs the payments' login step: the subscription state before
// the session's checks goes into the answer, then the session-start checks run. Start-up thread,
// once.
void RegisterCommerceTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
