#include "client/features/commerce/payments/commerce_services.h"

namespace tamrows::client {

CommerceServices& CommerceServices::Current() {
    static CommerceServices services;
    return services;
}

void CommerceServices::Reset() { Current() = CommerceServices(); }

}  // namespace tamrows::client
