/*
 * Covers the event records, their JSON and log texts, the string map they carry, and the stubs
 * that receive them. One sample telemetry event feeds the JSON and equality tests, which change
 * copies of it field by field. Records compare by value, but the string maps inside them compare
 * by identity, and several expectations rest on that difference. The last test also replaces the
 * current logger to capture what the statistics stub writes.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "shared/contracts/event_data_json.h"
#include "shared/contracts/event_data_legacy.h"
#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/contracts/statistic_event_receiver_stub.h"
#include "shared/framework/core/memory_logger.h"

namespace quarnel::ulmo {
namespace {

using client_telemetry::v2::TelemetryEvent;

// Parsed from upper case on purpose: the expected texts are in lower case, so they show that
// writing normalizes the letters.
const korv::Guid kUuid = korv::Guid::Parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// Leaves both session ids, PlayerId, ServerVersion and PlayerDetail unset, because the tests below
// rely on those fields being absent. Each call builds a new detail map, so two separate samples
// would not compare equal.
TelemetryEvent SampleTelemetry() {
    TelemetryEvent event;
    event.Uuid = kUuid;
    event.Timestamp = 1700000000123;
    event.DataSource = "shared_logic";
    event.EventName = "login";
    event.ClientVersion = "1.2.3";
    auto detail = std::make_shared<StringDictionary>();
    detail->Add("reason", "first");
    event.EventDetail = detail;
    return event;
}

TEST(TelemetryEventJson, LeavesOutAbsentKeysAndWritesLowerCaseGuids) {
    auto event = SampleTelemetry();
    const auto json = ToJson(event);
    EXPECT_FALSE(json.contains("PlayerId"));
    EXPECT_FALSE(json.contains("ServerVersion"));
    EXPECT_FALSE(json.contains("ClientSessionId"));
    EXPECT_FALSE(json.contains("PlayerDetail"));
    EXPECT_EQ(json.at("Uuid").as_string(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    // The value does not fit in 32 bits, so this also guards against narrowing on the way to JSON.
    EXPECT_EQ(json.at("Timestamp").as_int64(), 1700000000123);
    EXPECT_EQ(json.at("EventDetail").at("reason").as_string(), "first");

    // PlayerId is set before ServerSessionId but appears after it in the expected text: key order
    // is fixed by the writer, not by the order of assignment.
    event.PlayerId = "p1";
    event.ServerSessionId = kUuid;
    EXPECT_EQ(ToJsonText(event),
              R"({"Uuid":"6f9619ff-8b86-d011-b42d-00c04fc964ff","Timestamp":1700000000123,)"
              R"("DataSource":"shared_logic","EventName":"login","ServerSessionId":)"
              R"("6f9619ff-8b86-d011-b42d-00c04fc964ff","PlayerId":"p1","ClientVersion":"1.2.3",)"
              R"("EventDetail":{"reason":"first"}})");
}

TEST(TelemetryEventValue, OptionalGuidsAndMapIdentityTakePartInEquality) {
    const auto a = SampleTelemetry();
    auto b = a;  // shares the detail map
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // An absent id against a present one is enough to break equality.
    b.ClientSessionId = kUuid;
    EXPECT_NE(a, b);

    auto c = a;
    // Holds the same single pair as the original map but is a different object, so the events
    // differ even though their JSON would match.
    auto sameContent = std::make_shared<StringDictionary>();
    sameContent->Add("reason", "first");
    c.EventDetail = sameContent;
    EXPECT_NE(a, c);
    // The map prints its contents here, although equality looks only at which map it is.
    EXPECT_EQ(a.ToString(),
              "TelemetryEvent { Uuid = 6f9619ff-8b86-d011-b42d-00c04fc964ff, Timestamp = 1700000000123, "
              "DataSource = shared_logic, EventName = login, ClientSessionId = , ServerSessionId = , PlayerId = , "
              "ClientVersion = 1.2.3, ServerVersion = , EventDetail = {reason: first}, PlayerDetail =  }");
}

TEST(UlmoAnalyticEventModel, EmptyPlayerFieldsCompareHashPrintAndCopy) {
    UlmoAnalyticEventModel a;
    a.event_name = "Buy";
    a.player_params = std::make_shared<StringDictionary>();
    a.event_detail = std::make_shared<StringDictionary>();
    // Copies the pointers and not the maps, which is why the two records start out equal.
    UlmoAnalyticEventModel copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_EQ(a.GetHashCode(), copy.GetHashCode());
    EXPECT_NE(a.ToString().find("player_level = , server_version"), std::string::npos);
    // The copy shares its maps with the source.
    copy.event_detail->Add("k", "v");
    EXPECT_EQ(a.event_detail->Count(), 1u);

    // Only the copy has device ids at this point, so the records differ. Once the source gets a
    // separate but equally empty DeviceId they match again, which identity comparison would not
    // allow.
    copy.device_id = std::make_shared<DeviceId>();
    EXPECT_NE(a, copy);
    a.device_id = std::make_shared<DeviceId>();
    EXPECT_EQ(a, copy);  // nested device ids compare by value
    a.player_level = 0;
    EXPECT_NE(a, copy);  // absent level differs from 0

    const auto json = ToJson(a);
    // A level of 0 is written because it is present; only absent fields lose their key. In the
    // same way the device id, present but with no field set, becomes an empty object, while the
    // unset player_id is left out.
    EXPECT_EQ(json.at("player_level").as_int64(), 0);
    EXPECT_EQ(json.at("event_version").as_int64(), 0);
    EXPECT_TRUE(json.at("device_id").as_object().empty());
    EXPECT_FALSE(json.contains("player_id"));
    // The pair was added through the copy, yet it shows in the JSON of the source because both
    // hold the same map.
    EXPECT_EQ(json.at("event_detail").at("k").as_string(), "v");
}

TEST(RecordEquals, AbsentRecordsAreEqualOnlyToAbsent) {
    std::shared_ptr<DeviceId> none;
    auto some = std::make_shared<DeviceId>();
    EXPECT_TRUE(RecordEquals(none, std::shared_ptr<DeviceId>()));
    EXPECT_FALSE(RecordEquals(none, some));
    // Two distinct objects with equal fields are equal, so the comparison looks through the
    // pointers when both are present.
    EXPECT_TRUE(RecordEquals(some, std::make_shared<DeviceId>()));
}

// The pairs a, b and c take slots 0, 1 and 2. Removing b frees slot 1, d moves into it, and
// enumeration then yields a, d, c instead of the insertion order a, c, d.
TEST(StringDictionary, EnumeratesInSlotOrderReusingFreedSlots) {
    StringDictionary map;
    map.Add("a", "1");
    map.Add("b", "2");
    map.Add("c", std::nullopt);
    // The failed Add must leave the old value in place; the Set that follows replaces it without
    // moving the key from the front.
    EXPECT_THROW(map.Add("a", "x"), std::invalid_argument);
    map.Set("a", "3");
    EXPECT_TRUE(map.Remove("b"));
    map.Add("d", "4");
    std::vector<std::string> keys;
    map.ForEach([&](const std::string& key, const auto&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(map.At("a"), "3");
    EXPECT_THROW(map.At("b"), std::out_of_range);
    boost::json::value json;
    map.WriteJson(json);
    // Boost.JSON compares objects without regard to member order, so the slot order is proved by
    // the key list above and not by this line.
    EXPECT_EQ(json, boost::json::parse(R"({"a":"3","d":"4","c":null})"));
}

// Writes its text to the stream unchanged, so the logged line can be compared with the constructor
// argument.
struct TextEvent final : IProjectEvent {
    std::string text;
    explicit TextEvent(std::string t) : text(std::move(t)) {}
    void Serialize(MemoryStream& stream) const override { stream.Write(text); }
};

TEST(EventStubs, NullStubsDropEverythingAndStatisticStubLogs) {
    auto event = std::make_shared<UlmoAnalyticEventModel>();
    auto& receiver = *NullUlmoEventReceiver<UlmoAnalyticEventModel>::Instance();
    // The null entry checks that a batch may contain absent events.
    receiver.AddEvents(Priority::Normal, {event, nullptr});
    receiver.Flush();
    receiver.Clear();
    // A second Instance() call must return the same object, not an equal one.
    EXPECT_EQ(NullUlmoEventReceiver<UlmoAnalyticEventModel>::Instance().get(), &receiver);
    bool called = false;
    // The callback returns a completed task, so if the service did run it, the flag would be set
    // at once and the check below would catch it.
    NullUlmoEventsService<TelemetryEvent>::Instance()->AddEvent(
        Priority::Normal, nullptr, [&](std::shared_ptr<TelemetryEvent>) -> korv::Task<void> {
            called = true;
            return korv::Task<void>::Completed();
        });
    EXPECT_FALSE(called);
    client::NullUlmoEventReceiver::Instance()->AddEvent(client::Priority::High, nullptr);

    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    StatisticEventReceiverStub stub;
    // Three entries with a null in the middle must give exactly two log lines: the null is dropped
    // and the event after it is still logged.
    stub.AddEvents(Priority::Normal, {std::make_shared<TextEvent>("{\"a\":1}"), nullptr,
                                      std::make_shared<TextEvent>("second")});
    // Reset before the assertions, since a failing ASSERT_EQ returns at once and would otherwise
    // leave this logger installed for later tests. The local pointer keeps the captured entries
    // readable.
    korv::Logger::SetCurrent(nullptr);
    const auto entries = logger->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Statistics event: {\"a\":1}");
    EXPECT_EQ(entries[1].text, "Statistics event: second");
}

}  // namespace
}  // namespace quarnel::ulmo
