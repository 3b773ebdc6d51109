/*
 * Compares the JSON text of StatEventOld records in full, so the member order, the spacing and the
 * omitted members are all part of the check. The region follows the global edition switch, which
 * each test sets before it builds a record.
 */
#include "shared/profile/stat_event_old.h"

#include <gtest/gtest.h>

#include "shared/runtime/build_version.h"

namespace tamrows {
namespace {

std::string Text(const StatEventOld& record) {
    quarnel::MemoryStream stream;
    record.Serialize(stream);
    const auto bytes = stream.ToArray();
    return std::string(bytes.begin(), bytes.end());
}

// The member initializer saves the switch before the test body changes it, and TearDown puts it
// back for later tests.
class StatEventOldTest : public ::testing::Test {
protected:
    void TearDown() override { korv::BuildVersion::Chinese = chinese; }
    bool chinese = korv::BuildVersion::Chinese;
};

TEST_F(StatEventOldTest, UnsetMembersAreLeftOutAndTheRegionDependsOnTheEdition) {
    struct Case {
        bool partnerEdition;
        const char* expected;
    };
    const Case cases[] = {
        {false, R"({ "event" : "stat.events", "data" : { "event_type" : "Session", "event_action" : "SessionEnd", )"
                R"("server_region" : "ww" } })"},
        {true, R"({ "event" : "stat.events", "data" : { "event_type" : "Session", "event_action" : "SessionEnd", )"
               R"("server_region" : "cn" } })"},
    };
    for (const Case& c : cases) {
        korv::BuildVersion::Chinese = c.partnerEdition;
        StatEventOld record("Session", "SessionEnd");
        // Members set to false or 0 are left out just like untouched ones, so a reader cannot tell
        // the two apart.
        record.cheater = false;
        record.session = 0;
        EXPECT_EQ(Text(record), c.expected);
    }
}

TEST_F(StatEventOldTest, EventMembersComeBeforeThePlayerFactsAndFloatsAreWidened) {
    korv::BuildVersion::Chinese = false;
    StatEventOld record("Resource", "Award");
    // The members are assigned in another order than they are written: uuid is set first but
    // follows item_id in the text.
    record.uuid = "0123456789abcdef01234567";
    record.timestamp = 5000.0;
    record.cheater = true;
    // The nearest float to 0.1 is written with its digits as a double, 0.10000000149011612.
    record.amount = 0.1f;
    record.item_id = 12;
    // The detail is already JSON text and is stored as a string, so its quotes are escaped instead
    // of nesting an object.
    record.event_detail = R"({ "a" : 1 })";
    record.ltv = 2.5;
    EXPECT_EQ(Text(record),
              R"({ "event" : "stat.events", "data" : { "event_type" : "Resource", "event_action" : "Award", )"
              R"("event_detail" : "{ \"a\" : 1 }", "amount" : 0.10000000149011612, "item_id" : 12, )"
              R"("uuid" : "0123456789abcdef01234567", "timestamp" : 5000.0, "cheater" : true, "ltv" : 2.5, )"
              R"("server_region" : "ww" } })");
}

}  // namespace
}  // namespace tamrows
