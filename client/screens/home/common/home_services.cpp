/*
 * Keeps the process-wide home-screen slots in a function-local static and implements their logging
 * and message-box defaults.
 */
#include "client/screens/home/common/home_services.h"

#include <utility>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "shared/economy/global_keys.h"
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
    // The closure owns the screen name, so it can be stored and called long after this returns.
    return [screen = std::move(screen)] { korv::Logger::Current().Log("[MainScreen] " + screen + " is not installed"); };
}

korv::Task<void> HomeServices::DefaultPowerBought(std::int32_t power) {
    auto box = std::make_shared<MessageBoxPopupParams>(GlobalKeys::PlusValue[static_cast<float>(power)], nullptr);
    const GUIPromise<MessageBoxPopup> shown = MessageBoxPopup::Show(box);
    co_await shown.CloseTask();
}

// Assigns over the same object, so references from Current stay valid while its slots return to
// their defaults.
void HomeServices::Reset() { Installed() = HomeServices(); }

}  // namespace tamrows::client
