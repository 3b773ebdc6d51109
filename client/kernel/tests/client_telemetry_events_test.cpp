/*
 * Checks the events that ClientTelemetry puts into the client's queue: their names, the order of
 * their keys and their values. A test replaces parts of the environment through SetUpWith, calls a
 * Send method and reads the queue back through the fixture's helpers. Time comes from two sources
 * that tests move separately: the fixture's now, behind values such as adtime, and Frame, which
 * drives the performance measurement. The last part adds loaded configs, since offer events depend
 * on which offers the telemetry config watches.
 */
#include "client/kernel/client_telemetry.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "client/kernel/tests/support/telemetry_fixture.h"
#include "client/kernel/user_device_info.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::client {
namespace {

using namespace std::chrono_literals;
using testing::ClientTelemetryTest;
using KeyList = std::vector<std::string>;

// The order matters in both lists, because the tests compare whole key sequences and not sets.
const KeyList TimeKeys{"realtime", "focus", "adtime"};
const KeyList AdKeys{"network", "place", "unit"};

// Takes the first list by value, so the shared constants are not changed and calls can be nested.
KeyList Concat(KeyList keys, const KeyList& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// Each event writes its own keys first, then the time keys, then for some events the ad keys. An
// ad key that the event already wrote is not added again: adRequested brings its own place, so
// just network and unit follow, and adResultInterst brings network and place, so just unit
// follows.
TEST_F(ClientTelemetryTest, TextEventsCarryTheirKeysInOrderThenTimeAndAdInfo) {
    SetUpWith([](auto& env) { env.detailedAdInfo = [] { return DetailedAdInfo{"Net", "mediatorPlace", "unit-7"}; }; });
    struct Case {
        const char* name;
        std::function<void()> send;
        KeyList keys;
        std::vector<std::pair<const char*, const char*>> values;
    };
    const std::vector<std::pair<AppExitReason, std::int32_t>> history{{AppExitReason::Anr, 2}, {AppExitReason::RuntimeAnr, 1}};
    // Flags are written as 0 or 1, costs with two decimals and memory in MB: 3 * 1024 * 1024 / 2
    // bytes is 1572864, which gives 1.50MB. In the history text a reason appears as its number, 6
    // for Anr and 99 for RuntimeAnr.
    const Case cases[] = {
        {"adActivated", [&] { ClientTelemetry::SendAdActivatedEvent(true, false, "ram", true, false, 3, history); },
         Concat({"active", "device", "blockRestr", "restrDetail", "blockDetail", "blockExit", "badExits", "history"}, TimeKeys),
         {{"active", "0"}, {"blockRestr", "0"}, {"restrDetail", "ram"}, {"blockDetail", "1"}, {"badExits", "3"},
          {"history", R"({ "6": 2,"99": 1 })"}}},
        {"adLoadStart", [] { ClientTelemetry::SendAdLoadStart(); }, Concat({"device"}, TimeKeys), {{"device", "Phone"}}},
        {"adLoaded", [] { ClientTelemetry::SendAdLoadedEvent(); }, Concat(Concat({"device"}, TimeKeys), AdKeys),
         {{"network", "Net"}, {"place", "mediatorPlace"}, {"unit", "unit-7"}}},
        {"adRequested", [] { ClientTelemetry::SendAdRequestedEvent(true, "chest"); },
         Concat(Concat({"device", "rewarded", "place"}, TimeKeys), {"network", "unit"}),
         {{"rewarded", "1"}, {"place", "chest"}, {"network", "Net"}}},
        {"adResultInterst",
         [] { ClientTelemetry::SendAdResultEvent(AdsType::Interstitial, AdsRewardResult::Skip, 1.5f, "Other", "map"); },
         Concat(Concat({"device", "result", "costUsd", "network", "place"}, TimeKeys), {"unit"}),
         {{"result", "Skip"}, {"costUsd", "1.50"}, {"network", "Other"}, {"place", "map"}, {"adtime", "0.00"}}},
        {"adSkipped", [] { ClientTelemetry::SendAdSkippedEvent("chest"); }, Concat({"device", "placement"}, TimeKeys),
         {{"placement", "chest"}}},
        {"RKNWarningShow", [] { ClientTelemetry::SendRKNWarningShowEvent(); }, Concat({"device"}, TimeKeys), {}},
        {"locationMemory", [] { ClientTelemetry::SendLocationMemory("Forest", 3 * 1024 * 1024 / 2, 5 << 20); },
         Concat({"device", "location", "memory", "memoryOS"}, TimeKeys),
         {{"location", "Forest"}, {"memory", "1.50MB"}, {"memoryOS", "5.00MB"}}},
    };
    for (const Case& c : cases) {
        c.send();
        // Events of earlier cases stay in the queue, so the lookup goes by name and each name
        // occurs in one case.
        const auto sent = Sent(c.name);
        // Has to stop the test, as the lines below read sent[0].
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(Keys(sent[0]), c.keys) << c.name;
        for (const auto& [key, value] : c.values) EXPECT_EQ(Value(sent[0], key), value) << c.name << " " << key;
    }
}

TEST_F(ClientTelemetryTest, OnlyRealAdResultsAreSentAndMoveTheAdTime) {
    ClientTelemetry::SendAdResultEvent(AdsType::Fake, AdsRewardResult::Success, 1, "Fake", "chest");
    ClientTelemetry::SendRKNWarningShowEvent();
    EXPECT_EQ(client->QueueSize(), 1u);
    EXPECT_EQ(Value(Sent("RKNWarningShow")[0], "adtime"), "null");
    ClientTelemetry::SendAdResultEvent(AdsType::Rewarded, AdsRewardResult::UnavailableWithReward, 0.5f, "Net", "chest");
    now += 2s;
    ClientTelemetry::SendRKNWarningShowEvent();
    const auto rewarded = Sent("adResult");
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(Value(rewarded[0], "result"), "UnavailableWithReward");
    EXPECT_EQ(Value(rewarded[0], "adtime"), "0.00");
    EXPECT_EQ(Value(Sent("RKNWarningShow")[1], "adtime"), "2.00");
}

// A second call restarts the measurement. The first began at 0 s and would have been due at 120 s;
// after 60 + 119 frames of one second nothing has been sent, as the second is just 119 s old.
// Three more frames carry it past two minutes, and the frames after the report do not produce
// another.
TEST_F(ClientTelemetryTest, ScenePerformanceReportsOnceAfterTwoMinutesOfTheLatestMeasurement) {
    ClientTelemetry::SendScenePerformance();
    for (int i = 0; i < 60; ++i) Frame(1.0f);
    ClientTelemetry::SendScenePerformance();
    for (int i = 0; i < 119; ++i) Frame(1.0f);
    EXPECT_TRUE(Sent("fps").empty()) << "the first measurement was replaced";
    Frame(1.0f);
    Frame(1.0f);
    Frame(1.0f);
    const auto fps = Sent("fps");
    ASSERT_EQ(fps.size(), 1u);
    EXPECT_EQ(Keys(fps[0]), Concat({"reinitCount", "device", "scene", "fps_share"}, TimeKeys));
    EXPECT_EQ(Value(fps[0], "scene"), "null");
    // A frame of one second is 1 fps, so the whole share falls into the lowest range. The
    // backslashes are part of the expected text, as the raw string keeps them.
    EXPECT_NE(Value(fps[0], "fps_share").find(R"(\"0-9fps\": 1.000)"), std::string::npos) << "one-second frames";
}

// The event gets a request object and has to derive the text "Status.Ping" from it. Its parameters
// are exactly the three listed, without device or time keys.
TEST_F(ClientTelemetryTest, DesyncNamesTheRequestByModuleAndName) {
    ClientTelemetry::SendDesyncEvent(Status::Ping(), "data", "Inventory: 3 != 4");
    const auto sent = SentParameters("desync");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Keys(*sent[0]), (KeyList{"request", "location", "diff"}));
    EXPECT_EQ(Text(*sent[0], "request"), "Status.Ping");
    EXPECT_EQ(Text(*sent[0], "diff"), "Inventory: 3 != 4");
}

// Fills in three facts and leaves the others at their defaults, which lets a test tell absent
// values from present ones.
class FakeDevice final : public IDevicePlatform {
public:
    DeviceFacts Facts() const override {
        DeviceFacts facts;
        facts.platform = DevicePlatform::Android;
        facts.deviceModel = "Pixel";
        facts.systemMemorySize = 3800;
        return facts;
    }
    ChangingDeviceFacts Refresh() const override { return {}; }
};

TEST_F(ClientTelemetryTest, DeviceInfoIsTheDeviceRecordAsAMetaObject) {
    UserDeviceInfo::SetPlatform(std::make_shared<FakeDevice>());
    ClientTelemetry::SendDeviceInfoEvent();
    // The platform is set statically, so it is taken back at once. The event is already in the
    // queue by then.
    UserDeviceInfo::SetPlatform(nullptr);
    const auto queued = client->QueueSnapshot();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].EventName, "deviceInfo");
    // Device info goes out under its own data source, while the raw event further below goes out
    // under "client_telemetry".
    EXPECT_EQ(queued[0].DataSource, "meta");
    boost::json::value json;
    queued[0].EventDetail->WriteJson(json);
    const auto& object = json.as_object();
    EXPECT_EQ(object.at("deviceModel"), "Pixel");
    EXPECT_EQ(object.at("systemMemorySize"), 3800);
    EXPECT_EQ(object.at("store"), static_cast<std::int64_t>(PlatformStore::GooglePlay));
    EXPECT_FALSE(object.contains("ip")) << "absent texts are left out";
    // The JSON object keeps insertion order, so this fixes which field is written first.
    EXPECT_EQ(object.begin()->key(), "deviceModel");
}

// Counts cover the last 60 seconds. Of the ad times at 120, 30 and 0 seconds ago two remain, and
// of the bundle loads the one for "a", 61 seconds old, drops out while "b" stays. The download of
// "b" has started but not finished, hence 1 and 0.
TEST_F(ClientTelemetryTest, FullInfoSnapshotsScenesMemoryAdsAndBundlesOfTheLastMinute) {
    SetUpWith([](auto& env) {
        env.activeAdMediator = [] { return std::string("MaxMediator"); };
        env.adShowTimes = [] {
            // This local now hides the fixture's now and is read each time the function is called.
            const auto now = korv::Timestamp::Now();
            return std::vector<korv::Timestamp>{now - korv::Duration::Seconds(120), now - korv::Duration::Seconds(30), now};
        };
        env.nativeMemory = [] { return std::int64_t{5} << 20; };
    });
    UserDeviceInfo::SetPlatform(std::make_shared<FakeDevice>());
    // One byte above 7 MB still has to be reported as 7, which rules out rounding up.
    clock->memory = (std::int64_t{7} << 20) + 1;
    ClientTelemetry::Init();
    // The platform is gone before AddFullInfo runs, yet the snapshot is expected to show 3800, so
    // the device memory has to be picked up before this point.
    UserDeviceInfo::SetPlatform(nullptr);
    ClientTelemetry::OnBundleLoadStarted("h", "a");
    now += 61s;
    ClientTelemetry::OnBundleLoadStarted("h", "b");
    ClientTelemetry::OnBundleDlStarted("h", "b");
    ClientTelemetry::OnLowMemory();
    quarnel::StringDictionary detail;
    // An entry that is already there gets its value replaced and keeps its place at the front,
    // with no second "scene" key.
    detail.Add("scene", "overwritten");
    ClientTelemetry::AddFullInfo(detail);
    EXPECT_EQ(Keys(detail.Entries()),
              (KeyList{"scene", "prevScene", "topScreen", "memory", "adMediator", "adsLastMin", "memUsedEngine", "memUsedNative",
                    "memWarnings", "bLoadLastMin", "bDlStartLastMin", "bDlFinishLastMin"}));
    const std::pair<const char*, const char*> expected[] = {
        {"scene", "null"}, {"prevScene", ""}, {"memory", "3800"}, {"adMediator", "MaxMediator"}, {"adsLastMin", "2"},
        {"memUsedEngine", "7"}, {"memUsedNative", "5"}, {"memWarnings", "1"}, {"bLoadLastMin", "1"},
        {"bDlStartLastMin", "1"}, {"bDlFinishLastMin", "0"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(Value(detail.Entries(), key), value) << key;
}

TEST_F(ClientTelemetryTest, RawEventsKeepTheirDetailObject) {
    auto detail = std::make_shared<quarnel::StringDictionary>();
    ClientTelemetry::SendEventRaw("custom", detail);
    const auto queued = client->QueueSnapshot();
    ASSERT_EQ(queued.size(), 1u);
    // Compares the pointers, so the queue must hold the caller's own object and not a copy.
    EXPECT_EQ(queued[0].EventDetail, detail);
    EXPECT_EQ(queued[0].DataSource, "client_telemetry");
}

// Offer events for a config that watches one of two offers.
class OfferTelemetryTest : public ClientTelemetryTest {
protected:
    // The offers get their names and are initialized before the config refers to them and the
    // loaded set is built. The environment is replaced last.
    void SetUp() override {
        ClientTelemetryTest::SetUp();
        watched->assetName = "SummerSale";
        other->assetName = "Unwatched";
        watched->InitGameItem();
        other->InitGameItem();
        // Leaves out the other offer, which gives the tests one offer that reports and one that
        // stays silent.
        config->watchedOffers = {watched};
        // The loaded set lists the config under its class (described here, as the start-up would).
        korv::ConfigType::Of<configs::TelemetryConfig>();
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({config});
        // The offset is -5 * 3600 - 1800 = -19800 seconds. The odd half hour makes the minutes of
        // the device time differ from UTC as well as the hours.
        SetUpWith([](auto& env) { env.localOffset = [](Time) { return std::chrono::seconds(-5 * 3600 - 1800); }; });
    }
    void TearDown() override {
        // The shared logic is reached through a global instance, so its config list is emptied and
        // the instance stopped before the base class tears down the rest.
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({});
        korv::SharedLogicBase::Start(nullptr);
        ClientTelemetryTest::TearDown();
    }
    std::shared_ptr<configs::SimpleOffer> watched = std::make_shared<configs::SimpleOffer>();
    std::shared_ptr<configs::SimpleOffer> other = std::make_shared<configs::SimpleOffer>();
    std::shared_ptr<configs::TelemetryConfig> config = std::make_shared<configs::TelemetryConfig>();
};

// Both offers get a start and an end, and one event of each kind is expected, from the watched
// offer. Its start has a record, so state and endTime follow the common keys; its end is sent with
// nullopt, so those two keys are missing and not written as empty text.
TEST_F(OfferTelemetryTest, WatchedOffersReportStartAndEndWithTheRecordWhenThereIsOne) {
    // The same value is passed as the record's end time and as the requested one, and the event
    // lists them under separate keys.
    const korv::Timestamp ends(1'700'003'600);
    ClientTelemetry::SendStartOffer(*other, OfferRecordFacts{configs::OfferState::Active, ends}, ends);
    ClientTelemetry::SendStartOffer(*watched, OfferRecordFacts{configs::OfferState::Active, ends}, ends);
    ClientTelemetry::SendEndOffer(*watched, std::nullopt, configs::LastChanceMode::Mixed);
    ClientTelemetry::SendEndOffer(*other, std::nullopt, configs::LastChanceMode::Mixed);

    const auto starts = SentParameters("offerStart");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(Keys(*starts[0]),
              (KeyList{"deviceTime", "time", "requestedEndTime", "offer", "state", "endTime"}));
    // 1'700'000'000 is 2023-11-14 22:13:20 UTC; the device runs 5.5 hours behind.
    EXPECT_EQ(Text(*starts[0], "deviceTime"), "2023-11-14T16:43:20Z-05");
    EXPECT_EQ(Text(*starts[0], "offer"), "SummerSale");
    EXPECT_EQ(Text(*starts[0], "state"), "Active");
    EXPECT_EQ(Text(*starts[0], "endTime"), ends.ToString());

    const auto finished = SentParameters("offerEnd");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(Keys(*finished[0]), (KeyList{"deviceTime", "time", "offer", "lastChance"}));
    EXPECT_EQ(Text(*finished[0], "lastChance"), "Mixed");
}

}  // namespace
}  // namespace tamrows::client
