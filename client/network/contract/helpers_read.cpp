#include <limits>
#include <string>
#include <vector>

#include "client/network/contract/helpers.h"
#include "client/network/contract/transport_message_generated.h"
#include "client/network/contract/wire_errors.h"
#include "shared/framework/core/io_exception.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

namespace wire = Quarnel::Zeph::Contract;

// Far deeper and larger than any message of the schema (its tables nest four deep), small enough
// that a hostile buffer cannot make the verifier walk for long.
constexpr unsigned VERIFIER_MAX_DEPTH = 16;
constexpr unsigned VERIFIER_MAX_TABLES = 1'000'000;

std::optional<std::string> Text(const flatbuffers::String* text) {
    return text ? std::optional<std::string>(text->str()) : std::nullopt;
}

// Checks the whole buffer with the FlatBuffers verifier before any field is read.
template <class Root>
const Root& VerifiedRoot(std::span<const std::uint8_t> bytes, const char* rootName) {
    if (bytes.size() >= FLATBUFFERS_MAX_BUFFER_SIZE) {
        throw WireFormatException(std::string("[Wire] The buffer is too large for a ") + rootName + ".");
    }
    flatbuffers::Verifier verifier(bytes.data(), bytes.size(), VERIFIER_MAX_DEPTH, VERIFIER_MAX_TABLES);
    if (!verifier.VerifyBuffer<Root>(nullptr)) {
        throw WireFormatException(std::string("[Wire] The buffer of ") + std::to_string(bytes.size()) +
                                  " bytes is not a valid " + rootName + ".");
    }
    return *flatbuffers::GetRoot<Root>(bytes.data());
}

}  // namespace

std::vector<std::uint8_t> Helpers::StreamToByteBuffer(std::istream& stream) {
    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    if (length < 0) {
        throw korv::ArgumentException("stream", "The stream must support seeking and report its length.");
    }
    stream.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (stream.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw korv::IOException("The stream ended before its reported length.");
    }
    return bytes;
}

std::shared_ptr<korv::SharedMessage> Helpers::DeserializeSharedMessage(std::istream& stream) {
    return DeserializeSharedMessage(StreamToByteBuffer(stream));
}

std::shared_ptr<korv::SharedMessage> Helpers::DeserializeSharedMessage(std::span<const std::uint8_t> bytes) {
    const auto& transport = VerifiedRoot<wire::TransportMessage>(bytes, "TransportMessage");
    return transport.Message() ? DeserializeSharedMessage(*transport.Message()) : nullptr;
}

network::TransportMessage Helpers::DeserializeTransportMessage(std::istream& stream) {
    return DeserializeTransportMessage(StreamToByteBuffer(stream));
}

network::TransportMessage Helpers::DeserializeTransportMessage(std::span<const std::uint8_t> bytes) {
    return DeserializeTransportMessage(VerifiedRoot<wire::TransportMessage>(bytes, "TransportMessage"));
}

std::shared_ptr<korv::ProfileData> Helpers::DeserializeProfileData(std::istream& stream) {
    return DeserializeProfileData(StreamToByteBuffer(stream));
}

std::shared_ptr<korv::ProfileData> Helpers::DeserializeProfileData(std::span<const std::uint8_t> bytes) {
    return DeserializeProfileData(VerifiedRoot<wire::ProfileData>(bytes, "ProfileData"));
}

std::shared_ptr<korv::SharedMessage> Helpers::DeserializeSharedMessage(const wire::SharedMessage& table) {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = table.Id();
    if (const auto* route = table.Route()) {
        message->Route = std::make_shared<korv::MessageRoute>(Text(route->Version()), Text(route->Service()),
                                                              Text(route->Module()), Text(route->Method()));
    }
    message->PreHash = Text(table.PreHash());
    message->PostHash = Text(table.PostHash());
    if (const auto* data = table.Data()) {
        message->Data = korv::Bytes(data->begin(), data->end());
    }
    if (const auto* profile = table.Profile()) {
        message->ProfileData = DeserializeProfileData(*profile);
    }
    message->GameSessionTime = table.GameSessionTime();
    if (const auto* error = table.Error()) {
        auto record = std::make_shared<korv::SharedError>();
        record->Message = Text(error->Message());
        record->StackTrace = Text(error->Stack());
        record->Type = static_cast<korv::ErrorType>(error->ErrorCode());
        message->Error = std::move(record);
    }
    return message;
}

std::shared_ptr<korv::ProfileData> Helpers::DeserializeProfileData(const wire::ProfileData& table) {
    auto profile = std::make_shared<korv::ProfileData>();
    profile->Id = Text(table.Id());
    profile->Hash = Text(table.Hash());
    profile->Version = korv::StringVersion::FromNullable(Text(table.Version()));
    profile->IsCheater = table.Cheater();
    if (const auto* modules = table.Data()) {
        for (const auto* module : *modules) {
            if (module == nullptr || module->Name() == nullptr) {
                throw WireFormatException("[Wire] A profile module has no name.");
            }
            // A later module of a repeated name replaces the earlier one.
            const auto* data = module->Data();
            profile->Set(module->Name()->str(), data ? korv::Bytes(data->begin(), data->end()) : korv::Bytes());
        }
    }
    return profile;
}

std::shared_ptr<network::ProfilingMessage> Helpers::DeserializeProfilingMessage(
    const wire::Profiling::ProfilingMessage& table) {
    auto message = std::make_shared<network::ProfilingMessage>();
    message->Version = static_cast<network::ProtocolVersion>(table.Version());
    message->Seed = table.Seed();
    message->Route = Text(table.Route());
    message->ExecutionTime = table.ExecutionTime();
    return message;
}

network::TransportMessage Helpers::DeserializeTransportMessage(const wire::TransportMessage& table) {
    network::TransportMessage message;
    if (const auto* shared = table.Message()) {
        message.Message = DeserializeSharedMessage(*shared);
    }
    if (const auto* profiling = table.ProfilingMessage()) {
        message.ProfilingMessage = DeserializeProfilingMessage(*profiling);
    }
    return message;
}

}  // namespace quarnel::zeph
