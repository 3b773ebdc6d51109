// Writes and reads a module-like state of 30 mixed members through the serializer, next to a
// hand-written libbson encoder and a bson_iter walk of the same document.
#include <benchmark/benchmark.h>

#include <boost/describe/class.hpp>

#include <cstring>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/serialization/serialization.h"

namespace bench {

// Nested value of ModuleState. Its zero defaults matter to HandEncode, which leaves zero members
// out of the document.
struct Reward {
    int type = 0;
    int itemId = 0;
    int amount = 0;
};
// Boost.Describe sees only the members listed here, so a new field has to be added to this list as
// well as to HandEncode and HandDecode.
BOOST_DESCRIBE_STRUCT(Reward, (), (type, itemId, amount))

class ModuleState {
public:
    int level = 0;
    int experience = 0;
    int energy = 0;
    int cash = 0;
    int money = 0;
    int tokens = 0;
    int dayIndex = 0;
    int streak = 0;
    std::int64_t lastLogin = 0;
    std::int64_t created = 0;
    std::int64_t lastPurchase = 0;
    std::uint32_t flags = 0;
    std::uint64_t mask = 0;
    std::int16_t slot = 0;
    bool tutorialDone = false;
    bool musicOff = false;
    bool soundOff = false;
    bool tester = false;
    float multiplier = 0;
    float bonus = 0;
    double ratio = 0;
    double spent = 0;
    // An empty optional is left out of the document, whereas an optional holding an empty string
    // is written. The plain string device is written in either case.
    std::optional<std::string> name;
    std::optional<std::string> country;
    std::optional<std::string> lastScene;
    std::string device;
    korv::Guid session;
    korv::ObjectId hash;
    Reward reward;
    std::vector<std::uint8_t> seen;
    // The list runs in the same order in which HandEncode appends its keys. HandWrittenEncode
    // compares the two outputs byte for byte, so keep both orders in step when a member is added
    // or moved. The two empty lists at the end are the protected and private members.
    BOOST_DESCRIBE_CLASS(ModuleState, (),
                         (level, experience, energy, cash, money, tokens, dayIndex, streak, lastLogin, created,
                          lastPurchase, flags, mask, slot, tutorialDone, musicOff, soundOff, tester, multiplier, bonus,
                          ratio, spent, name, country, lastScene, device, session, hash, reward, seen),
                         (), ())
};

// Fills every member except musicOff and soundOff, which stay false. The hand encoder skips those
// two, so the document holds 28 of the 30 members.
ModuleState Sample() {
    ModuleState s;
    s.level = 42;
    s.experience = 123456;
    s.energy = 17;
    s.cash = 250;
    s.money = 99999;
    s.tokens = 3;
    s.dayIndex = 12;
    s.streak = 5;
    s.lastLogin = 1700000000000;
    s.created = 1600000000000;
    s.lastPurchase = 1650000000000;
    // The top bit is set on purpose of range: as a signed 32-bit value this is -2147483647, so it
    // exercises the unsigned to signed conversion in both directions.
    s.flags = 0x80000001u;
    s.mask = 0xffff0000ffffull;
    s.slot = -3;
    s.tutorialDone = true;
    s.tester = true;
    s.multiplier = 1.5f;
    s.bonus = 0.25f;
    s.ratio = 0.125;
    s.spent = 19.99;
    s.name = "Player One";
    s.country = "NL";
    s.lastScene = "Farm";
    s.device = "Pixel 7";
    s.session = korv::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    // Dereferencing relies on the parse succeeding; the literal has 24 hex digits, which make the
    // 12 bytes of an ObjectId.
    s.hash = *korv::ObjectId::TryParse("0123456789abcdef01234567");
    s.reward = {3, 1001, 20};
    s.seen = {1, 2, 3, 4, 5, 6, 7, 8};
    return s;
}

// The key length of -1 lets libbson measure the key itself, while the text's length is passed
// explicitly, so the text is not cut at an embedded zero byte.
void AppendText(bson_t* d, const char* key, const std::optional<std::string>& text) {
    if (text) {
        bson_append_utf8(d, key, -1, text->data(), static_cast<int>(text->size()));
    }
}

// Builds the document member by member, omitting zero numbers and false flags, and returns its own
// copy of the bytes. A reader must therefore treat a missing key as the default value.
std::vector<std::uint8_t> HandEncode(const ModuleState& s) {
    bson_t d;
    bson_init(&d);
    auto i32 = [&](const char* key, std::int32_t v) {
        if (v != 0) bson_append_int32(&d, key, -1, v);
    };
    auto i64 = [&](const char* key, std::int64_t v) {
        if (v != 0) bson_append_int64(&d, key, -1, v);
    };
    auto boolean = [&](const char* key, bool v) {
        if (v) bson_append_bool(&d, key, -1, v);
    };
    // Floats are widened to double, which loses nothing: 1.5f is stored as 1.5. Negative zero
    // compares equal to 0 and is skipped, while NaN compares unequal and is written.
    auto real = [&](const char* key, double v) {
        if (v != 0) bson_append_double(&d, key, -1, v);
    };
    i32("level", s.level);
    i32("experience", s.experience);
    i32("energy", s.energy);
    i32("cash", s.cash);
    i32("money", s.money);
    i32("tokens", s.tokens);
    i32("dayIndex", s.dayIndex);
    i32("streak", s.streak);
    i64("lastLogin", s.lastLogin);
    i64("created", s.created);
    i64("lastPurchase", s.lastPurchase);
    // BSON's 32-bit integer is signed, so the cast keeps the bit pattern: 0x80000001 is stored as
    // -2147483647, and HandDecode casts it back to 0x80000001.
    i32("flags", static_cast<std::int32_t>(s.flags));
    i64("mask", static_cast<std::int64_t>(s.mask));
    i32("slot", s.slot);
    boolean("tutorialDone", s.tutorialDone);
    boolean("musicOff", s.musicOff);
    boolean("soundOff", s.soundOff);
    boolean("tester", s.tester);
    real("multiplier", s.multiplier);
    real("bonus", s.bonus);
    real("ratio", s.ratio);
    real("spent", s.spent);
    AppendText(&d, "name", s.name);
    AppendText(&d, "country", s.country);
    AppendText(&d, "lastScene", s.lastScene);
    bson_append_utf8(&d, "device", -1, s.device.data(), static_cast<int>(s.device.size()));
    const auto guid = s.session.ToByteArray();
    bson_append_binary(&d, "session", -1, BSON_SUBTYPE_BINARY, guid.data(), 16);
    bson_oid_t oid;
    std::memcpy(oid.bytes, s.hash.Bytes().data(), 12);
    bson_append_oid(&d, "hash", -1, &oid);
    bson_t child;
    // The nested document is begun unconditionally, so an all-zero reward still produces an empty
    // document under its key. Until the matching end call, the parent must not be appended to.
    bson_append_document_begin(&d, "reward", -1, &child);
    if (s.reward.type != 0) bson_append_int32(&child, "type", -1, s.reward.type);
    if (s.reward.itemId != 0) bson_append_int32(&child, "itemId", -1, s.reward.itemId);
    if (s.reward.amount != 0) bson_append_int32(&child, "amount", -1, s.reward.amount);
    bson_append_document_end(&d, &child);
    // The bytes go out as one binary element, not as a BSON array with a key per entry.
    bson_append_binary(&d, "seen", -1, BSON_SUBTYPE_BINARY, s.seen.data(), static_cast<std::uint32_t>(s.seen.size()));
    const std::uint8_t* data = bson_get_data(&d);
    // The buffer belongs to the bson_t, so it has to be copied before bson_destroy releases it.
    std::vector<std::uint8_t> bytes(data, data + d.len);
    bson_destroy(&d);
    return bytes;
}

// Expects the iterator to stand on a UTF-8 element. The text is copied out of the document, so the
// target does not depend on the buffer afterwards.
void ReadText(const bson_iter_t& it, std::optional<std::string>& target) {
    std::uint32_t length = 0;
    const char* text = bson_iter_utf8(&it, &length);
    target.emplace(text, length);
}

// Walks the document once and assigns the members whose keys it meets. Unknown keys are passed
// over, and members without a key keep their earlier value, so decoding into a used target does
// not reset what the encoder omitted.
void HandDecode(const std::vector<std::uint8_t>& bytes, ModuleState& s) {
    bson_t d;
    // The bson_t only borrows the bytes, so the vector must outlive the walk and there is nothing
    // to destroy afterwards.
    bson_init_static(&d, bytes.data(), bytes.size());
    bson_iter_t it;
    bson_iter_init(&it, &d);
    while (bson_iter_next(&it)) {
        const char* k = bson_iter_key(&it);
        // Keys are tested in the order they are written, so later members cost more comparisons:
        // level matches at once, while seen is reached after 29 failed tests.
        if (!std::strcmp(k, "level")) s.level = bson_iter_int32(&it);
        else if (!std::strcmp(k, "experience")) s.experience = bson_iter_int32(&it);
        else if (!std::strcmp(k, "energy")) s.energy = bson_iter_int32(&it);
        else if (!std::strcmp(k, "cash")) s.cash = bson_iter_int32(&it);
        else if (!std::strcmp(k, "money")) s.money = bson_iter_int32(&it);
        else if (!std::strcmp(k, "tokens")) s.tokens = bson_iter_int32(&it);
        else if (!std::strcmp(k, "dayIndex")) s.dayIndex = bson_iter_int32(&it);
        else if (!std::strcmp(k, "streak")) s.streak = bson_iter_int32(&it);
        else if (!std::strcmp(k, "lastLogin")) s.lastLogin = bson_iter_int64(&it);
        else if (!std::strcmp(k, "created")) s.created = bson_iter_int64(&it);
        else if (!std::strcmp(k, "lastPurchase")) s.lastPurchase = bson_iter_int64(&it);
        else if (!std::strcmp(k, "flags")) s.flags = static_cast<std::uint32_t>(bson_iter_int32(&it));
        else if (!std::strcmp(k, "mask")) s.mask = static_cast<std::uint64_t>(bson_iter_int64(&it));
        else if (!std::strcmp(k, "slot")) s.slot = static_cast<std::int16_t>(bson_iter_int32(&it));
        else if (!std::strcmp(k, "tutorialDone")) s.tutorialDone = bson_iter_bool(&it);
        else if (!std::strcmp(k, "musicOff")) s.musicOff = bson_iter_bool(&it);
        else if (!std::strcmp(k, "soundOff")) s.soundOff = bson_iter_bool(&it);
        else if (!std::strcmp(k, "tester")) s.tester = bson_iter_bool(&it);
        else if (!std::strcmp(k, "multiplier")) s.multiplier = static_cast<float>(bson_iter_double(&it));
        else if (!std::strcmp(k, "bonus")) s.bonus = static_cast<float>(bson_iter_double(&it));
        else if (!std::strcmp(k, "ratio")) s.ratio = bson_iter_double(&it);
        else if (!std::strcmp(k, "spent")) s.spent = bson_iter_double(&it);
        else if (!std::strcmp(k, "name")) ReadText(it, s.name);
        else if (!std::strcmp(k, "country")) ReadText(it, s.country);
        else if (!std::strcmp(k, "lastScene")) ReadText(it, s.lastScene);
        else if (!std::strcmp(k, "device")) {
            std::uint32_t length = 0;
            const char* text = bson_iter_utf8(&it, &length);
            // Assigning with the length copies the text and can reuse the storage the string
            // already has from an earlier pass.
            s.device.assign(text, length);
        } else if (!std::strcmp(k, "session")) {
            bson_subtype_t subtype;
            std::uint32_t length = 0;
            const std::uint8_t* data = nullptr;
            bson_iter_binary(&it, &subtype, &length, &data);
            s.session = korv::Guid::FromByteArray({data, length});
        } else if (!std::strcmp(k, "hash")) {
            std::array<std::uint8_t, 12> raw{};
            // The iterator yields a pointer into the document, so the 12 bytes are copied into an
            // array before the ObjectId is built from them.
            std::memcpy(raw.data(), bson_iter_oid(&it)->bytes, 12);
            s.hash = korv::ObjectId(raw);
        } else if (!std::strcmp(k, "reward")) {
            bson_iter_t child;
            // The child iterator walks the embedded document on its own, leaving the outer one on
            // the reward element, from which the main loop then continues.
            bson_iter_recurse(&it, &child);
            while (bson_iter_next(&child)) {
                const char* ck = bson_iter_key(&child);
                if (!std::strcmp(ck, "type")) s.reward.type = bson_iter_int32(&child);
                else if (!std::strcmp(ck, "itemId")) s.reward.itemId = bson_iter_int32(&child);
                else if (!std::strcmp(ck, "amount")) s.reward.amount = bson_iter_int32(&child);
            }
        } else if (!std::strcmp(k, "seen")) {
            bson_subtype_t subtype;
            std::uint32_t length = 0;
            const std::uint8_t* data = nullptr;
            bson_iter_binary(&it, &subtype, &length, &data);
            // Replaces the old contents, so a repeated decode does not pile up entries; a zero
            // length leaves the vector empty.
            s.seen.assign(data, data + length);
        }
    }
}

}  // namespace bench

// These specialisations belong to korv, so they stand outside namespace bench. They must come
// before the first use that would instantiate the traits for these types, and so before the
// benchmarks below.
template <>
struct korv::SerializationTraits<bench::Reward> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<bench::ModuleState> {
    static constexpr SharedSerializable sharedSerializable{.publicSet = true};
};

namespace {

// Swaps in a silent logger so that log output does not enter the serializer timings. Nothing here
// puts the earlier logger back.
void Quiet() { korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>()); }

void SerializerEncode(benchmark::State& state) {
    Quiet();
    const bench::ModuleState sample = bench::Sample();
    for (auto _ : state) {
        benchmark::DoNotOptimize(korv::Serialization::Serialize(sample));
    }
}
BENCHMARK(SerializerEncode);

void HandWrittenEncode(benchmark::State& state) {
    const bench::ModuleState sample = bench::Sample();
    // Checked once, before timing: the comparison is fair only if both encoders produce identical
    // bytes. It also catches a member added to ModuleState, and given a value in Sample, but
    // forgotten in HandEncode.
    if (bench::HandEncode(sample) != korv::Serialization::Serialize(sample)) {
        state.SkipWithError("the hand-written encoder writes other bytes");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::HandEncode(sample));
    }
}
BENCHMARK(HandWrittenEncode);

void SerializerDecode(benchmark::State& state) {
    Quiet();
    // Encoded once outside the loop, so only decoding is timed. The target is reused as well,
    // which means passes after the first overwrite members that are already filled.
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(bench::Sample());
    bench::ModuleState target;
    for (auto _ : state) {
        korv::Serialization::Deserialize(bytes, target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(SerializerDecode);

void HandWrittenDecode(benchmark::State& state) {
    // Uses the serializer's output as input, so both decoders read the same document.
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(bench::Sample());
    bench::ModuleState target;
    for (auto _ : state) {
        bench::HandDecode(bytes, target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(HandWrittenDecode);

// Adds a validation pass, including a UTF-8 check, before each hand decode. Set beside
// HandWrittenDecode it shows what validating costs; it takes no part in the pairs listed at the
// end.
void HandWrittenDecodeValidated(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(bench::Sample());
    bench::ModuleState target;
    for (auto _ : state) {
        bson_t d;
        bson_init_static(&d, bytes.data(), bytes.size());
        // The null argument means the offset of an invalid element is not requested; the verdict
        // is kept only so that the call is not optimised away.
        benchmark::DoNotOptimize(bson_validate(&d, BSON_VALIDATE_UTF8, nullptr));
        bench::HandDecode(bytes, target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(HandWrittenDecodeValidated);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: serializer_encode SerializerEncode HandWrittenEncode 1.25
// pair: serializer_decode SerializerDecode HandWrittenDecode 1.15
