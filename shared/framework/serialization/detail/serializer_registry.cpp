#include "shared/framework/serialization/detail/serializer_registry.h"

#include <atomic>
#include <map>
#include <unordered_map>

#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/detail/registry_generation.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/framework/serialization/bson_document.h"
#include "shared/framework/serialization/byte_buffer.h"
#include "shared/framework/serialization/value_serializers.h"

namespace korv::detail {

namespace {

struct RegistryState {
    std::recursive_mutex lock;
    std::unordered_map<std::type_index, std::shared_ptr<ISerializer>> serializers;
    std::vector<std::shared_ptr<ISerializer>> order;
    std::vector<std::shared_ptr<ISerializer>> replaced;
    std::unordered_map<std::type_index, SerializableType> types;
    std::map<std::string, std::type_index, std::less<>> typesByName;

    void Add(std::type_index type, std::shared_ptr<ISerializer> serializer) {
        auto [entry, inserted] = serializers.try_emplace(type, serializer);
        if (!inserted) {
            replaced.push_back(entry->second);
            for (auto& registered : order) {
                if (registered == entry->second) {
                    registered = serializer;
                }
            }
            entry->second = serializer;
        } else {
            order.push_back(serializer);
        }
    }

    template <class T>
    void AddBuiltIn() {
        Add(typeid(T), std::make_shared<CodecSerializer<T>>());
    }

    RegistryState() {
        AddBuiltIn<std::int32_t>();
        AddBuiltIn<std::int16_t>();
        AddBuiltIn<std::uint32_t>();
        AddBuiltIn<std::int64_t>();
        AddBuiltIn<std::uint64_t>();
        AddBuiltIn<bool>();
        AddBuiltIn<std::optional<std::string>>();
        AddBuiltIn<std::string>();
        AddBuiltIn<float>();
        AddBuiltIn<double>();
        AddBuiltIn<std::vector<std::uint8_t>>();
        AddBuiltIn<std::optional<std::vector<std::uint8_t>>>();
        AddBuiltIn<ByteBuffer>();
        AddBuiltIn<ObjectId>();
        AddBuiltIn<Guid>();
        AddBuiltIn<BsonValue>();
        AddBuiltIn<BsonDocument>();
    }
};

// Bumped after every change of the registry, under its lock.
std::atomic<std::uint64_t> generation{1};

RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

std::uint64_t RegistryGeneration() noexcept { return generation.load(std::memory_order_acquire); }

std::recursive_mutex& SerializerRegistry::Lock() { return State().lock; }

ISerializer* SerializerRegistry::Find(std::type_index type) {
    RegistryState& state = State();
    std::lock_guard lock(state.lock);
    const auto found = state.serializers.find(type);
    return found == state.serializers.end() ? nullptr : found->second.get();
}

void SerializerRegistry::Put(std::type_index type, std::shared_ptr<ISerializer> serializer) {
    RegistryState& state = State();
    std::lock_guard lock(state.lock);
    state.Add(type, std::move(serializer));
    generation.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<const ISerializer*> SerializerRegistry::Snapshot() {
    RegistryState& state = State();
    std::lock_guard lock(state.lock);
    std::vector<const ISerializer*> all;
    all.reserve(state.order.size());
    for (const auto& serializer : state.order) {
        all.push_back(serializer.get());
    }
    return all;
}

void SerializerRegistry::PutType(SerializableType type) {
    RegistryState& state = State();
    std::lock_guard lock(state.lock);
    state.typesByName.insert_or_assign(type.fullName, type.type);
    const std::type_index key = type.type;
    state.types.insert_or_assign(key, std::move(type));
    generation.fetch_add(1, std::memory_order_acq_rel);
}

const SerializableType* SerializerRegistry::FindType(std::type_index type) {
    RegistryState& state = State();
    std::lock_guard lock(state.lock);
    const auto found = state.types.find(type);
    return found == state.types.end() ? nullptr : &found->second;
}

const SerializableType* SerializerRegistry::FindType(std::string_view fullName) {
    RegistryState& state = State();
    std::lock_guard lock(state.lock);
    const auto found = state.typesByName.find(fullName);
    return found == state.typesByName.end() ? nullptr : FindType(found->second);
}

void SerializerRegistry::WarnNotSerializable(const std::type_info& type) {
    Logger::Current().LogWarning(
        "Type " + SimpleTypeName(type) +
        " is not serializable. It should be marked as [SharedSerializable] or [CustomSerializer] or implement "
        "ISelfSerializer or a custom serializer should be registered for it");
}

}  // namespace korv::detail
