#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/network/local/transport_base.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/request_base.h"
#include "shared/runtime/request_sender.h"
#include "shared/profile/country.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

// The client's one link to the game backend and the only way a request reaches it. It owns the
// transport, the client profile, the queue of requests waiting to be sent and the list of sent
// requests waiting for their answers. A request that SpeculativeRequests allows is run locally
// first, completed for its caller at once and sent for confirmation; any other request is sent and
// blocks the queue until its answer arrives. It also performs the login, requests outside the
// queue, a connection-issues indicator driven by a 5-second engine-time timer, and pause handling.
// The receive loop shares the public state below.
//
// Main thread only: every await of a transport operation resumes on the main thread, whichever
// thread completed it.
class Connection final : public korv::IRequestSender, public std::enable_shared_from_this<Connection> {
public:
    enum class ConnectionIssuesState : std::int32_t { Clear = 0, Pending = 1, Issues = 2 };
    enum class State : std::int32_t { None = 0, Closed = 1 };

    // Seconds of engine time a blocking request may wait before connection issues are raised.
    static constexpr float ConnectionIssuesTimeoutSeconds = 5;

    // A connection on the transport with an empty queue and a new client profile; use Start.
    explicit Connection(std::shared_ptr<quarnel::zeph::ITransportBase> transport);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The live connection, or null.
    static std::shared_ptr<Connection> Instance();
    // Closes the live connection (awaited), then makes a new one on the transport the live
    // connection, the request sender and the current profile's owner, logs "Starting new
    // connection", connects the transport and takes its geo country ("Connected, geoCountry = ").
    // A failing connect fails the task; the new connection stays live.
    static korv::Task<std::shared_ptr<Connection>> Start(std::shared_ptr<quarnel::zeph::ITransportBase> transport);
    // Forgets the live connection without closing it (tests, re-initialisation). Its request loop,
    // when it waits (for the transport, say), is destroyed: nothing would ever resume it, and it
    // holds the connection.
    static void ResetInstance();

    // Raised with true when connection issues begin and with false when they end.
    static inline MulticastDelegate<bool> connectionIssuesStateChanged;

    // Sends the request now when nothing blocks, the queue is empty, the transport is connected and
    // connectedNormal is set; otherwise logs "Request queued >>> <module>.<name>" and queues it.
    void Call(std::shared_ptr<korv::RequestBase<void>> request) override;
    // Sends the oldest queued request unless one blocks; with an empty queue and nothing blocking,
    // completes the all-requests waiter (with true) and drops it.
    void NextRequest();
    // Complete at once when the queue is empty and nothing blocks; otherwise the one shared
    // all-requests task.
    korv::Task<bool> WaitForAllRequests();
    // A request blocks or the queue is not empty.
    bool hasIncompleteRequests() const { return requestBlockingQueue != nullptr || !requestsQueue.empty(); }
    // The oldest request of type T among those awaiting an answer, when there is one.
    template <class T>
    bool HasInQueue(std::shared_ptr<T>& request) const {
        for (const auto& pending : requestsPendingResponse) {
            if (auto typed = std::dynamic_pointer_cast<T>(pending)) {
                request = std::move(typed);
                return true;
            }
        }
        return false;
    }

    // The transport reports a connection (false without a transport).
    bool connected() const { return transport != nullptr && transport->connected(); }
    // The transport's data hash.
    std::optional<std::string> dataHash() const { return transport ? transport->dataHash() : std::nullopt; }

    // Builds the request message: the next id (also the request's clientRequestId), the real time
    // since start as the request's sentTime, the current game time, the route with the transport's
    // package id, the connection's hash as PreHash and the request's fields as Data.
    std::shared_ptr<korv::SharedMessage> CreateMessage(korv::RequestBase<void>& request);
    // Runs the request locally on the client profile, capturing its changes, with a fresh object-id
    // hash as the message's PostHash and the connection's hash, and the message's GameSessionTime as
    // seed. Yields the local answer (also kept as the request's offlineResponse); a failure fails
    // the request and yields null.
    std::shared_ptr<korv::SharedMessage> ExecuteRequestOffline(const std::shared_ptr<korv::RequestBase<void>>& request,
                                                               const std::shared_ptr<korv::SharedMessage>& message);
    // Completes a request that does not await a local confirmation with its answer: logs it
    // ("Response <id> <<< <module>.<name>"), takes its PostHash and completes the request (its
    // patch applied). A request whose local run failed has already failed for its caller: only its
    // patch is applied to the client profile (a patch that cannot be applied is logged).
    void ApplyBlockingAnswer(korv::RequestBase<void>& request, const korv::SharedMessage& answer, double latency);

    // Starts the detached receive loop and returns at once; nothing without login profile data
    // (authProfile). The loop makes the client profile global, establishes the session (loads the
    // login's profile, or after a drop reconnects, logs in again and resends what awaits an
    // answer), validates the flagged modules, opens the queue and then receives: answers (applied,
    // or checked against the local run), server pushes, pings. A failure gets one silent
    // reconnection when it is a disconnect; otherwise the queue is flushed and the error goes to
    // re-initialisation or the critical-error hook (ConnectionSeams). Once per connection.
    void StartRequestLoop();
    // Whether the server's answer confirms the locally run request's result: equal bodies byte for
    // byte, then equal patches ignoring "SDebug". Otherwise logs the warning "Possible desync while
    // async executing <name>" with the report and sends the "desync" event (location "data").
    bool ValidateOfflineRequest(const korv::RequestBase<void>& request, const korv::SharedMessage& answer);

    // The login: builds Status::AuthRequest from the device, the seams and the connection, sends it
    // outside the queue, keeps the answer in lastAuthResponse, tells the telemetry the server's
    // session, fails with SharedLogicException UserBanned when the answer carries a ban, takes the
    // profile data into syncProfile and authProfile (and its id into lastId), syncs the clock with
    // the answer's time (forced), and adds the pause handler to the frame scheduler once more.
    korv::Task<void> SendAuthRequest();
    // With conflicting profiles in the last login answer: shows the screen, stores the chosen
    // profile id and logs in again. Otherwise nothing.
    korv::Task<void> ShowProfileConflict();
    // Sends one request outside the queue (it blocks while waiting) and receives until its answer,
    // which completes the request and is the result. A request that blocked before is blocking
    // again afterwards. An error message fails with
    // SharedLogicException carrying the error and the message id; other messages are logged as
    // unexpected and dropped. Only while the receive loop is not receiving.
    korv::Task<std::shared_ptr<korv::SharedMessage>> InlineRequestResponse(std::shared_ptr<korv::RequestBase<void>> request);

    // State Closed, the disconnect report, the transport's close (awaited), then the flush with
    // Disconnected.
    korv::Task<void> Close();
    // Fails the blocking and the queued requests with one SharedLogicException of the type, drops
    // the requests awaiting an answer and the held patches, then ConnectionProgress. The
    // all-requests waiter is left as it is.
    void FlushRequestQueue(korv::ErrorType errorType);
    // Sends the disconnect telemetry event with the counters, then zeroes them.
    void HandleDisconnect();
    // Ends connection issues (the event with false), then re-arms the timer while answers are
    // outstanding.
    void ConnectionProgress();
    // Fired by the connection-issues timer: the first expiry marks issues, logs "Connection issues!
    // Requests in queue: " with the awaited requests, raises the event with true and sends the
    // telemetry event; later expiries do nothing.
    void ConnectionIssuesTimeout();
    // A frozen time in the loaded profile's Status wins; otherwise the profile follows time, and
    // with force its frame time is updated at once.
    void SyncWithServerTime(korv::Timestamp time, bool force);
    // Logs a message (latency -1: none): information, or an error with forceError; a message with
    // an error as a warning. The login's identities are written as a fixed marker.
    // Skips building the text when the logger drops that level (see LogsResponse).
    void LogResponse(const korv::SharedMessage& message, const std::string& text, bool forceError, double latency);
    // Whether LogResponse of this message would write anything with the current logger; callers
    // on the request path ask first so they build no text for a logger that drops it.
    static bool LogsResponse(const korv::SharedMessage& message, bool forceError);
    // The frame scheduler's pause listener: logs "PAUSED: True/False", marks the after-sleep state,
    // sets active; on resume ConnectionProgress and, when connected, a Status::Ping.
    void OnPause(bool paused);
    // Closes the transport as if the link dropped (developer operation).
    korv::Task<void> SimulateDrop();

    // The text the support dump shows in place of a login identity.
    static constexpr const char* HiddenValueMarker = "<hidden>";

    std::deque<std::shared_ptr<korv::RequestBase<void>>> requestsQueue;
    std::shared_ptr<korv::RequestBase<void>> requestBlockingQueue;
    std::vector<std::shared_ptr<korv::RequestBase<void>>> requestsPendingResponse;
    std::vector<std::shared_ptr<korv::ProfileData>> patchesPending;
    std::int32_t lastRequestId = 0;
    std::optional<std::string> hash;
    std::int32_t sentRequests = 0;
    std::int32_t receivedResponses = 0;
    std::shared_ptr<quarnel::zeph::ITransportBase> transport;
    bool active = true;
    bool afterSleepState = true;
    bool connectedNormal = false;
    std::shared_ptr<korv::ProfileData> authProfile;
    std::shared_ptr<korv::ProfileData> syncProfile;
    std::shared_ptr<korv::ClientProfile> profile;
    double lastResponseDelay = 0;
    std::shared_ptr<korv::TaskCompletionSource<bool>> allRequests;
    ConnectionIssuesState connectionIssuesState = ConnectionIssuesState::Clear;
    std::shared_ptr<AuthResponseData> lastAuthResponse;
    std::optional<std::string> lastId;
    Action connectionIssuesTimer;
    State state = State::None;
    Country geoCountry = Country::Unknown;

private:
    // The receive loop's own state.
    bool doubleDisconnect = false;
    korv::Task<void> requestLoop_;
    std::optional<std::string> prevDataHash;

    // The send and receive of InlineRequestResponse.
    korv::Task<std::shared_ptr<korv::SharedMessage>> InlineExchange(std::shared_ptr<korv::RequestBase<void>> request);
    korv::Task<void> RequestLoop();
    // Loads the login's profile, or reconnects, logs in again and resends; then validates modules
    // and opens the queue.
    korv::Task<void> EstablishSession();
    // Receives and handles one message.
    korv::Task<void> ReceiveNext();
    void HandleAnswer(const std::shared_ptr<korv::RequestBase<void>>& request, const korv::SharedMessage& answer);
    // Applies the held-back patches in order once no locally run request awaits its answer.
    void ApplyPendingPatches();
    // What ends the loop after a failure that gets no reconnection.
    void EndWithFailure(const std::exception_ptr& failure, korv::ErrorType type);

    // A request's route names, for the log of a queued request.
    struct RequestNames {
        std::optional<std::string> module;
        std::string name;
        static RequestNames Of(const korv::RequestBase<void>& request) { return {request.module(), request.name()}; }
        // "<module>.<name>".
        std::string Text() const { return module.value_or("") + "." + name; }
    };
    // The route of a request's class on this connection's package. A class's service, module and
    // name are fixed and nothing changes a message's route once it is made, so the messages of one
    // class share one route, made at its first send (finding the names is not free).
    const std::shared_ptr<korv::MessageRoute>& RouteOf(const korv::RequestBase<void>& request);
    std::unordered_map<const std::type_info*, std::shared_ptr<korv::MessageRoute>> routes_;
    const std::type_info* lastRouteType_ = nullptr;
    std::shared_ptr<korv::MessageRoute>* lastRouteSlot_ = nullptr;
    std::shared_ptr<korv::SharedMessage> CreateMessage(korv::RequestBase<void>& request,
                                                       const std::shared_ptr<korv::MessageRoute>& route);
    std::shared_ptr<korv::SharedMessage> ExecuteRequestOffline(const std::shared_ptr<korv::RequestBase<void>>& request,
                                                               const std::shared_ptr<korv::SharedMessage>& message,
                                                               const korv::MessageRoute& route, bool logs);
    // Sends one request (nobody awaits it): builds its message, runs it locally when allowed and
    // hands the message to the transport. A send the transport completes at once is finished
    // here; a later one continues in FinishSend on the main thread.
    void SendRequest(std::shared_ptr<korv::RequestBase<void>> request);
    korv::Task<void> FinishSend(std::shared_ptr<korv::RequestBase<void>> request,
                                std::shared_ptr<korv::SharedMessage> localAnswer, korv::Task<void> send);
    // After the send: completes a locally run request, goes on with the queue, and handles a
    // failed send (a connection failure closes the transport; any other fails the request).
    void AfterSend(const std::shared_ptr<korv::RequestBase<void>>& request, const korv::SharedMessage* localAnswer,
                   const std::exception_ptr& failure);
    // Closes the transport; a failing close is logged, never raised.
    korv::Task<void> CloseTransportLogged();
    // After a local run: the change notifications of the patched modules, then Success.
    void CompleteLocally(korv::RequestBase<void>& request, const korv::SharedMessage& localAnswer);
    void ScheduleConnectionIssuesTimer();
    // Builds the login request from the device, the seams and the connection.
    std::shared_ptr<Status::AuthRequest> CreateAuthRequest() const;
};

}  // namespace tamrows::client
