#include "client/screens/home/common/home_services.h"

namespace tamrows::client {

namespace {
HomeServices& Installed() {
    static HomeServices services;
    return services;
}
}  // namespace

HomeServices& HomeServices::Current() { return Installed(); }

void HomeServices::Reset() { Installed() = HomeServices(); }

}  // namespace tamrows::client
