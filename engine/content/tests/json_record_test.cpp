/*
 * Pins down how FromJson fills a described record and how ToJson writes it back. Most tests read
 * JSON text into the shared Plain record, then compare it field by field or by writing it out
 * again. A value of a wrong kind or range leaves a warning and the default, while broken text or
 * text over a cap throws a ContentError. Two small records declared here cover writing alone.
 */
#include "engine/content/json_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/content/tests/support/content_fixtures.h"
#include "engine/content/tests/support/expect_content_error.h"

namespace engine::content {
namespace {

using test_support::Inner;
using test_support::Mode;
using test_support::Plain;
using ::testing::ElementsAre;

// The value for big is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold
// exactly, so a detour through either would show.
constexpr const char* kEveryKind = R"({"flag":true,"small":-42,"big":18446744073709551615,"ratio":1.5,
    "precise":0.1,"mode":"Fast","text":"h\u00e9","maybe":"","list":[1,2,3],"inner":{"count":8,"label":"x"}})";

TEST(FromJson, ReadsEveryPlainKind) {
    std::vector<std::string> warnings;
    const Plain p = FromJson<Plain>(kEveryKind, "every", &warnings);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.small, -42);
    EXPECT_EQ(p.big, 18446744073709551615u);
    EXPECT_EQ(p.ratio, 1.5f);
    EXPECT_EQ(p.precise, 0.1);
    EXPECT_EQ(p.mode, Mode::Fast);
    EXPECT_EQ(p.text, "h\xc3\xa9");
    EXPECT_EQ(p.maybe, std::optional<std::string>(""));
    EXPECT_THAT(p.list, ElementsAre(1, 2, 3));
    EXPECT_EQ(p.inner.count, 8);
    EXPECT_EQ(p.inner.label, "x");
    EXPECT_TRUE(warnings.empty());
}

TEST(FromJson, RoundTripsThroughToJson) {
    const Plain read = FromJson<Plain>(kEveryKind);
    const std::string written = ToJson(read);
    // Writing, reading and writing again must give the same text; comparing text covers all
    // described fields in one check.
    EXPECT_EQ(ToJson(FromJson<Plain>(written)), written);
    // An enum read by name is written as its number: Fast comes out as 7.
    EXPECT_EQ(written,
              R"({"flag":true,"small":-42,"big":18446744073709551615,"ratio":1.5,"precise":0.1,"mode":7,)"
              R"("text":"hé","maybe":"","list":[1,2,3],"inner":{"count":8,"label":"x"}})");
}

TEST(FromJson, KeepsNoneApartFromEmptyText) {
    EXPECT_EQ(FromJson<Plain>(R"({"maybe":null})").maybe, std::nullopt);
    EXPECT_EQ(FromJson<Plain>(R"({"maybe":""})").maybe, std::optional<std::string>(""));
    Plain none;
    // maybe starts as "unset" and absent fields keep their defaults, so reading back nullopt shows
    // that ToJson wrote an explicit null.
    none.maybe.reset();
    EXPECT_EQ(FromJson<Plain>(ToJson(none)).maybe, std::nullopt);
}

TEST(FromJson, ReadsAnEnumByNameAndByNumber) {
    struct Case {
        const char* json;
        Mode expected;
        std::size_t warnings;
    };
    // 9999999999 is above the int32 maximum of 2147483647, so it falls back to the default Slow
    // with a warning, while 3 fits and is kept.
    const Case cases[] = {
        {R"({"mode":"Off"})", Mode::Off, 0},
        {R"({"mode":7})", Mode::Fast, 0},
        // A number that names no enumerator is still the number, as the runtime keeps it.
        {R"({"mode":3})", static_cast<Mode>(3), 0},
        {R"({"mode":"Medium"})", Mode::Slow, 1},
        {R"({"mode":true})", Mode::Slow, 1},
        {R"({"mode":9999999999})", Mode::Slow, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        EXPECT_EQ(FromJson<Plain>(c.json, "f", &warnings).mode, c.expected) << c.json;
        EXPECT_EQ(warnings.size(), c.warnings) << c.json;
    }
}

TEST(FromJson, KeepsInitialisersForAbsentFieldsAndWrongKinds) {
    struct Case {
        const char* json;
        const char* warning;  // empty: none
    };
    // 2147483648 is one more than an int32 can hold, and -1 is below the range of an unsigned
    // field. A nested field is named by its path, as in inner.count.
    const Case cases[] = {
        {R"({})", ""},
        {R"({"small":"12"})", "every: small: expected an integer in range; keeping the default"},
        {R"({"small":2147483648})", "every: small: expected an integer in range; keeping the default"},
        {R"({"big":-1})", "every: big: expected an integer in range; keeping the default"},
        {R"({"flag":1})", "every: flag: expected true or false; keeping the default"},
        {R"({"list":{}})", "every: list: expected an array; keeping the default"},
        {R"({"inner":{"count":"x"}})", "every: inner.count: expected an integer in range; keeping the default"},
        {R"({"inner":{"colour":1}})", "every: inner.colour: unknown field"},
        {R"({"extra":[1]})", "every: extra: unknown field"},
    };
    const Plain defaults;
    for (const Case& c : cases) {
        test_support::LogCapture log(core::LogType::Warning);
        std::vector<std::string> warnings;
        const Plain p = FromJson<Plain>(c.json, "every", &warnings);
        EXPECT_EQ(ToJson(p), ToJson(defaults)) << c.json;
        if (*c.warning == '\0') {
            EXPECT_TRUE(warnings.empty()) << c.json;
        } else {
            // A warning goes both to the caller's list and to the engine log, where it gains the
            // [Content] prefix.
            EXPECT_THAT(warnings, ElementsAre(c.warning)) << c.json;
            EXPECT_THAT(log.lines, ElementsAre(std::string("[Content] ") + c.warning)) << c.json;
        }
    }
}

struct FakeReceipt {
    std::string TransactionID;
    float Price = 0;
    int Product = 0;
    BOOST_DESCRIBE_CLASS(FakeReceipt, (), (TransactionID, Price, Product), (), ())
};

struct StatisticProfilingSampleInfo {
    std::string loadType;
    double bytesLoaded = 0;
    bool wasPaused = false;
    BOOST_DESCRIBE_CLASS(StatisticProfilingSampleInfo, (), (loadType, bytesLoaded, wasPaused), (), ())
};

TEST(ToJson, WritesMembersInDeclaredOrderCompactly) {
    // 4.99f is written as the shortest text for a float; widened to double first, it would come
    // out near 4.98999977.
    EXPECT_EQ(ToJson(FakeReceipt{"FAKE-0f8fad5b-d9cb-469f-a165-70867728950e", 4.99f, 1207}),
              R"({"TransactionID":"FAKE-0f8fad5b-d9cb-469f-a165-70867728950e","Price":4.99,"Product":1207})");
    EXPECT_EQ(ToJson(StatisticProfilingSampleInfo{"bundle \"a\"", 1048576, true}),
              R"({"loadType":"bundle \"a\"","bytesLoaded":1048576,"wasPaused":true})");
    // JSON has no infinity; a reader can tell null from any number.
    EXPECT_EQ(ToJson(StatisticProfilingSampleInfo{"", std::numeric_limits<double>::infinity(), false}),
              R"({"loadType":"","bytesLoaded":null,"wasPaused":false})");
}

TEST(FromJson, RefusesFilesOverTheCapsAndBrokenText) {
    const std::string deep = std::string(kMaxNesting, '[') + std::string(kMaxNesting, ']');
    // The object around the arrays adds a level: 1 + 64 = 65, one over the cap, while deep has
    // exactly 64.
    const std::string tooDeep = "{\"list\":" + std::string(kMaxNesting, '[') + std::string(kMaxNesting, ']') + "}";
    const std::string longText = "{\"text\":\"" + std::string(kMaxTextBytes + 1, 'a') + "\"}";
    // Spaces alone are not valid JSON, so getting the size message shows that the size is checked
    // before the text is parsed.
    const std::string huge(kMaxFileBytes + 1, ' ');
    struct Case {
        std::string json;
        const char* message;
    };
    // The byte ff never occurs in UTF-8, and c0 af is an overlong form of a slash, which UTF-8
    // forbids. A bad text is reported with its field path, a bad key without one.
    const Case cases[] = {
        {tooDeep, "big.json: nesting is deeper than the limit of 64 levels"},
        {longText, "big.json: text: a text is longer than the limit of 1 MiB"},
        {huge, "big.json: the file is larger than the limit of 16 MiB"},
        {"{\"inner\":{\"label\":\"a\xff\"}}", "big.json: inner.label: invalid UTF-8 in a text"},
        {"{\"fl\xc0\xafg\":1}", "big.json: invalid UTF-8 in a text"},
        {"{\"flag\":", "big.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        test_support::ExpectContentError([&] { FromJson<Plain>(c.json, "big.json"); }, c.message);
    }
    // Exactly at the nesting cap still reads.
    EXPECT_NO_THROW(ParseContent(deep, "deep"));
}

}  // namespace
}  // namespace engine::content
