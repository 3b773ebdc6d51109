#include <cstdint>
#include <cstring>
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

// The bytes of a buffer at an address FlatBuffers can read them from. It reads every scalar in
// place, so a buffer must start where its widest scalar may sit; the verifier checks alignment only
// relative to the buffer's start. Bytes received inside a larger frame (a blob after a length or a
// command byte) may start anywhere: those are read from an aligned copy, others where they are.
class AlignedBuffer {
public:
    explicit AlignedBuffer(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        if (reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(flatbuffers::largest_scalar_t) == 0) return;
        copy_.resize((bytes.size() + sizeof(flatbuffers::largest_scalar_t) - 1) / sizeof(flatbuffers::largest_scalar_t));
        std::memcpy(copy_.data(), bytes.data(), bytes.size());
        bytes_ = {reinterpret_cast<const std::uint8_t*>(copy_.data()), bytes.size()};
    }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::vector<flatbuffers::largest_scalar_t> copy_;
};

// Checks the whole buffer with the FlatBuffers verifier before any field is read. The root lives
// as long as `buffer`.
template <class Root>
const Root& VerifiedRoot(const AlignedBuffer& buffer, const char* rootName) {
    const std::span<const std::uint8_t> bytes = buffer.bytes();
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
    const AlignedBuffer aligned(bytes);
    const auto& transport = VerifiedRoot<wire::TransportMessage>(aligned, "TransportMessage");
    return transport.Message() ? DeserializeSharedMessage(*transport.Message()) : nullptr;
}

network::TransportMessage Helpers::DeserializeTransportMessage(std::istream& stream) {
    return DeserializeTransportMessage(StreamToByteBuffer(stream));
}

network::TransportMessage Helpers::DeserializeTransportMessage(std::span<const std::uint8_t> bytes) {
    const AlignedBuffer aligned(bytes);
    return DeserializeTransportMessage(VerifiedRoot<wire::TransportMessage>(aligned, "TransportMessage"));
}

std::shared_ptr<korv::ProfileData> Helpers::DeserializeProfileData(std::istream& stream) {
    return DeserializeProfileData(StreamToByteBuffer(stream));
}

std::shared_ptr<korv::ProfileData> Helpers::DeserializeProfileData(std::span<const std::uint8_t> bytes) {
    const AlignedBuffer aligned(bytes);
    return DeserializeProfileData(VerifiedRoot<wire::ProfileData>(aligned, "ProfileData"));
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
