// Feeds arbitrary bytes to the serializer's reads of a module-like and a request-like type (with
// every container kind), to packed value arrays of records of 1, 12 and 255 bytes (any stored
// size byte and length: the read never passes the value and makes exactly (length - 1) / size
// records), to the profile document as a whole profile and as a patch over a stored
// one, to the generic byte-buffer, value and document serializers, to the key lookups, to the
// stream entry point, to the debug text and to the semantic comparison. Bodies and profiles arrive from outside,
// so no input may crash, hang or allocate without bound; bad input must end in
// SerializationException.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <sstream>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/serialization/bson_extensions.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/packed_array.h"

namespace fuzzing {

struct Stack {
    int type = 0;
    std::uint32_t itemId = 0;
    int amount = 0;
};
BOOST_DESCRIBE_STRUCT(Stack, (), (type, itemId, amount))

enum class Tier : std::uint8_t { None = 0 };
enum class Slot : std::int16_t { None = 0 };
enum class ItemKey : std::int32_t { None = 0 };
enum class Mask : std::uint64_t { None = 0 };

class ModuleState {
public:
    int level = 0;
    std::int64_t lastSeen = 0;
    std::uint64_t flags = 0;
    bool tutorialDone = false;
    float multiplier = 0;
    double ratio = 0;
    std::optional<std::string> name;
    std::string tag;
    std::vector<std::uint8_t> blob;
    korv::Guid session;
    korv::ObjectId hash;
    Stack reward;
    std::shared_ptr<ModuleState> previous;
    std::vector<Stack> stacks;
    std::optional<std::vector<std::int32_t>> levels;
    korv::SlotSet<std::string> seen;
    korv::SlotMap<ItemKey, Stack> byItem;
    korv::SlotMap<std::string, std::shared_ptr<ModuleState>> children;
    korv::SlotMap<std::int64_t, std::vector<bool>> marks;
    std::pair<std::int32_t, std::optional<std::string>> pair{0, std::nullopt};
    std::tuple<Tier, Slot, Mask> enums{};
    korv::Timestamp updated;
    korv::Duration cooldown;
    korv::ProfileDay day;
    BOOST_DESCRIBE_CLASS(ModuleState, (), (level, lastSeen, flags, tutorialDone, multiplier, ratio, name, tag, blob,
                                           session, hash, reward, previous, stacks, levels, seen, byItem, children,
                                           marks, pair, enums, updated, cooldown, day),
                         (), ())
};

class RequestBody {
public:
    std::int16_t slot = 0;
    std::optional<std::string> target;
    std::shared_ptr<Stack> cost;
    std::optional<std::vector<std::uint8_t>> payload;
    BOOST_DESCRIBE_CLASS(RequestBody, (), (slot, target, cost, payload), (), ())
};

// Stored data kept as generic BSON: raw module bytes, any value, a document.
struct RawState {
    korv::ByteBuffer buffer;
    korv::BsonValue value;
    korv::BsonDocument document;
    std::vector<korv::BsonDocument> history;
};
BOOST_DESCRIBE_STRUCT(RawState, (), (buffer, value, document, history))

// Packed records of the smallest, a middle and the largest storable size.
struct Narrow {
    std::uint8_t a;
};
struct Wide {
    std::uint32_t a, b, c;
};
struct Largest {
    std::uint8_t bytes[255];
};
struct PackedState {
    tamrows::PackedArray<Narrow> narrow;
    tamrows::PackedArray<Wide> wide;
    tamrows::PackedArray<Largest> largest;
    tamrows::PackedArray<Stack> stacks;
};
BOOST_DESCRIBE_STRUCT(PackedState, (), (narrow, wide, largest, stacks))

}  // namespace fuzzing

template <>
struct korv::SerializationTraits<fuzzing::PackedState> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<fuzzing::Stack> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<fuzzing::ModuleState> {
    static constexpr SharedSerializable sharedSerializable{};
    static constexpr auto properties = Members("level", "name");
};
template <>
struct korv::SerializationTraits<fuzzing::RawState> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<fuzzing::RequestBody> {
    static constexpr SharedSerializable sharedSerializable{.publicSet = true};
};

namespace {

// Reads the input, then checks that what was read writes and reads back to the same bytes.
template <class T>
void ReadAndRoundTrip(std::span<const std::uint8_t> input) {
    T value;
    try {
        korv::Serialization::Deserialize(input, value);
    } catch (const korv::SerializationException&) {
        return;
    }
    const std::vector<std::uint8_t> written = korv::Serialization::Serialize(value);
    (void)korv::BsonDataEquals(input, written);
    T again;
    korv::Serialization::Deserialize(written, again);
    if (korv::Serialization::Serialize(again) != written) {
        std::abort();
    }
}

// The record count a packed array must read from a stored value of `length` bytes.
std::size_t PackedCount(std::size_t length, std::uint8_t sizeByte) {
    return length < 2 || sizeByte == 0 ? 0 : (length - 1) / sizeByte;
}

template <class T>
void CheckPacked(const korv::BsonReader& element, std::span<const std::uint8_t> value) {
    tamrows::PackedArray<T> array;
    array.Deserialize(element);
    const std::size_t expected = value.empty() ? 0 : PackedCount(value.size(), value.back());
    if (static_cast<std::size_t>(array.Count()) != expected) {
        std::abort();
    }
}

// Reads the input as packed arrays (through the serializer, then round trip); for a valid
// document, every binary element of it is read into each packed record size directly.
void ReadPacked(std::span<const std::uint8_t> input) {
    fuzzing::PackedState state;
    try {
        korv::Serialization::Deserialize(input, state);
    } catch (const korv::SerializationException&) {
        return;
    }
    ReadAndRoundTrip<fuzzing::PackedState>(input);
    bson_t document;
    if (!bson_init_static(&document, input.data(), input.size())) {
        return;
    }
    korv::BsonReader members;
    if (!korv::BsonReader::ForDocument(document).EnterDocument(members)) {
        return;
    }
    while (members.Next()) {
        if (members.CurrentType() != BSON_TYPE_BINARY) {
            continue;
        }
        const std::span<const std::uint8_t> value = members.ReadBinary();
        CheckPacked<fuzzing::Narrow>(members, value);
        CheckPacked<fuzzing::Wide>(members, value);
        CheckPacked<fuzzing::Largest>(members, value);
    }
}

// Reads the input as generic BSON (a document member holding another type is the one
// NotSupportedException), writes it back, and checks that the written form reads back to the same
// values; then looks keys up and reads the input through the stream entry point.
void ReadGeneric(std::span<const std::uint8_t> input) {
    fuzzing::RawState state;
    try {
        korv::Serialization::Deserialize(input, state);
    } catch (const korv::SerializationException&) {
        return;
    } catch (const korv::NotSupportedException&) {
        return;
    }
    std::vector<std::uint8_t> written;
    try {
        written = korv::Serialization::Serialize(state);
    } catch (const korv::SerializationException&) {
        // Values nested within the depth bound on reading may exceed it where they are embedded.
        return;
    }
    fuzzing::RawState again;
    korv::Serialization::Deserialize(written, again);
    if (!(again.buffer == state.buffer) || !(again.value == state.value) || !(again.document == state.document) ||
        again.history.size() != state.history.size()) {
        std::abort();
    }
    bson_t document;
    bson_init_static(&document, input.data(), input.size());
    const korv::BsonReader reader = korv::BsonReader::ForDocument(document);
    for (const char* key : {"value", "document", "buffer", "_id"}) {
        try {
            (void)korv::BsonExtensions::LookupInt(reader, key);
        } catch (const korv::SerializationException&) {
        }
        try {
            (void)korv::BsonExtensions::LookupString(reader, key);
        } catch (const korv::SerializationException&) {
        }
    }
}

// The stream entry point reads the length prefix first; whatever it accepts reads as from bytes.
void ReadFromStream(std::span<const std::uint8_t> input) {
    std::stringstream stream(std::string(reinterpret_cast<const char*>(input.data()), input.size()));
    fuzzing::ModuleState state;
    try {
        korv::Serialization::Deserialize(stream, state);
    } catch (const korv::SerializationException&) {
    }
}

// A stored profile the patches are read over.
const korv::ProfileData& StoredProfile() {
    static const korv::ProfileData stored = [] {
        korv::ProfileData profile;
        profile.Id = "65a1b2c3d4e5f60718293a4b";
        profile.Hash = "h0";
        profile.Version = korv::StringVersion::FromString("1.45.0-1203");
        fuzzing::ModuleState state;
        state.level = 3;
        state.seen.insert("intro");
        state.byItem[fuzzing::ItemKey{7}] = fuzzing::Stack{1, 7, 2};
        profile.Set("ModuleState", korv::Serialization::Serialize(state));
        profile.Set("Other", korv::Serialization::Serialize(fuzzing::RequestBody{}));
        return profile;
    }();
    return stored;
}

// Reads the input as a patch over the stored profile: modules it does not name stay byte for byte,
// the result writes and reads back to the same record, and every module compares and prints.
void ReadProfilePatch(std::span<const std::uint8_t> input) {
    korv::ProfileData patched = StoredProfile();
    try {
        korv::Serialization::Deserialize(input, patched);
    } catch (const korv::SerializationException&) {
        return;
    }
    korv::ProfileData patch;
    korv::Serialization::Deserialize(input, patch);
    for (const auto& [name, bytes] : StoredProfile().Data) {
        if (patch[name] == nullptr && (patched[name] == nullptr || *patched[name] != bytes)) {
            std::abort();
        }
    }
    const korv::ProfileData again = korv::Serialization::Deserialize<korv::ProfileData>(korv::Serialization::Serialize(patched));
    if (again.Data != patched.Data || again.Id != patched.Id || again.Hash != patched.Hash) {
        std::abort();
    }
    for (const auto& [name, bytes] : patched.Data) {
        const korv::Bytes* stored = StoredProfile()[name];
        try {
            (void)korv::BsonDataEquals(&bytes, stored);
            (void)korv::BsonDataEquals(stored, &bytes);
        } catch (const korv::SerializationException&) {
        }
        (void)korv::Serialization::ToDebugString(bytes);
        ReadAndRoundTrip<fuzzing::ModuleState>(bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        return true;
    }();
    (void)installed;
    const std::span<const std::uint8_t> input(data, size);
    ReadAndRoundTrip<fuzzing::ModuleState>(input);
    ReadAndRoundTrip<fuzzing::RequestBody>(input);
    ReadAndRoundTrip<korv::ProfileData>(input);
    ReadAndRoundTrip<std::vector<fuzzing::Stack>>(input);
    ReadPacked(input);
    ReadProfilePatch(input);
    ReadGeneric(input);
    ReadFromStream(input);
    (void)korv::Serialization::ToDebugString(input);
    (void)korv::Serialization::ByteArrayToString(input);
    return 0;
}
