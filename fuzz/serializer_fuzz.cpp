// Feeds arbitrary bytes to the serializer's reads of a module-like and a request-like type, to the
// debug text and to the semantic comparison. Bodies arrive from clients, so no input may crash,
// hang or allocate without bound; bad input must end in SerializationException.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/serialization.h"

namespace fuzzing {

struct Stack {
    int type = 0;
    std::uint32_t itemId = 0;
    int amount = 0;
};
BOOST_DESCRIBE_STRUCT(Stack, (), (type, itemId, amount))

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
    BOOST_DESCRIBE_CLASS(ModuleState, (), (level, lastSeen, flags, tutorialDone, multiplier, ratio, name, tag, blob,
                                           session, hash, reward, previous),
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

class SilentLogger final : public korv::ILogger {
public:
    void Log(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogException(const std::exception&) override {}
};

}  // namespace fuzzing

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        korv::Logger::SetCurrent(std::make_shared<fuzzing::SilentLogger>());
        return true;
    }();
    (void)installed;
    const std::span<const std::uint8_t> input(data, size);
    ReadAndRoundTrip<fuzzing::ModuleState>(input);
    ReadAndRoundTrip<fuzzing::RequestBody>(input);
    (void)korv::Serialization::ToDebugString(input);
    (void)korv::Serialization::ByteArrayToString(input);
    return 0;
}
