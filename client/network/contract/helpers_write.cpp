/*
 * Turns messages, routes, errors and profiles into FlatBuffers bytes. Each public entry point
 * fills a fresh builder through the nested serializers, finishes it once, and hands the bytes out
 * as a vector or to a stream. The nested serializers share the caller's builder and return offsets
 * that mean something only inside that builder. FlatBuffers forbids creating a string, vector or
 * table while another table is open, so children are created first and a function's own table
 * builder is opened last; moving a creation call below that point breaks the build.
 */
#include <string>
#include <vector>

#include "client/network/contract/helpers.h"
#include "client/network/contract/transport_message_generated.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

namespace wire = Quarnel::Zeph::Contract;

// Stored once per buffer through the builder's string table; none stays absent.
flatbuffers::Offset<flatbuffers::String> SharedString(flatbuffers::FlatBufferBuilder& builder,
                                                      const std::optional<std::string>& text) {
    // A null offset makes the table builder skip the field, so a reader sees none, while an empty
    // string is still stored and stays distinct from none. When PreHash and PostHash are both
    // "abc", for example, the two fields point to one stored string.
    return text ? builder.CreateSharedString(*text) : flatbuffers::Offset<flatbuffers::String>();
}

// The builder must already be finished. It fills its memory from the end towards the front, so the
// result begins at GetBufferPointer and not at the start of the allocation.
void WriteFinished(const flatbuffers::FlatBufferBuilder& builder, std::ostream& stream) {
    stream.write(reinterpret_cast<const char*>(builder.GetBufferPointer()), static_cast<std::streamsize>(builder.GetSize()));
}

// Copies because the builder owns its memory and frees it when the calling function returns.
std::vector<std::uint8_t> CopyFinished(const flatbuffers::FlatBufferBuilder& builder) {
    return std::vector<std::uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

// Wraps the message in a TransportMessage root and leaves its ProfilingMessage field absent. Both
// SerializeSharedMessage overloads go through here, so they cannot drift apart in layout.
void BuildSharedMessageBuffer(flatbuffers::FlatBufferBuilder& builder, const korv::SharedMessage& message) {
    const auto messageOffset = Helpers::SerializeSharedMessageNested(builder, message);
    wire::TransportMessageBuilder transport(builder);
    transport.add_Message(messageOffset);
    builder.Finish(transport.Finish());
}

void BuildProfileDataBuffer(flatbuffers::FlatBufferBuilder& builder, const korv::ProfileData& profile) {
    // The root is the ProfileData table itself, with no TransportMessage around it, so a reader
    // must know beforehand which kind of buffer it holds.
    builder.Finish(Helpers::SerializeProfileDataNested(builder, profile));
}

}  // namespace

void Helpers::SerializeSharedMessage(const korv::SharedMessage& message, std::ostream& stream) {
    flatbuffers::FlatBufferBuilder builder(FLATBUFFERBUILDER_DEFAULT_SIZE);
    BuildSharedMessageBuffer(builder, message);
    WriteFinished(builder, stream);
}

std::vector<std::uint8_t> Helpers::SerializeSharedMessage(const korv::SharedMessage& message) {
    flatbuffers::FlatBufferBuilder builder(FLATBUFFERBUILDER_DEFAULT_SIZE);
    BuildSharedMessageBuffer(builder, message);
    return CopyFinished(builder);
}

void Helpers::SerializeTransportMessage(const network::TransportMessage& message, std::ostream& stream) {
    // The record allows either part to be null, but this writer requires both. The checks run
    // before anything is built, so a refused message leaves the stream untouched.
    if (!message.Message) {
        throw korv::ArgumentNullException("Message");
    }
    if (!message.ProfilingMessage) {
        throw korv::ArgumentNullException("ProfilingMessage");
    }
    flatbuffers::FlatBufferBuilder builder(FLATBUFFERBUILDER_DEFAULT_SIZE);
    const auto messageOffset = SerializeSharedMessageNested(builder, *message.Message);
    const auto profilingOffset = SerializeProfilingMessageNested(builder, *message.ProfilingMessage);
    wire::TransportMessageBuilder transport(builder);
    transport.add_ProfilingMessage(profilingOffset);
    transport.add_Message(messageOffset);
    builder.Finish(transport.Finish());
    WriteFinished(builder, stream);
}

void Helpers::SerializeProfileData(const korv::ProfileData& profile, std::ostream& stream) {
    // The stream is written only once the buffer is finished, so a failure leaves it untouched.
    const std::vector<std::uint8_t> bytes = SerializeProfileData(profile);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Helpers::SerializeProfileData(const korv::ProfileData& profile) {
    flatbuffers::FlatBufferBuilder builder(FLATBUFFERBUILDER_DEFAULT_SIZE);
    BuildProfileDataBuffer(builder, profile);
    return CopyFinished(builder);
}

flatbuffers::Offset<wire::MessageRoute> Helpers::SerializeRouteNested(flatbuffers::FlatBufferBuilder& builder,
                                                                      const korv::MessageRoute& route) {
    const auto service = SharedString(builder, route.Service);
    const auto module = SharedString(builder, route.Module);
    const auto method = SharedString(builder, route.Method);
    const auto version = SharedString(builder, route.VersionId);
    // Readers find fields through the table's vtable, so the order of the add calls affects only
    // the byte layout, not what is read back.
    wire::MessageRouteBuilder table(builder);
    table.add_Method(method);
    table.add_Module(module);
    table.add_Service(service);
    table.add_Version(version);
    return table.Finish();
}

flatbuffers::Offset<wire::ProfileModule> Helpers::SerializeProfileModules(flatbuffers::FlatBufferBuilder& builder,
                                                                          const std::string& name,
                                                                          const std::vector<std::uint8_t>& data) {
    const auto nameOffset = builder.CreateSharedString(name);
    // A module without bytes still gets a vector, of length zero, so its Data field is present.
    const auto dataOffset = builder.CreateVector(data);
    wire::ProfileModuleBuilder table(builder);
    table.add_Data(dataOffset);
    table.add_Name(nameOffset);
    return table.Finish();
}

flatbuffers::Offset<wire::ProfileData> Helpers::SerializeProfileDataNested(flatbuffers::FlatBufferBuilder& builder,
                                                                           const korv::ProfileData& profile) {
    // This also guards profiles nested in a message: the exception passes through
    // SerializeSharedMessageNested and abandons the whole message, not just its profile.
    if (!profile.Id) {
        throw korv::ArgumentNullException("Id", "A profile without an id cannot be written.");
    }
    const auto id = SharedString(builder, profile.Id);
    const auto hash = SharedString(builder, profile.Hash);
    const auto version = SharedString(builder, korv::ToText(profile.Version));
    // A vector of tables stores offsets, so every module must be finished before the vector is
    // created. Two modules give two finished tables and then one vector of two offsets; no modules
    // give a present vector of length zero.
    std::vector<flatbuffers::Offset<wire::ProfileModule>> modules;
    modules.reserve(profile.Data.size());
    for (const auto& [name, bytes] : profile.Data) {
        modules.push_back(SerializeProfileModules(builder, name, bytes));
    }
    const auto data = builder.CreateVector(modules);
    wire::ProfileDataBuilder table(builder);
    table.add_Data(data);
    table.add_Version(version);
    table.add_Hash(hash);
    table.add_Id(id);
    table.add_Cheater(profile.IsCheater);
    return table.Finish();
}

flatbuffers::Offset<wire::SharedError> Helpers::SerializeSharedErrorNested(flatbuffers::FlatBufferBuilder& builder,
                                                                           const korv::SharedError& error) {
    const auto message = SharedString(builder, error.Message);
    const auto stack = SharedString(builder, error.StackTrace);
    wire::SharedErrorBuilder table(builder);
    table.add_Stack(stack);
    table.add_Message(message);
    // The enum travels as its number, so renumbering its values would change the meaning of errors
    // already written or sent by other builds.
    table.add_ErrorCode(static_cast<std::int32_t>(error.Type));
    return table.Finish();
}

flatbuffers::Offset<wire::SharedMessage> Helpers::SerializeSharedMessageNested(flatbuffers::FlatBufferBuilder& builder,
                                                                               const korv::SharedMessage& message) {
    // A part that is not set becomes a null offset, which the add calls below turn into an absent
    // field.
    const auto route = message.Route ? SerializeRouteNested(builder, *message.Route) : flatbuffers::Offset<wire::MessageRoute>();
    const auto preHash = SharedString(builder, message.PreHash);
    const auto postHash = SharedString(builder, message.PostHash);
    // Data that is present but empty is written as a vector of length zero, so a reader can still
    // tell it from no data.
    const auto data = message.Data ? builder.CreateVector(*message.Data) : flatbuffers::Offset<flatbuffers::Vector<std::uint8_t>>();
    const auto profile = message.ProfileData ? SerializeProfileDataNested(builder, *message.ProfileData)
                                             : flatbuffers::Offset<wire::ProfileData>();
    const auto error = message.Error ? SerializeSharedErrorNested(builder, *message.Error) : flatbuffers::Offset<wire::SharedError>();
    wire::SharedMessageBuilder table(builder);
    // Scalars have no null form: a value equal to its schema default is left out of the buffer and
    // reads back as that default.
    table.add_Id(message.Id);
    table.add_GameSessionTime(message.GameSessionTime);
    table.add_Route(route);
    table.add_Data(data);
    table.add_PreHash(preHash);
    table.add_PostHash(postHash);
    table.add_Profile(profile);
    table.add_Error(error);
    return table.Finish();
}

flatbuffers::Offset<wire::Profiling::ProfilingMessage> Helpers::SerializeProfilingMessageNested(
    flatbuffers::FlatBufferBuilder& builder, const network::ProfilingMessage& message) {
    const auto route = SharedString(builder, message.Route);
    wire::Profiling::ProfilingMessageBuilder table(builder);
    // Only one protocol version exists, whatever the record holds; it equals the default and is
    // therefore never stored.
    table.add_Version(wire::Profiling::ProtocolVersion_Ver1_0);
    table.add_Route(route);
    table.add_Seed(message.Seed);
    table.add_ExecutionTime(message.ExecutionTime);
    return table.Finish();
}

}  // namespace quarnel::zeph
