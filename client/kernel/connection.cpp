#include "client/kernel/connection.h"

#include <algorithm>
#include <system_error>
#include <typeinfo>
#include <utility>

#include <fmt/format.h>

#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/detail/log_failure.h"
#include "client/kernel/detail/main_thread_resume.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/speculative_requests.h"
#include "client/network/websocket/web_socket_exception.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/flow_context_restorer.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/profile.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/written_document.h"

namespace tamrows::client {
namespace {

std::shared_ptr<Connection>& InstanceSlot() {
    static std::shared_ptr<Connection> instance;
    return instance;
}

// The four failures the send routine leaves to the receive loop's recovery.
bool IsConnectionFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const korv::OperationCanceledException&) {
        return true;
    } catch (const std::system_error&) {
        return true;
    } catch (const korv::SharedLogicException&) {
        return true;
    } catch (const quarnel::zeph::WebSocketException& error) {
        return typeid(error) == typeid(quarnel::zeph::WebSocketException);
    } catch (...) {
        return false;
    }
}

}  // namespace

using detail::LogFailure;

Connection::Connection(std::shared_ptr<quarnel::zeph::ITransportBase> transport)
    : transport(std::move(transport)),
      profile(std::make_shared<korv::ClientProfile>()),
      connectionIssuesTimer(Action::Of<&Connection::ConnectionIssuesTimeout>(this)) {}

Connection::~Connection() {
    // Also a timeout already taken into the running step.
    if (auto* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

std::shared_ptr<Connection> Connection::Instance() { return InstanceSlot(); }

void Connection::ResetInstance() {
    const std::shared_ptr<Connection> live = std::move(InstanceSlot());
    InstanceSlot().reset();
    if (!live) return;
    if (korv::IRequestSender::Current() == live) korv::IRequestSender::SetCurrent(nullptr);
    if (live->requestLoop_.IsValid()) live->requestLoop_.DestroyIfSuspended();
}

korv::Task<std::shared_ptr<Connection>> Connection::Start(std::shared_ptr<quarnel::zeph::ITransportBase> transport) {
    if (auto previous = InstanceSlot()) {
        co_await previous->Close();
        ResetInstance();
    }
    auto connection = std::make_shared<Connection>(std::move(transport));
    InstanceSlot() = connection;
    korv::IRequestSender::SetCurrent(connection);
    // Every answer's patch goes to the current client profile: it must be this connection's.
    connection->profile->SetAsGlobal();
    korv::Logger::Current().Log("Starting new connection");
    co_await detail::OnMainThread(connection->transport->Connect());
    const auto country = connection->transport->geoCountry();
    connection->geoCountry = Status::ParseCountry(country);
    korv::Logger::Current().Log("Connected, geoCountry = " + country.value_or(""));
    co_return connection;
}

void Connection::Call(std::shared_ptr<korv::RequestBase<void>> request) {
    if (!requestBlockingQueue && requestsQueue.empty() && connected() && connectedNormal) {
        (void)SendRequest(std::move(request));
        return;
    }
    korv::Logger::Current().Log("Request queued >>> " + RequestNames::Of(*request).Text());
    requestsQueue.push_back(std::move(request));
}

void Connection::NextRequest() {
    if (!requestsQueue.empty()) {
        if (requestBlockingQueue) return;
        auto request = std::move(requestsQueue.front());
        requestsQueue.pop_front();
        (void)SendRequest(std::move(request));
        return;
    }
    if (!requestBlockingQueue && allRequests) {
        const auto waiter = std::move(allRequests);
        allRequests.reset();
        waiter->SetResult(true);
    }
}

korv::Task<bool> Connection::WaitForAllRequests() {
    if (requestsQueue.empty() && !requestBlockingQueue) return korv::Task<bool>::FromResult(true);
    if (!allRequests) allRequests = std::make_shared<korv::TaskCompletionSource<bool>>();
    return allRequests->GetTask();
}

const std::shared_ptr<korv::MessageRoute>& Connection::RouteOf(const korv::RequestBase<void>& request) {
    auto package = transport ? transport->slPackageId() : std::nullopt;
    // Requests mostly come in runs of one class: the last class's slot spares the map lookup.
    // Map nodes never move and are never erased, so the slot stays valid.
    const std::type_info* type = &typeid(request);
    if (type != lastRouteType_) {
        lastRouteSlot_ = &routes_[type];
        lastRouteType_ = type;
    }
    auto& route = *lastRouteSlot_;
    if (!route || route->VersionId != package) {
        route = std::make_shared<korv::MessageRoute>(std::move(package), request.service(), request.module(),
                                                     request.name());
    }
    return route;
}

std::shared_ptr<korv::SharedMessage> Connection::CreateMessage(korv::RequestBase<void>& request) {
    return CreateMessage(request, RouteOf(request));
}

std::shared_ptr<korv::SharedMessage> Connection::CreateMessage(korv::RequestBase<void>& request,
                                                              const std::shared_ptr<korv::MessageRoute>& route) {
    lastRequestId = korv::WrapAdd(lastRequestId, 1);
    request.clientInfo->clientRequestId = lastRequestId;
    request.clientInfo->sentTime = Engine::Clock().sinceStartup();
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = lastRequestId;
    message->GameSessionTime = korv::GameTime::time().value;
    message->Route = route;
    message->PreHash = hash;
    message->Data = korv::Serialization::Serialize(request);
    return message;
}

std::shared_ptr<korv::SharedMessage> Connection::ExecuteRequestOffline(const std::shared_ptr<korv::RequestBase<void>>& request,
                                                                       const std::shared_ptr<korv::SharedMessage>& message) {
    return ExecuteRequestOffline(request, message, *RouteOf(*request), LogsResponse(*message, false));
}

std::shared_ptr<korv::SharedMessage> Connection::ExecuteRequestOffline(const std::shared_ptr<korv::RequestBase<void>>& request,
                                                                       const std::shared_ptr<korv::SharedMessage>& message,
                                                                       const korv::MessageRoute& route, bool logs) {
    auto answer = std::make_shared<korv::SharedMessage>();
    answer->Id = message->Id;
    answer->GameSessionTime = message->GameSessionTime;
    try {
        profile->BeginCaptureForClientChanges();
        request->clientInfo->executedOffline = true;
        // The answer's PreHash is the message's. Right after CreateMessage the connection's hash
        // still holds that same text, so it is moved over instead of copied (a heap string each).
        auto nextHash = korv::ObjectId::GenerateNewId().ToString();
        if (hash == message->PreHash) {
            answer->PreHash = std::move(hash);
        } else {
            answer->PreHash = message->PreHash;
        }
        hash = std::move(nextHash);
        message->PostHash = hash;
        request->PerformOffline(message, *answer, message->GameSessionTime);
        if (const auto& hook = ConnectionSeams::Current().afterLocalRun) hook(*request);
        answer->ProfileData = profile->EndCaptureForClientChanges();
        answer->PostHash = message->PostHash;
        request->clientInfo->offlineResponse = answer;
        if (logs) {
            LogResponse(*answer, "Offline response <<< " + route.Module.value_or("") + "." + route.Method.value_or(""),
                        false, -1);
        }
        return answer;
    } catch (...) {
        request->Failure(std::current_exception());
        return nullptr;
    }
}

void Connection::SendRequest(std::shared_ptr<korv::RequestBase<void>> request) {
    const auto self = shared_from_this();
    // The local run installs its request scope in the running flow. Like a task of its own, the
    // send keeps that to itself: the caller's flow gets its context back when the send returns.
    const korv::FlowContextRestorer callerFlow;
    std::shared_ptr<korv::SharedMessage> localAnswer;
    std::exception_ptr failure;
    korv::Task<void> send;
    try {
        auto message = CreateMessage(*request, RouteOf(*request));
        // The message keeps its route alive for the whole send.
        const korv::MessageRoute& route = *message->Route;
        // A request's message and its local answer carry no error, so both log at one level.
        const bool logs = LogsResponse(*message, false);
        if (logs) {
            LogResponse(*message,
                        fmt::format("Request {0} >>> {1}.{2}", request->clientInfo->clientRequestId,
                                    route.Module.value_or(""), route.Method.value_or("")),
                        false, -1);
        }
        sentRequests = korv::WrapAdd(sentRequests, 1);
        if (SpeculativeRequests::IsAllowed(*request)) localAnswer = ExecuteRequestOffline(request, message, route, logs);
        requestsPendingResponse.push_back(request);
        if (!localAnswer) {
            // Not speculative, or its local run failed (and already failed the request): the
            // request blocks until the receive loop handles its answer.
            requestBlockingQueue = request;
            if (connectionIssuesState == ConnectionIssuesState::Clear) ScheduleConnectionIssuesTimer();
        }
        send = transport->Send(std::move(message));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && !send.IsCompleted()) {
        // The send completes later, on some other thread: the rest continues on the main thread.
        (void)FinishSend(std::move(request), std::move(localAnswer), std::move(send));
        return;
    }
    // A send that is already done (the in-process pair, a transport that queues) goes on at once,
    // as awaiting it would.
    if (!failure) {
        try {
            send.GetResult();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    AfterSend(request, localAnswer.get(), failure);
}

korv::Task<void> Connection::FinishSend(std::shared_ptr<korv::RequestBase<void>> request,
                                        std::shared_ptr<korv::SharedMessage> localAnswer, korv::Task<void> send) {
    const auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        co_await detail::OnMainThread(std::move(send));
    } catch (...) {
        failure = std::current_exception();
    }
    AfterSend(request, localAnswer.get(), failure);
}

void Connection::AfterSend(const std::shared_ptr<korv::RequestBase<void>>& request, const korv::SharedMessage* localAnswer,
                           const std::exception_ptr& failure) {
    try {
        // A speculative request is completed with its local result even when its send failed: it
        // stays awaiting its answer, so a reconnection resends and checks it.
        if (localAnswer) CompleteLocally(*request, *localAnswer);
        if (!failure) {
            if (localAnswer) NextRequest();
            return;
        }
        LogFailure(failure);
        if (IsConnectionFailure(failure)) {
            // The receive loop meets the closed transport and recovers.
            HandleDisconnect();
            (void)CloseTransportLogged();
            return;
        }
        // Anything else (a request that cannot be written, for example) would leave the request
        // neither sent nor completed: fail it and let the queue go on.
        if (!request->IsCompleted()) request->Failure(failure);
        std::erase(requestsPendingResponse, request);
        if (requestBlockingQueue == request) requestBlockingQueue.reset();
        NextRequest();
    } catch (...) {
        // Nobody awaits a send: what fails after it is logged, never raised to the caller.
        LogFailure(std::current_exception());
    }
}

korv::Task<void> Connection::CloseTransportLogged() {
    const auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        co_await detail::OnMainThread(transport->Close());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) LogFailure(failure);
}

void Connection::CompleteLocally(korv::RequestBase<void>& request, const korv::SharedMessage& localAnswer) {
    if (localAnswer.ProfileData) {
        // The current profile's modules of the patch: the capture remembers them while nothing
        // has reloaded the profile since; otherwise each is found by its name.
        korv::Profile* const current = korv::Profile::current();
        const auto* captured =
            current == profile.get() ? profile->CapturedModules(*localAnswer.ProfileData) : nullptr;
        const auto notify = [](const auto& find) {
            try {
                find().NotifyChanges();
            } catch (const std::exception& error) {
                korv::Logger::Current().LogException(error);
            }
        };
        if (captured) {
            for (korv::ModuleBase* module : *captured) notify([module]() -> korv::ModuleBase& { return *module; });
        } else {
            for (const auto& entry : localAnswer.ProfileData->Data) {
                notify([&]() -> korv::ModuleBase& { return current->GetModule(entry.first, true); });
            }
        }
    }
    // The local run's own writer has just made the body that Success reads back.
    const korv::WrittenDocumentScope written(localAnswer.Data ? std::span<const std::uint8_t>(*localAnswer.Data)
                                                              : std::span<const std::uint8_t>());
    request.Success(localAnswer);
}

void Connection::ApplyBlockingAnswer(korv::RequestBase<void>& request, const korv::SharedMessage& answer, double latency) {
    if (LogsResponse(answer, false)) {
        LogResponse(answer,
                    fmt::format("Response {0} <<< {1}.{2}", answer.Id, request.module().value_or(""), request.name()),
                    false, latency);
    }
    hash = answer.PostHash;
    if (request.clientInfo->executedOffline && !request.clientInfo->offlineResponse) {
        // The local run failed, so there is nothing to confirm and the caller already has its
        // failure: the server's accepted result stands.
        if (!answer.ProfileData) return;
        try {
            profile->ApplyClientPatch(*answer.ProfileData);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
        return;
    }
    request.Success(answer);
}

void Connection::ScheduleConnectionIssuesTimer() {
    FrameSchedule::Get().realTimeSchedule.Schedule(connectionIssuesTimer,
                                                   Engine::Clock().time() + ConnectionIssuesTimeoutSeconds);
    connectionIssuesState = ConnectionIssuesState::Pending;
}

void Connection::ConnectionIssuesTimeout() {
    if (connectionIssuesState == ConnectionIssuesState::Issues) return;
    connectionIssuesState = ConnectionIssuesState::Issues;
    std::string text = "Connection issues! Requests in queue: ";
    for (std::size_t i = 0; i < requestsPendingResponse.size(); ++i) {
        if (i > 0) text += ", ";
        text += RequestNames::Of(*requestsPendingResponse[i]).Text();
    }
    korv::Logger::Current().Log(text);
    FrameSchedule::InvokeSafe(connectionIssuesStateChanged, true);
    ClientTelemetry::SendConnectionIssuesEvent(sentRequests, receivedResponses);
}

void Connection::ConnectionProgress() {
    if (connectionIssuesState == ConnectionIssuesState::Pending) {
        FrameSchedule::Get().realTimeSchedule.Unschedule(connectionIssuesTimer);
    } else if (connectionIssuesState == ConnectionIssuesState::Issues) {
        FrameSchedule::InvokeSafe(connectionIssuesStateChanged, false);
    }
    connectionIssuesState = ConnectionIssuesState::Clear;
    if (!requestsPendingResponse.empty()) ScheduleConnectionIssuesTimer();
}

korv::Task<void> Connection::Close() {
    const auto self = shared_from_this();
    state = State::Closed;
    HandleDisconnect();
    co_await detail::OnMainThread(transport->Close());
    FlushRequestQueue(korv::ErrorType::Disconnected);
}

void Connection::HandleDisconnect() {
    ClientTelemetry::SendDisconnectEvent(sentRequests, receivedResponses);
    sentRequests = 0;
    receivedResponses = 0;
}

void Connection::FlushRequestQueue(korv::ErrorType errorType) {
    const auto error = std::make_exception_ptr(korv::SharedLogicException(errorType));
    if (requestBlockingQueue) {
        const auto blocking = std::move(requestBlockingQueue);
        requestBlockingQueue.reset();
        // A request whose local run failed blocks although its caller already has the failure.
        if (!blocking->IsCompleted()) blocking->Failure(error);
    }
    auto queued = std::move(requestsQueue);
    requestsQueue.clear();
    for (const auto& request : queued) request->Failure(error);
    requestsPendingResponse.clear();
    patchesPending.clear();
    ConnectionProgress();
}

korv::Task<void> Connection::SimulateDrop() {
    const auto self = shared_from_this();
    co_await detail::OnMainThread(transport->Close());
}

}  // namespace tamrows::client
