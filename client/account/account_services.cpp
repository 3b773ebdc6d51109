/*
 * Keeps the process's one AccountServices, built on first use and overwritten in place by Reset.
 */
#include "client/account/account_services.h"

namespace tamrows::client {

AccountServices& AccountServices::Current() {
    static AccountServices services;
    return services;
}

void AccountServices::Reset() {
    Current() = AccountServices{};
}

}  // namespace tamrows::client
