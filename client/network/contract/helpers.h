#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "client/network/contract/network_records.h"
#include "shared/framework/core/shared_message.h"

namespace flatbuffers {
class FlatBufferBuilder;
template <typename T>
struct Offset;
}  // namespace flatbuffers

namespace Quarnel::Zeph::Contract {
struct MessageRoute;
struct ProfileModule;
struct ProfileData;
struct SharedError;
struct SharedMessage;
struct TransportMessage;
namespace Profiling {
struct ProfilingMessage;
}
}  // namespace Quarnel::Zeph::Contract

namespace quarnel::zeph {

// The one place where the shared-logic records become FlatBuffers buffers of the wire schema and
// back. Every operation is static and keeps no shared state: each call uses its own builder or
// buffer, so calls on different threads do not interfere (a stream must not be shared by two calls
// at once). Streams are written at their current position and neither flushed nor closed.
//
// Every buffer is checked by the FlatBuffers verifier before it is read: a buffer that is not a
// well-formed TransportMessage (or ProfileData) throws WireFormatException, never reads out of
// bounds. A route with a blank version or service throws the route's ArgumentNullException.
struct Helpers {
    // Initial capacity of the builder of every write operation; it grows as needed.
    static constexpr std::size_t FLATBUFFERBUILDER_DEFAULT_SIZE = 1024;

    // Writes a TransportMessage buffer whose only field is the message.
    static void SerializeSharedMessage(const korv::SharedMessage& message, std::ostream& stream);
    // The same buffer as a new array of exactly its bytes.
    static std::vector<std::uint8_t> SerializeSharedMessage(const korv::SharedMessage& message);
    // Writes a TransportMessage buffer with the message and the profiling record (its version is
    // always written as Ver1_0). Throws korv::ArgumentNullException before writing anything when
    // either is none.
    static void SerializeTransportMessage(const network::TransportMessage& message, std::ostream& stream);
    // Writes one ProfileData buffer, the local profile file format. Throws korv::ArgumentNullException
    // for a profile without an id; nothing is written then.
    static void SerializeProfileData(const korv::ProfileData& profile, std::ostream& stream);
    static std::vector<std::uint8_t> SerializeProfileData(const korv::ProfileData& profile);

    // Reads a TransportMessage buffer (a stream: its whole content from its beginning) and returns
    // its message, or null when the buffer has none. A span may start at any address (inside a
    // larger frame): one that FlatBuffers cannot read in place is read from an aligned copy.
    static std::shared_ptr<korv::SharedMessage> DeserializeSharedMessage(std::istream& stream);
    static std::shared_ptr<korv::SharedMessage> DeserializeSharedMessage(std::span<const std::uint8_t> bytes);
    // Reads a TransportMessage buffer: the message and the profiling record, each null when absent.
    static network::TransportMessage DeserializeTransportMessage(std::istream& stream);
    static network::TransportMessage DeserializeTransportMessage(std::span<const std::uint8_t> bytes);
    // Reads a ProfileData buffer.
    static std::shared_ptr<korv::ProfileData> DeserializeProfileData(std::istream& stream);
    static std::shared_ptr<korv::ProfileData> DeserializeProfileData(std::span<const std::uint8_t> bytes);

    // The stream's whole content from its beginning. Throws korv::ArgumentException when the
    // stream cannot seek or report its length, std::ios_base::failure when it cannot be read.
    static std::vector<std::uint8_t> StreamToByteBuffer(std::istream& stream);

    // Table writers: each writes one table and its children into a builder the caller finishes,
    // and returns the table's offset.
    static flatbuffers::Offset<Quarnel::Zeph::Contract::MessageRoute> SerializeRouteNested(
        flatbuffers::FlatBufferBuilder& builder, const korv::MessageRoute& route);
    static flatbuffers::Offset<Quarnel::Zeph::Contract::ProfileModule> SerializeProfileModules(
        flatbuffers::FlatBufferBuilder& builder, const std::string& name, const std::vector<std::uint8_t>& data);
    static flatbuffers::Offset<Quarnel::Zeph::Contract::ProfileData> SerializeProfileDataNested(
        flatbuffers::FlatBufferBuilder& builder, const korv::ProfileData& profile);
    static flatbuffers::Offset<Quarnel::Zeph::Contract::SharedError> SerializeSharedErrorNested(
        flatbuffers::FlatBufferBuilder& builder, const korv::SharedError& error);
    static flatbuffers::Offset<Quarnel::Zeph::Contract::SharedMessage> SerializeSharedMessageNested(
        flatbuffers::FlatBufferBuilder& builder, const korv::SharedMessage& message);
    static flatbuffers::Offset<Quarnel::Zeph::Contract::Profiling::ProfilingMessage> SerializeProfilingMessageNested(
        flatbuffers::FlatBufferBuilder& builder, const network::ProfilingMessage& message);

    // Table readers over tables of a verified buffer.
    static std::shared_ptr<korv::SharedMessage> DeserializeSharedMessage(const Quarnel::Zeph::Contract::SharedMessage& table);
    static std::shared_ptr<korv::ProfileData> DeserializeProfileData(const Quarnel::Zeph::Contract::ProfileData& table);
    static std::shared_ptr<network::ProfilingMessage> DeserializeProfilingMessage(
        const Quarnel::Zeph::Contract::Profiling::ProfilingMessage& table);
    static network::TransportMessage DeserializeTransportMessage(const Quarnel::Zeph::Contract::TransportMessage& table);
};

}  // namespace quarnel::zeph
