/*
 * Dispatches server pushes by name: HandleMessage finds the handler type in a static registry,
 * builds a handler from the body or afresh, and runs the named operation on it. The operations
 * that do work call functions held in ServerPushSeams, looked up at the time of the push, so an
 * empty seam makes them do nothing. Failures end in the log rather than reaching the caller.
 */
#include "client/kernel/server_push_notification_handler.h"

#include <exception>

#include "client/kernel/frame_schedule.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

void RegisterKernelHandlers() {
    using Admin = AdminOfferPushNotificationHandler;
    using Global = UpdateGlobalDataPushNotificationHandler;
    using Mail = UpdateMailPushNotificationHandler;
    ServerPushNotificationHandler::Register<Admin>("AdminOfferPushNotificationHandler", {{"UpdateOffers", &Admin::UpdateOffers}});
    ServerPushNotificationHandler::Register<Global>("UpdateGlobalDataPushNotificationHandler",
                                                    {{"UpdateAdminOffersData", &Global::UpdateAdminOffersData},
                                                     {"UpdateCompensationData", &Global::UpdateCompensationData},
                                                     {"UpdateNewsData", &Global::UpdateNewsData},
                                                     {"UpdatePromoCodesData", &Global::UpdatePromoCodesData},
                                                     {"UpdateMetaData", &Global::UpdateMetaData}});
    ServerPushNotificationHandler::Register<Mail>("UpdateMailPushNotificationHandler", {{"UpdateMail", &Mail::UpdateMail}});
}

void RefreshAdminOffers() {
    if (const auto& refresh = ServerPushSeams::Current().updateAdminOffers) refresh();
}

// Nobody awaits it: a failure is logged here.
korv::Task<void> RefreshMailDetached(std::function<korv::Task<void>()> refresh) {
    // The callable is a by-value parameter, so it lives in the coroutine frame while its task is
    // awaited, even after UpdateMail has returned.
    try {
        co_await refresh();
    } catch (...) {
        FrameSchedule::LogCurrentException();
    }
}

}  // namespace

ServerPushSeams& ServerPushSeams::Current() {
    static ServerPushSeams seams;
    return seams;
}

// Gives Register the map without going through notificationTypes, whose static initialiser itself
// calls Register; using notificationTypes there would re-enter that initialisation.
std::map<std::string, ServerPushNotificationHandler::HandlerType, std::less<>>& ServerPushNotificationHandler::MutableTypes() {
    static std::map<std::string, HandlerType, std::less<>> types;
    return types;
}

const std::map<std::string, ServerPushNotificationHandler::HandlerType, std::less<>>& ServerPushNotificationHandler::notificationTypes() {
    // The static's initialiser runs once, on the first lookup. Registration assigns by name, so an
    // entry added earlier under one of the kernel's three names is replaced then, while one added
    // later replaces the kernel's.
    static const bool registered = [] {
        RegisterKernelHandlers();
        return true;
    }();
    (void)registered;
    return MutableTypes();
}

void ServerPushNotificationHandler::HandleMessage(const std::optional<std::string>& notificationTypeName,
                                                  const std::optional<std::vector<std::uint8_t>>& data,
                                                  const std::optional<std::string>& methodName) noexcept {
    try {
        const std::string typeName = notificationTypeName.value_or("");
        const std::string method = methodName.value_or("");
        korv::Logger::Current().Log("Got server push: " + typeName + "." + method);
        const auto& types = notificationTypes();
        const auto type = types.find(typeName);
        if (type == types.end()) return;
        // The operation is checked only after the handler is built, so an unreadable body is
        // logged as an error even when the method name is unknown.
        const auto operation = type->second.operations.find(method);
        // Handlers carry no data, so an empty body and no body mean the same.
        const auto handler = data && !data->empty() ? type->second.read(*data) : type->second.create();
        if (operation != type->second.operations.end()) operation->second(*handler);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("Problem with handle push message!") + error.what());
    } catch (...) {
        korv::Logger::Current().LogError("Problem with handle push message!");
    }
}

void AdminOfferPushNotificationHandler::UpdateOffers() { RefreshAdminOffers(); }

void UpdateGlobalDataPushNotificationHandler::UpdateAdminOffersData() { RefreshAdminOffers(); }

void UpdateMailPushNotificationHandler::UpdateMail() {
    // Copies the seam's function before moving it, so the installed one stays usable for the next
    // push.
    if (auto refresh = ServerPushSeams::Current().refreshMail) (void)RefreshMailDetached(std::move(refresh));
}

}  // namespace tamrows::client
