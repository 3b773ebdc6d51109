/*
 * Maps encoding names to serializer objects. The constructor registers the one shared instance
 * from Default, so every manager hands out the same object, and lookups only read the list.
 */
#include "client/network/contract/serialization_manager.h"

#include "client/network/contract/wire_errors.h"

namespace quarnel::zeph {

std::vector<std::uint8_t> FlatbufferSerializer::Serialize(const korv::SharedMessage&) const {
    throw NotImplementedException();
}

std::shared_ptr<korv::SharedMessage> FlatbufferSerializer::Deserialize(const std::vector<std::uint8_t>&) const {
    throw NotImplementedException();
}

const std::shared_ptr<ISerializer>& SerializationManager::Default() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const std::shared_ptr<ISerializer> instance = std::make_shared<FlatbufferSerializer>();
    return instance;
}

SerializationManager::SerializationManager() { serializers_.emplace_back(FLATBUFFER, Default()); }

std::vector<std::string> SerializationManager::GetSupportedSerializerAlgorithms(SerializerType serializerType) const {
    switch (serializerType) {
        case SerializerType::All: {
            std::vector<std::string> names;
            for (const auto& entry : serializers_) {
                names.push_back(entry.first);
            }
            return names;
        }
        case SerializerType::Flatbuffer:
            // Answers from the constant without consulting the registered list.
            return {std::string(FLATBUFFER)};
    }
    // Reached only by a number cast to the enum that names no member, such as 2.
    throw ArgumentOutOfRangeException("serializerType", "Specified argument was out of the range of valid values. "
                                                        "(Parameter 'serializerType')");
}

std::shared_ptr<ISerializer> SerializationManager::GetSerializer(std::string_view name) const {
    // Names are compared exactly, including case, so "Flatbuffer" is not found.
    for (const auto& entry : serializers_) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    throw KeyNotFoundException("Serializer with name '" + std::string(name) + "' not found.");
}

}  // namespace quarnel::zeph
