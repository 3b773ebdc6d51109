// Feeds arbitrary input to the connection's receive side, in two kinds chosen by the first byte:
// (type name, method name, body) triples to the push handling, and message sequences to a
// connection whose receive loop runs over an in-memory transport (answers, echoes of local runs,
// pings, pushes, error answers, drops, pauses, with requests sent in between). Nothing may throw
// out, crash or leak; every loop ends when its connection closes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/server_push_notification_handler.h"
#include "client/kernel/speculative_requests.h"
#include "client/kernel/tests/support/counter_module.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/economy/shared_utils.h"

namespace {

using tamrows::client::Connection;
using tamrows::client::ServerPushNotificationHandler;
using tamrows::client::testing::Counter;
using tamrows::client::testing::RecordingTransport;

// List order matters, because Name picks an entry by remainder: reordering or adding names changes
// what saved inputs decode to. Once the input runs out, the pick is zero and the first entry is
// used.
const std::vector<std::string> kTypes{"AdminOfferPushNotificationHandler", "UpdateGlobalDataPushNotificationHandler",
                                      "UpdateMailPushNotificationHandler", "Unknown"};
const std::vector<std::string> kMethods{"UpdateOffers", "UpdateAdminOffersData", "UpdateNewsData", "UpdateMail", "Missing"};

// Reads the input front to back; past its end every read gives zeros.
class Input {
public:
    // Keeps a pointer to the caller's bytes without copying them, so an Input must not outlive the
    // buffer it was given.
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A length byte, then that many bytes.
    korv::Bytes Chunk() {
        // One byte caps a chunk at 255 bytes. If the input ends sooner the chunk is simply
        // shorter: a length of 10 with 4 bytes left gives 4 bytes.
        const std::size_t length = Byte();
        korv::Bytes bytes;
        while (bytes.size() < length && !empty()) bytes.push_back(Byte());
        return bytes;
    }
    // A known name, or a chunk of raw text.
    std::string Name(const std::vector<std::string>& known) {
        const std::uint8_t pick = Byte();
        // Each known name takes 32 of the 256 pick values, and the rest lead to raw text. With
        // four names, picks 0 to 127 are known (5 gives index 1) and 128 to 255 read a chunk; a
        // list of eight or more names would leave no room for raw text.
        if (pick < known.size() * 32) return known[pick % known.size()];
        const auto bytes = Chunk();
        return std::string(bytes.begin(), bytes.end());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Every pass consumes at least the pick byte of the type, so the loop ends with the input. A
// triple cut short is still delivered, filled up from zero reads.
void PushTriples(Input& input) {
    while (!input.empty()) {
        const std::string type = input.Name(kTypes);
        const std::string method = input.Name(kMethods);
        std::optional<korv::Bytes> body;
        // An absent body and an empty one are different cases: an even byte leaves the optional
        // unset, while an odd byte followed by length 0 passes an empty body.
        if (input.Byte() & 1) body = input.Chunk();
        ServerPushNotificationHandler::HandleMessage(type, body, method);
    }
}

std::shared_ptr<korv::SharedMessage> MessageWithId(std::int32_t id) {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = id;
    message->PostHash = "server";
    return message;
}

// The fallback 7 lets answers be pushed even when no request is waiting.
std::int32_t OldestId(const Connection& connection) {
    return connection.requestsPendingResponse.empty() ? 7 : connection.requestsPendingResponse.front()->clientInfo->clientRequestId;
}

void MessageSequence(Input& input) {
    auto transport = std::make_shared<RecordingTransport>();
    bool failLogins = false;
    // Answers logins only; for other messages it returns null, and their answers come from the
    // pushes in the loop below. The flag is captured by reference, so a change made in
    // mid-sequence applies to later logins.
    transport->answer = [&failLogins](const korv::SharedMessage& sent) -> std::shared_ptr<korv::SharedMessage> {
        if (!sent.Route || !sent.Route->IsAuth()) return nullptr;
        auto answer = MessageWithId(sent.Id);
        if (failLogins) {
            answer->Error = std::make_shared<korv::SharedError>();
            answer->Error->Type = korv::ErrorType::Disconnected;
            return answer;
        }
        answer->Data = korv::Serialization::Serialize(tamrows::AuthResponseData());
        answer->ProfileData = tamrows::client::testing::CounterProfile(0);
        return answer;
    };
    // failLogins is still false here, so a login made during the start gets the successful answer.
    auto connection = Connection::Start(transport).GetResult();
    connection->authProfile = connection->syncProfile = tamrows::client::testing::CounterProfile(0);
    connection->StartRequestLoop();
    while (!input.empty()) {
        // Each step spends at least this byte, which bounds the loop. Remainder 9 reaches the
        // default branch: a byte of 19 runs a frame update, 13 echoes a local result.
        switch (input.Byte() % 10) {
        case 0: {
            auto add = std::make_shared<Counter::Add>();
            // The signed cast also yields negative amounts: byte 200 becomes -56.
            add->amount = static_cast<std::int8_t>(input.Byte());
            korv::RequestClientExtensions::Run(*add);
            break;
        }
        case 1:
            korv::RequestClientExtensions::Run(*std::make_shared<Counter::Refuse>());
            break;
        case 2: {
            // An answer to the oldest awaited request with arbitrary body and patch.
            auto answer = MessageWithId(OldestId(*connection));
            // Body and patch have separate flags, so an answer may carry both, either or neither.
            if (input.Byte() & 1) answer->Data = input.Chunk();
            if (input.Byte() & 1) {
                answer->ProfileData = std::make_shared<korv::ProfileData>();
                answer->ProfileData->Set(input.Name({"Counter", "Status", "SDebug"}), input.Chunk());
            }
            transport->Push(answer);
            break;
        }
        case 3: {
            // The local result echoed back, confirming it.
            auto answer = MessageWithId(OldestId(*connection));
            if (!connection->requestsPendingResponse.empty()) {
                // A request without a local result is answered with its id but no body or patch.
                if (const auto& local = connection->requestsPendingResponse.front()->clientInfo->offlineResponse) {
                    answer->Data = local->Data;
                    answer->ProfileData = local->ProfileData;
                }
            }
            transport->Push(answer);
            break;
        }
        case 4:
            transport->Push(nullptr);
            break;
        case 5: {
            // The id ranges from -128 to 127, so a push can also carry the id of a waiting
            // request.
            auto push = MessageWithId(static_cast<std::int8_t>(input.Byte()));
            const std::string type = input.Name(kTypes);
            const std::string method = input.Name(kMethods);
            push->Route = std::make_shared<korv::MessageRoute>("pkg", "ServerPushNotification", type, method);
            if (input.Byte() & 1) push->Data = input.Chunk();
            transport->Push(push);
            break;
        }
        case 6: {
            auto error = MessageWithId(input.Byte() & 1 ? OldestId(*connection) : -1);
            error->Error = std::make_shared<korv::SharedError>();
            // Gives values 0 to 7, cast without checking that each one names an enumerator.
            error->Error->Type = static_cast<korv::ErrorType>(input.Byte() % 8);
            transport->Push(error);
            break;
        }
        case 7:
            // Set before the close, so a login that follows the drop already sees the new outcome.
            // It holds until this case runs again.
            failLogins = input.Byte() & 1;
            (void)transport->Close();
            break;
        case 8:
            connection->OnPause(input.Byte() & 1);
            break;
        default:
            tamrows::client::FrameSchedule::Get().Update();
            break;
        }
    }
    // The sequence may end while paused, so the pause is lifted before the last update and the
    // close.
    connection->OnPause(false);
    tamrows::client::FrameSchedule::Get().Update();
    (void)connection->Close();
    // Every message sequence starts its own connection, so the instance must not carry over into
    // the next input.
    Connection::ResetInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once per process, on the first input. The thread delivering that input is recorded as
    // the main thread.
    static const bool ready = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        tamrows::client::testing::RegisterConnectionWorld();
        tamrows::client::SpeculativeRequests::SetPolicy([](const korv::RequestBase<void>& request) {
            // The pointer form of the cast gives null for other request types, so Refuse and the
            // like answer false instead of throwing.
            return dynamic_cast<const Counter::Add*>(&request) != nullptr;
        });
        return true;
    }();
    (void)ready;
    // Without this check data[0] would be read out of bounds and size - 1 would wrap around.
    if (size == 0) return 0;
    Input input(data + 1, size - 1);
    // Only the lowest bit of the first byte counts: odd selects the triples, even the message
    // sequence. That byte is not part of the Input.
    if (data[0] & 1) {
        PushTriples(input);
    } else {
        MessageSequence(input);
    }
    // A fresh scheduler each time: every login adds a pause handler to it.
    tamrows::client::GlobalScripts::Destroy();
    // Clears the current profile so that the next input does not begin with state from this one.
    korv::Profile::SetCurrent(nullptr);
    return 0;
}
