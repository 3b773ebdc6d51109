#include "client/screens/home/common/home_services.h"

#include <utility>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {
HomeServices& Installed() {
    static HomeServices services;
    return services;
}
}  // namespace

HomeServices& HomeServices::Current() { return Installed(); }

std::function<void()> HomeServices::NotInstalled(std::string screen) {
    return [screen = std::move(screen)] { korv::Logger::Current().Log("[MainScreen] " + screen + " is not installed"); };
}

void HomeServices::Reset() { Installed() = HomeServices(); }

}  // namespace tamrows::client
