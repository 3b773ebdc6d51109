/*
 * Runs the connected session: sets it up, takes in server messages one by one, and decides after a
 * failure whether to reconnect or to end. RequestLoop calls EstablishSession once and then
 * ReceiveNext until an exception brings control back to its recovery code. Answers pass from
 * ReceiveNext to HandleAnswer, which checks locally run requests against the server and holds
 * correcting patches in patchesPending until they can be applied. The list
 * requestsPendingResponse, oldest first, ties the parts together: answers are matched to its
 * front, a reconnection resends it and a final failure fails what is left. A login must have set
 * authProfile before StartRequestLoop.
 */
#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <system_error>
#include <typeinfo>
#include <utility>

#include <fmt/format.h>

#include "client/kernel/await.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/detail/log_failure.h"
#include "client/kernel/detail/main_thread_resume.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/server_push_notification_handler.h"
#include "client/network/websocket/web_socket_exception.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/framework/serialization/serialization.h"

// The receive loop of the connection and the check of locally run requests against the server.
namespace tamrows::client {
namespace {

constexpr std::string_view PushService = "ServerPushNotification";
// Seconds between two "slowResponse" events.
constexpr double SlowResponseCooldownSeconds = 20;

// The error type that decides how the loop recovers from a failure.
korv::ErrorType Classify(const std::exception_ptr& failure) {
    // Rethrowing is the way to learn the type behind an exception_ptr. Disconnected lets the loop
    // try again, while UnknownLocalError ends it.
    try {
        std::rethrow_exception(failure);
    } catch (const korv::SharedLogicException& error) {
        return error.errorType();
    } catch (const korv::OperationCanceledException&) {
        return korv::ErrorType::Disconnected;
    } catch (const std::system_error&) {
        return korv::ErrorType::Disconnected;
    } catch (const quarnel::zeph::WebSocketException& error) {
        // The typeid test accepts the exact class only: an exception of a derived class counts as
        // a local error and brings no reconnection.
        return typeid(error) == typeid(quarnel::zeph::WebSocketException) ? korv::ErrorType::Disconnected
                                                                           : korv::ErrorType::UnknownLocalError;
    } catch (...) {
        return korv::ErrorType::UnknownLocalError;
    }
}

std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const korv::SharedLogicException& error) {
        return std::string(error.what()) + "\n" + error.StackTrace();
    } catch (const std::exception& error) {
        return std::string(error.what()) + "\n";
    } catch (...) {
        return "unknown failure\n";
    }
}

}  // namespace

using detail::LogFailure;

// Does nothing without a login's profile, because the first EstablishSession would otherwise take
// the reconnection path.
void Connection::StartRequestLoop() {
    if (!authProfile) return;
    requestLoop_ = RequestLoop();
}

korv::Task<void> Connection::RequestLoop() {
    const auto self = shared_from_this();
    profile->SetAsGlobal();
    doubleDisconnect = false;
    korv::Logger::Current().Log("Starting request loop");
    for (;;) {
        std::exception_ptr failure;
        try {
            co_await EstablishSession();
            // The inner loop has no exit of its own. A lost transport, an error answer and a
            // handler that throws all leave it as exceptions and meet in the same recovery code.
            for (;;) co_await ReceiveNext();
        } catch (...) {
            failure = std::current_exception();
        }
        korv::Logger::Current().Log("Connection reset: " + Describe(failure));
        // A connection closed on purpose stops here, with no reconnection and no failure reported.
        if (state == State::Closed) co_return;
        // The flag is true only after EstablishSession has run to its end, so a failure during the
        // setup counts as a failed attempt and not as a lost session.
        if (connectedNormal) {
            HandleDisconnect();
        } else {
            ClientTelemetry::SendConnectionAttemptEvent(false);
        }
        co_await CloseTransportLogged();
        while (!active) {
            // A pause gives the next drop its own reconnection attempt.
            doubleDisconnect = false;
            co_await Await::GetAwaiter(0.0f);
        }
        const korv::ErrorType type = Classify(failure);
        // Allows one attempt per drop. The first drop sets the flag and goes round again; if
        // Connect then fails as Disconnected, the flag is still set and the loop ends with the
        // failure. EstablishSession clears it once the reconnection has succeeded.
        if ((type == korv::ErrorType::Disconnected || type == korv::ErrorType::DemandReconnect) && !doubleDisconnect) {
            doubleDisconnect = true;
            korv::Logger::Current().Log("Disconnected, trying to reconnect");
            continue;
        }
        EndWithFailure(failure, type);
        co_return;
    }
}

void Connection::EndWithFailure(const std::exception_ptr& failure, korv::ErrorType type) {
    const bool sessionError = type == korv::ErrorType::ConcurrentConnection || type == korv::ErrorType::AuthDesync;
    if (sessionError) hash.reset();
    LogFailure(failure);
    // Any message lifts the block first, so an error answer leaves its request among those awaiting
    // an answer, which the flush only drops: its caller would wait for ever.
    const auto error = std::make_exception_ptr(korv::SharedLogicException(type));
    // The list is emptied before the callbacks run, so a callback that adds a request cannot
    // disturb the iteration. Requests already completed by their local run are not failed a second
    // time.
    for (const auto& request : std::exchange(requestsPendingResponse, {})) {
        if (!request->IsCompleted() && request != requestBlockingQueue) request->Failure(error);
    }
    FlushRequestQueue(type);
    ConnectionSeams& seams = ConnectionSeams::Current();
    // A session lost around a pause leads to a new initialization instead of a critical error,
    // provided the first one had completed. Other failures go to criticalError.
    if (afterSleepState && sessionError && seams.initializationCompleted && seams.initializationCompleted()) {
        afterSleepState = false;
        if (seams.reInitialize) seams.reInitialize("disconnect");
        return;
    }
    if (seams.criticalError) seams.criticalError(failure);
}

// Has two ways in: a fresh login's profile is loaded as it is, while a reconnection connects, logs
// in again, patches the live profile and resends the unanswered requests. Both then validate
// modules before the queue is released.
korv::Task<void> Connection::EstablishSession() {
    connectedNormal = false;
    if (authProfile) {
        profile->LoadFromServer(authProfile);
    } else {
        prevDataHash = dataHash();
        co_await detail::OnMainThread(transport->Connect());
        // Connecting may change the data hash. A difference raises DataUpdate, which is not among
        // the types the loop reconnects for, so the session ends instead of going on with other
        // data.
        if (dataHash() != prevDataHash) throw korv::SharedLogicException(korv::ErrorType::DataUpdate);
        korv::Logger::Current().Log("Reconnected");
        co_await SendAuthRequest();
        afterSleepState = false;
        if (authProfile) profile->ApplyClientPatch(*authProfile);
        // A copy, because the member list could change while a send is suspended.
        const auto awaiting = requestsPendingResponse;
        for (const auto& request : awaiting) {
            auto message = CreateMessage(*request);
            LogResponse(*message, "Resend request >>> " + request->name(), false, -1);
            // A new message has no post-hash: only the first resent one carries a pre-hash.
            hash = message->PostHash;
            co_await detail::OnMainThread(transport->Send(message));
        }
        korv::Logger::Current().Log("Silent reconnect successfull");
        prevDataHash.reset();
    }
    // Answers' patches update this copy; the login's data may be held by the profile as its source.
    if (syncProfile) syncProfile = std::make_shared<korv::ProfileData>(*syncProfile);
    doubleDisconnect = false;
    // Marks the login as used up: the next call finds no profile here and takes the reconnection
    // path.
    authProfile.reset();
    // A null list and an empty one both skip the request. The exchange has to finish before
    // NextRequest, since it reads the transport itself and would treat a queued request's answer
    // as unexpected.
    if (auto modules = profile->GetModulesThatNeedServerValidation(); modules && !modules->empty()) {
        auto validate = std::make_shared<Status::ValidateModules>();
        validate->validateList = std::move(modules);
        co_await InlineRequestResponse(validate);
    }
    korv::Logger::Current().Log("Request loop activated");
    ClientTelemetry::SendConnectionAttemptEvent(true);
    // Set after the last step that can suspend, so an earlier failure is still counted as a failed
    // attempt.
    connectedNormal = true;
    NextRequest();
}

korv::Task<void> Connection::ReceiveNext() {
    ConnectionProgress();
    const auto message = co_await detail::OnMainThread(transport->Receive(korv::CancellationToken()));
    if (message) receivedResponses = korv::WrapAdd(receivedResponses, 1);
    while (!active) co_await Await::GetAwaiter(0.0f);
    // Comes after the wait for the end of a pause, so a message that arrived meanwhile moves the
    // clock only when the connection is active again. A null message is a ping and carries no
    // time.
    if (message) SyncWithServerTime(korv::Timestamp(message->GameSessionTime), false);
    afterSleepState = false;
    if (!message) {
        korv::Logger::Current().Log("Recieved ping request");
        co_return;
    }
    // Holds its own reference, because HandleAnswer erases the front entry and goes on using the
    // request.
    const auto oldest = requestsPendingResponse.empty() ? nullptr : requestsPendingResponse.front();
    // Whatever the message is, even an error, it lifts the block when the blocking request is the
    // oldest one waiting.
    if (oldest && requestBlockingQueue &&
        requestBlockingQueue->clientInfo->clientRequestId == oldest->clientInfo->clientRequestId) {
        requestBlockingQueue.reset();
    }
    // Only the oldest request can be answered. With 7 and 8 waiting, a plain message with id 8 is
    // logged as unexpected and 7 stays in front.
    if (oldest && message->Id == oldest->clientInfo->clientRequestId && !message->Error) {
        HandleAnswer(oldest, *message);
    } else if (message->Error) {
        LogResponse(*message, "Error response <<<", false, -1);
        // Thrown and not handed to the request: RequestLoop decides by the error's type whether to
        // reconnect or to fail the waiting requests.
        throw korv::SharedLogicException(*message->Error, message->Id);
    } else if (message->Route && message->Route->Service == PushService) {
        ServerPushNotificationHandler::HandleMessage(message->Route->Module, message->Data, message->Route->Method);
    } else {
        LogResponse(*message, "UNEXPECTED MESSAGE RECEIVED rid = " + std::to_string(message->Id), true, -1);
    }
}

void Connection::HandleAnswer(const std::shared_ptr<korv::RequestBase<void>>& request, const korv::SharedMessage& answer) {
    requestsPendingResponse.erase(requestsPendingResponse.begin());
    lastResponseDelay = Engine::Clock().sinceStartup() - request->clientInfo->sentTime;
    if (lastResponseDelay > configs::TelemetryConfig::Instance().slowResponse_TimeoutSeconds) {
        TelemetryEvent builder;
        if (ClientTelemetry::TrySendEventWithCooldown("slowResponse", SlowResponseCooldownSeconds, builder)) {
            builder.P("time", lastResponseDelay).P("req", request->name()).Send();
        }
    }
    if (request->clientInfo->executedOffline && request->clientInfo->offlineResponse) {
        // Completed by its local run: a confirmed result changes nothing, a differing one is
        // corrected by the server's patch once no locally run request awaits its answer.
        if (ValidateOfflineRequest(*request, answer)) {
            korv::Logger::Current().Log(fmt::format("Confirmation response {0}", answer.Id));
            // A confirmed patch is kept only behind a differing one, so the server's order holds.
            // If 5 is confirmed, 6 differs and 7 is confirmed, the patches of 6 and 7 are applied
            // in that order and that of 5 is not needed.
            if (!patchesPending.empty() && answer.ProfileData) patchesPending.push_back(answer.ProfileData);
        } else {
            korv::Logger::Current().Log(fmt::format("Confirmation response {0} DESYNC", answer.Id));
            if (answer.ProfileData) patchesPending.push_back(answer.ProfileData);
        }
    } else {
        ApplyBlockingAnswer(*request, answer, lastResponseDelay);
    }
    // Follows the validation, which compares the patches against the server state as it was before
    // this answer.
    if (syncProfile && answer.ProfileData) {
        for (const auto& [name, bytes] : answer.ProfileData->Data) syncProfile->Set(name, bytes);
    }
    // One waiting request is no obstacle if it was not run locally, since the profile then holds
    // no unconfirmed result that a patch could overwrite.
    if (requestsPendingResponse.empty() ||
        (requestsPendingResponse.size() == 1 && !requestsPendingResponse.front()->clientInfo->executedOffline)) {
        ApplyPendingPatches();
    }
    NextRequest();
}

void Connection::ApplyPendingPatches() {
    // Emptied first: a patch that cannot be applied ends the receive phase and is not tried again.
    const auto pending = std::exchange(patchesPending, {});
    for (const auto& patch : pending) profile->ApplyClientPatch(*patch);
}

// Compares the bodies first and the profile patches only if the bodies are equal. A mismatch in
// either is logged, sent as a desync event and returned as false; the caller then queues the
// server's patch.
bool Connection::ValidateOfflineRequest(const korv::RequestBase<void>& request, const korv::SharedMessage& answer) {
    const auto& local = request.clientInfo->offlineResponse;
    const std::optional<korv::Bytes> noBody;
    const std::optional<korv::Bytes>& localBody = local ? local->Data : noBody;
    std::string report;
    std::string separator;
    // A missing local response counts as one without a body, and two absent bodies compare equal.
    if (localBody == answer.Data) {
        static const std::array<std::string, 1> ignored{"SDebug"};
        const korv::ProfileData none;
        const korv::ProfileData& localPatch = local && local->ProfileData ? *local->ProfileData : none;
        const korv::ProfileData& remotePatch = answer.ProfileData ? *answer.ProfileData : none;
        // A missing patch on either side is compared as an empty one. No returned difference means
        // that the local run is confirmed.
        auto difference = korv::ProfileDataUtilities::CompareDiff(localPatch, remotePatch, syncProfile.get(), "local",
                                                                  "remote", ignored);
        if (!difference) return true;
        report = std::move(*difference);
        separator = " (patch only)\n\n";
    } else {
        report = "Client response:\n" + korv::Serialization::ToDebugString(localBody ? &*localBody : nullptr) +
                 "\n\nServer response:\n" + korv::Serialization::ToDebugString(answer.Data ? &*answer.Data : nullptr);
        separator = "\n\n";
    }
    korv::Logger::Current().LogWarning("Possible desync while async executing " + request.name() + separator + report);
    ClientTelemetry::SendDesyncEvent(request, "data", report);
    return false;
}

}  // namespace tamrows::client
