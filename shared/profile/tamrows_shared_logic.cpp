/*
 * Runs the process-wide side of the game logic: Init brings up the base, then the statistics
 * sender, then the steps installed through SetInitStep. ReportExceptionThreaded and other callers
 * send their events through SendGlobalStat, which needs the sender that Init creates and Dispose
 * drops.
 */
#include "shared/profile/tamrows_shared_logic.h"

#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/request_base.h"
#include "shared/framework/serialization/bson_text.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/profile/authorization_context.h"
#include "shared/profile/stat_event.h"

namespace tamrows {

TamrowsSharedLogic& TamrowsSharedLogic::Instance() {
    // The static pointer keeps the object alive through a Dispose, so a later call registers the
    // same object again.
    static const std::shared_ptr<TamrowsSharedLogic> instance = std::make_shared<TamrowsSharedLogic>();
    // Registered on first use, and again on the next use after a Dispose unregistered it.
    if (!korv::SharedLogicBase::Instance()) korv::SharedLogicBase::Start(instance);
    return *instance;
}

korv::Task<void> TamrowsSharedLogic::Init(std::shared_ptr<korv::IServiceProvider> serviceLocator) {
    co_await korv::SharedLogicBase::Init(serviceLocator);
    // From here initialized() answers true, so the steps below can already send global statistics.
    statistics = std::make_shared<SharedLogicGlobalStatistics>(serviceLocator.get());
    // The leaderboards, then the global data documents: the libraries above install them.
    for (const InitOperation& step : InitSteps()) {
        if (step) co_await step(serviceLocator);
    }
}

std::array<TamrowsSharedLogic::InitOperation, 2>& TamrowsSharedLogic::InitSteps() {
    static std::array<InitOperation, 2> steps;
    return steps;
}

void TamrowsSharedLogic::SetInitStep(InitStep step, InitOperation operation) {
    // The enum value is the array index, Leaderboards 0 and GlobalData 1; at() throws
    // std::out_of_range for a value cast from outside that range.
    InitSteps().at(static_cast<std::size_t>(step)) = std::move(operation);
}

korv::Task<std::shared_ptr<korv::IAuthorizationContext>> TamrowsSharedLogic::GetAuthorizationContext() {
    // The failure travels inside the returned task, so a caller meets it on awaiting, as with the
    // lookup error below.
    if (!globalServiceLocator) {
        return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromException(std::make_exception_ptr(
            korv::SharedLogicException(korv::ErrorType::NotReady, "Shared logic must be initialized first!")));
    }
    try {
        return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromResult(
            std::make_shared<AuthorizationContext>(*globalServiceLocator));
    } catch (...) {
        // A missing mapping service fails the task, not the caller's frame.
        return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromException(std::current_exception());
    }
}

namespace {

// The JSON text of a request body by its run-time type; "" when it cannot be written.
std::string RequestBodyJson(const void* requestBody) {
    if (requestBody == nullptr) return {};
    try {
        // A cast from void* does not adjust the address, so the caller must have passed a pointer
        // that was a RequestBase<void>* when it became void*.
        const auto* request = static_cast<const korv::RequestBase<void>*>(requestBody);
        const korv::ISerializer* serializer = korv::Serialization::GetSerializer(typeid(*request), false);
        if (serializer == nullptr) return {};
        korv::BsonWriter writer;
        // dynamic_cast to const void* yields the start of the most derived object, matching the
        // serializer picked by run-time type; the base's address could differ from it.
        serializer->SerializeUntyped(writer, dynamic_cast<const void*>(request));
        const bson_t* document = writer.Document();
        return document ? korv::BsonToJson(*document, korv::JsonOutputMode::Relaxed) : std::string();
    } catch (const std::exception&) {
        // Swallowed so that an unwritable body costs only the "body" field and the error event
        // still goes out.
        return {};
    }
}

}  // namespace

void TamrowsSharedLogic::ReportExceptionThreaded(const std::exception& exception, const std::string& request,
                                                 const void* requestBody, const std::string& id) {
    korv::Logger::Current().LogException(exception);
    // A cross-cast: the exception may implement the carrier interface beside std::exception; one
    // that does not gets an empty trace.
    const auto* carrier = dynamic_cast<const korv::IStackTraceCarrier*>(&exception);
    StatEvent event("Service", "Error", false, 1);
    event.Field("request", request)
        .Field("message", std::string_view(exception.what()))
        .Field("trace", carrier ? carrier->StackTrace() : std::string())
        .Field("body", RequestBodyJson(requestBody))
        .Field("id", id)
        .Field("version", korv::BuildVersion::fullVersion);
    // Before Init this drops the event, leaving the log entry above as the only record.
    SendGlobalStat(event);
}

korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> TamrowsSharedLogic::GetPlayerAdminContext(
    std::shared_ptr<korv::IPlayerContext>) {
    return korv::Task<std::shared_ptr<korv::IPlayerAdminContext>>::FromResult(nullptr);
}

void TamrowsSharedLogic::Dispose() {
    // The sender was built from a raw pointer to the service provider, so it goes before the base
    // is torn down.
    statistics.reset();
    korv::SharedLogicBase::Dispose();
}

void TamrowsSharedLogic::SendGlobalStat(StatEvent& event) {
    std::shared_ptr<StatEventOld> oldFormat;
    std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> newFormat;
    // Build fills both pointers by reference, and it runs even when no sender exists to take the
    // records.
    event.Build(oldFormat, newFormat);
    if (statistics) statistics->SendGlobalStat(std::move(oldFormat), std::move(newFormat));
}

}  // namespace tamrows
