/*
 * Checks how StatEvent fills two shapes of one analytics event: a flat record read through
 * oldFormat and a record with text dictionaries read through newFormat. The tests construct an
 * event, chain setters on it and compare both shapes, because one value can be written differently
 * in each. Detail and Param read the dictionaries directly, while the flat detail is checked
 * through FlatDetail, which has to run Build first. The current profile is shared state: the first
 * test clears it, and the last installs a server profile whose modules supply the player facts.
 */
#include "shared/profile/stat_event.h"

#include <gtest/gtest.h>

#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/config_ids.h"
#include "shared/profile/http_event.h"
#include "shared/profile/source_tag.h"
#include "shared/profile/tests/support/statistics_world.h"

namespace tamrows {
namespace {

// A config item and a component (a config object tagging its owner and file id).
class Crate final : public korv::GameItemBase {};
// The two ids differ, so a swap of the owner's id and the file id would show in the item test
// below.
class Shelf final : public korv::GameItemOrComponent, public ISourceTag {
public:
    std::optional<std::string> sourceType() const override { return std::nullopt; }
    std::int32_t sourceId() const override { return 40; }
    std::int32_t sourceExtra() const override { return 6; }
};

// Keeps a missing key apart from a stored null: the first gives the text "<absent>", the second
// nullopt. The dictionary pointer is not checked, so the event must have one.
std::optional<std::string> Detail(const StatEvent& event, std::string_view key) {
    const auto* value = event.newFormat().event_detail->Find(key);
    return value ? *value : std::optional<std::string>("<absent>");
}

// The "<absent>" text lets one table of expected texts also cover keys that must not be there,
// such as tpe_startup.
std::optional<std::string> Param(const StatEvent& event, std::string_view key) {
    const auto* value = event.newFormat().player_params->Find(key);
    return value ? *value : std::optional<std::string>("<absent>");
}

// Build hands out both records through its two pointers, and the flat one is read here. "<null>"
// means the event got no flat detail, which differs from an empty text.
std::string FlatDetail(StatEvent& event) {
    std::shared_ptr<StatEventOld> flat;
    std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> record;
    event.Build(flat, record);
    return flat->event_detail.value_or("<null>");
}

TEST(StatEventTest, ConstructionFillsBothRecordsWithoutAProfile) {
    // Without a current profile there is no player to read, so player_params stays empty and
    // player_id unset below.
    korv::Profile::SetCurrent(nullptr);
    StatEvent award("Resource", "Award", false, 1);
    const auto& record = award.newFormat();
    EXPECT_EQ(record.event_name, "se_trw_award");
    EXPECT_EQ(record.initiator, "server_client");
    EXPECT_EQ(record.app, "trw");
    EXPECT_EQ(record.event_version, 1);
    EXPECT_EQ(award.oldFormat().event_type, "Resource");
    EXPECT_EQ(award.oldFormat().event_action, "Award");
    ASSERT_TRUE(record.uuid);
    EXPECT_EQ(record.uuid->size(), 24u);
    // One id is shared by both records of an event.
    EXPECT_EQ(award.oldFormat().uuid, record.uuid);
    EXPECT_EQ(record.server_version, korv::BuildVersion::fullVersion);
    EXPECT_EQ(award.oldFormat().app_version, korv::BuildVersion::fullVersion);
    EXPECT_EQ(record.player_params->Count(), 0u);
    EXPECT_FALSE(record.player_id);

    // With true as the third argument the action becomes the event name as given, without the
    // se_trw_ prefix that "Award" received.
    StatEvent shared("Event", "firebase_sdk_initiated", true, 2);
    EXPECT_EQ(shared.newFormat().event_name, "firebase_sdk_initiated");
    StatEvent plain("Clicked");
    EXPECT_EQ(plain.oldFormat().event_type, "Event");
    EXPECT_EQ(plain.newFormat().event_name, "se_trw_clicked");
    // No field was added, so the flat detail stays null instead of becoming an empty document.
    EXPECT_EQ(FlatDetail(plain), "<null>");
}

TEST(StatEventTest, MigrateNameLowersCapitalsWithUnderscoresAndDropsSpaces) {
    // A capital becomes an underscore and its small letter, but the first one adds no second
    // underscore after the prefix: "ABC" gives a_b_c behind se_trw_. A space leaves nothing
    // behind, so words already in small letters run together.
    const std::pair<const char*, const char*> cases[] = {
        {"ABC", "se_trw_a_b_c"},
        {"", "se_trw_"},
        {"SceneClear", "se_trw_scene_clear"},
        {"Game event start", "se_trw_gameeventstart"},
        {"daily_bonus_collect", "se_trw_daily_bonus_collect"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(StatEvent::MigrateName(name), expected) << name;
}

TEST(StatEventTest, PlatformNamesAndDateTexts) {
    // Several store values share one platform name, but a sum of them is not taken apart: 3 is
    // Unknown although 1 and 2 are both android.
    const std::pair<std::int32_t, const char*> platforms[] = {
        {1, "android"}, {2, "android"}, {4, "android"}, {64, "android"}, {8, "ios"},
        {32, "ios"},    {16, "msstore"}, {0, "Unknown"}, {3, "Unknown"},  {5, "Unknown"},
    };
    for (const auto& [store, expected] : platforms) {
        EXPECT_EQ(StatEvent::ConvertPlatform(static_cast<PlatformStore>(store)), expected) << store;
    }
    EXPECT_EQ(StatEvent::ToStatSpecificDateTimeFormat(korv::Timestamp(0)), "1970-01-01T00:00:00.0000000Z");
    EXPECT_EQ(StatEvent::ToStatSpecificDateTimeFormat(korv::Timestamp(1700000000)), "2023-11-14T22:13:20.0000000Z");
    // 86399 seconds is the last second of the first day. The text keeps seven fraction digits and
    // cuts the rest: 123456789 ns gives .1234567, where rounding would give .1234568.
    const auto precise = StatEvent::Clock::time_point(std::chrono::seconds(86399) + std::chrono::nanoseconds(123456789));
    EXPECT_EQ(StatEvent::ToStatSpecificDateTimeFormat(precise), "1970-01-01T23:59:59.1234567Z");
}

TEST(StatEventTest, DetailFieldsKeepEveryPairInTheFlatDocumentAndTheLastInTheDictionary) {
    StatEvent twice("Twice");
    // The key "a" is repeated on purpose. The flat document appends all five pairs, while the
    // dictionary overwrites the first "a" and ends with 4 keys. A null text is written as an empty
    // one in both.
    twice.Field("a", 1).Field("a", 2).Field("s", std::optional<std::string>()).Field("d", 1.0).Field("f", 0.5);
    EXPECT_EQ(FlatDetail(twice), R"({ "a" : 1, "a" : 2, "s" : "", "d" : 1.0, "f" : 0.5 })");
    EXPECT_EQ(Detail(twice, "a"), "2");
    EXPECT_EQ(Detail(twice, "s"), "");
    // The same 1.0 reads "1.0" in the flat document but "1" in the dictionary.
    EXPECT_EQ(Detail(twice, "d"), "1");
    EXPECT_EQ(twice.newFormat().event_detail->Count(), 4u);

    StatEvent single("Single");
    // The single text replaces the flat document begun by Field, so "a" is gone from it. The
    // dictionary keeps "a" and adds the text under "info".
    single.Field("a", 1).DetailSingle("x");
    EXPECT_EQ(FlatDetail(single), "x");
    EXPECT_EQ(Detail(single, "a"), "1");
    EXPECT_EQ(Detail(single, "info"), "x");

    // A field after the single text starts a new document, which Build keeps.
    StatEvent restarted("Restarted");
    restarted.ValueSingle(5).Field("b", "y");
    EXPECT_EQ(FlatDetail(restarted), R"({ "b" : "y" })");
    // The dictionary keeps the single value even though the flat text no longer shows it.
    EXPECT_EQ(Detail(restarted, "value"), "5");

    HttpEvent value;
    value.event_type = "t";
    value.amount = 2;
    StatEvent json("Json");
    // The flat document nests the value as a real subdocument, while the dictionary holds the same
    // JSON as one text.
    json.FieldJson("value", value);
    EXPECT_EQ(FlatDetail(json), R"({ "value" : { "event_type" : "t", "amount" : 2.0 } })");
    EXPECT_EQ(Detail(json, "value"), R"({ "event_type" : "t", "amount" : 2.0 })");
}

TEST(StatEventTest, SettersFillTheFlatMembersAndTheDictionaryTexts) {
    StatEvent event("Spend");
    event.SetItem("currency", korv::ItemId{12}, 3)
        .SetSource("scene", korv::ItemId{7}, 2, "detail")
        .Amount(5, 20)
        .SetItemCost(0.1f)
        .PaymentPackageRaw("pack", std::nullopt)
        .SetChainInfo(true, "c", 3)
        .SetPosition(1.5f, -2.0f)
        .SetInitiator("client");
    const StatEventOld& flat = event.oldFormat();
    EXPECT_EQ(flat.item_type, "currency");
    EXPECT_EQ(flat.item_id, 12);
    EXPECT_EQ(flat.item_extra_id, 3);
    // The source detail goes to the flat record alone; the table below expects no such key in the
    // dictionary.
    EXPECT_EQ(flat.source_detail, "detail");
    EXPECT_EQ(flat.source_extra_id, 2);
    EXPECT_EQ(flat.amount, 5.0f);
    EXPECT_EQ(flat.amount_after, 20.0f);
    EXPECT_EQ(flat.payment_package, "pack");
    // Numbers are written in short form: 0.1f gives "0.1" without the extra digits of a widened
    // float, and -2.0f gives "-2". The payment store id passed as nullopt is present as empty
    // text, not absent.
    const std::pair<const char*, const char*> texts[] = {
        {"item_id", "12"},        {"source_id", "7"},      {"amount", "5"},         {"amount_after", "20"},
        {"item_cost", "0.1"},     {"payment_store_id", ""}, {"chain_complete", "0"}, {"chain_name", "c"},
        {"chain_element_id", "3"}, {"x", "1.5"},            {"y", "-2"},             {"source_detail", "<absent>"},
    };
    for (const auto& [key, expected] : texts) EXPECT_EQ(Detail(event, key), expected) << key;
    EXPECT_EQ(event.newFormat().initiator, "client");
}

TEST(StatEventTest, ItemOrComponentAndWebShopPayment) {
    Crate crate;
    crate.itemId = korv::ItemId{17};
    Shelf shelf;
    struct Case {
        const korv::GameItemOrComponent* item;
        const char* itemId;
        const char* extra;
    };
    // An item sets its id only; a component its owner's id and its file id; null sets nothing.
    const Case cases[] = {{&crate, "17", "<absent>"}, {&shelf, "40", "6"}, {nullptr, "<absent>", "<absent>"}};
    for (const Case& c : cases) {
        // A new event for each case, so an id set by an earlier case cannot hide a missing one.
        StatEvent event("Award");
        event.SetItemOrComponent(c.item);
        EXPECT_EQ(Detail(event, "item_id"), c.itemId);
        EXPECT_EQ(Detail(event, "item_extra_id"), c.extra);
    }

    const XsollaPurchase purchase{"x-77", "gems_small", 499};
    StatEvent paid("Payment");
    // The second call passes null and must leave the values of the first untouched.
    paid.XsollaPayment(&purchase).XsollaPayment(nullptr);
    // The records disagree on this key: the flat one holds "gems_small", while the dictionary
    // holds "x-77" and puts "gems_small" under payment_store_id.
    EXPECT_EQ(paid.oldFormat().payment_package, "gems_small");
    // The price is given in hundredths, so 499 becomes "4.99".
    const std::pair<const char*, const char*> texts[] = {
        {"payment_package", "x-77"}, {"payment_store_id", "gems_small"}, {"extension_package_id", "x-77"}, {"base_price", "4.99"}};
    for (const auto& [key, expected] : texts) EXPECT_EQ(Detail(paid, key), expected) << key;
    StatEvent unpaid("Payment");
    unpaid.XsollaPayment(nullptr);
    EXPECT_EQ(unpaid.newFormat().event_detail->Count(), 0u);
}

TEST(StatEventTest, PlayerFactsComeFromTheCurrentProfileWithoutMarkingModules) {
    testing::StatisticsWorld world;
    Status stored;
    stored.session = 4;
    stored.pstore = PlatformStore::AppStore;
    stored.platform = "iPhone";
    stored.installVersion = "1.0/1";
    auto& profile = world.Server(stored);
    // The first load at a new build takes every module for writing; start from a saved profile.
    profile.SaveChanged(std::nullopt);
    // Passing true takes the module without marking it for writing, so these direct assignments
    // leave it unmarked and the Dirty checks below test the event alone.
    profile.GetModule<testing::Inventory>(true).level = 9;
    profile.GetModule<testing::Inventory>(true).cashCount = 30;
    profile.GetModule<Payments>(true).ltv = 0.25;
    // The flag is a negative one: setting it turns the "sound" text to "0", while "music", left
    // alone, reads "1".
    profile.GetModule<ProfileExtra>(true).SetFlag(ProfileFlag::SoundDisabled, true);
    auto session = std::make_shared<Status::SessionInfo>();
    session->clientVersion = "2.0";
    session->ip = "127.0.0.1";
    session->idfa = "idfa-1";
    profile.GetModule<Status>(true).sessionInfo = session;

    StatEvent event("Resource", "Award", false, 1);
    EXPECT_FALSE(profile.Dirty<testing::Inventory>());
    EXPECT_FALSE(profile.Dirty<Payments>());
    const auto& record = event.newFormat();
    EXPECT_EQ(record.player_id, "player-1");
    EXPECT_EQ(record.session_id, "4");
    EXPECT_EQ(record.player_level, 9);
    EXPECT_EQ(record.event_location, "0");
    // Derived from the AppStore value in pstore; the flat record instead repeats the stored text
    // "iPhone".
    EXPECT_EQ(record.platform, "ios");
    EXPECT_EQ(record.app_version, "2.0");
    EXPECT_EQ(record.client_ip, "127.0.0.1");
    ASSERT_TRUE(record.device_id);
    EXPECT_EQ(record.device_id->idfa, "idfa-1");
    const std::pair<const char*, const char*> params[] = {
        {"cheater", "False"}, {"session", "4"},   {"install_timestamp", "1970-01-01T00:00:00.0000000Z"},
        {"install_app_version", "1.0/1"}, {"cash_after", "30"}, {"ltv", "0.25"}, {"server_region", "ww"},
        {"sound", "0"},       {"music", "1"},     {"tpe_startup", "<absent>"},
    };
    for (const auto& [key, expected] : params) EXPECT_EQ(Param(event, key), expected) << key;
    const StatEventOld& flat = event.oldFormat();
    EXPECT_EQ(flat.session, 4);
    EXPECT_EQ(flat.cash_after, 30.0f);
    EXPECT_EQ(flat.platform, "iPhone");
    // No install time was stored, so the flat number is 0 and the dictionary text is the 1970
    // epoch date.
    EXPECT_EQ(flat.install_timestamp, 0.0);
    EXPECT_EQ(flat.timestamp, profile.time().asJsTimestamp());
    EXPECT_EQ(event.Field("a", 1).ToDebugString(),
              "StatEvent {name: se_trw_award, time: " + record.timestamp.value_or("") +
                  ", player: player-1, location: 0, platform: ios, level: 9, server_version: " +
                  korv::BuildVersion::fullVersion + ", app_version: 2.0, details: [a: 1]}");
}

}  // namespace
}  // namespace tamrows
