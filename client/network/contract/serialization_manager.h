#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/framework/core/shared_message.h"

namespace quarnel::zeph {

// Which message encodings a transport announces.
enum class SerializerType : std::int32_t { All = 0, Flatbuffer = 1 };

// A message encoding announced in the WebSocket subprotocol.
class ISerializer {
public:
    virtual ~ISerializer() = default;
    virtual std::vector<std::uint8_t> Serialize(const korv::SharedMessage& message) const = 0;
    virtual std::shared_ptr<korv::SharedMessage> Deserialize(const std::vector<std::uint8_t>& bytes) const = 0;
};

// "flatbuffer": a name holder only. The client transport base encodes messages with Helpers before
// they reach the message transport, so both operations throw NotImplementedException.
class FlatbufferSerializer final : public ISerializer {
public:
    std::vector<std::uint8_t> Serialize(const korv::SharedMessage& message) const override;
    std::shared_ptr<korv::SharedMessage> Deserialize(const std::vector<std::uint8_t>& bytes) const override;
};

// The serializers by name. Immutable after construction, so it may be shared between threads.
class SerializationManager {
public:
    static constexpr std::string_view FLATBUFFER = "flatbuffer";

    // One shared FlatbufferSerializer.
    static const std::shared_ptr<ISerializer>& Default();

    // Registers "flatbuffer".
    SerializationManager();

    // All: every registered name; Flatbuffer: "flatbuffer". Any other value throws
    // ArgumentOutOfRangeException naming "serializerType".
    std::vector<std::string> GetSupportedSerializerAlgorithms(SerializerType serializerType) const;

    // The registered serializer; an unknown name throws KeyNotFoundException
    // "Serializer with name '<name>' not found.".
    std::shared_ptr<ISerializer> GetSerializer(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::shared_ptr<ISerializer>>> serializers_;
};

}  // namespace quarnel::zeph
