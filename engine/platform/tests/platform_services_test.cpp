/*
 * Tests the platform services against a World, whose host is stepped frame by frame. Notifications
 * and the device bridge are driven by scripted answers and the host's frames, so those tests need
 * no real device. The watchdog tests are different: they block the main thread for real time while
 * another thread watches it, so they share state through atomics and a mutex. The sharing tests
 * use the headless clipboard and browser, and the region test changes the process's locale
 * variables and restores them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/host/test_world.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/sharing.h"
#include "engine/platform/watchdog.h"

namespace engine::platform {
namespace {

using host::testing::World;

// ---- local notifications ----

struct Notifications {
    // Declared first because `host` refers into it and the service's clock reads the loop through
    // `host`. The clock captures `this`, so the struct must stay where it was made.
    World world;
    host::Host& host = world.host();
    // The device's local clock: the virtual real time after a start at 1000 s.
    LocalNotifications service{[this] { return 1000 + host.Loop().clock.realTimeSinceStart; }};

    Notifications() {
        // Initialize has to come before RegisterChannel, which throws on a service that was not
        // initialized.
        service.Initialize();
        service.RegisterChannel("energy", "Energy restored notifications", "Energy restored notifications", NotificationImportance::Default);
        service.RegisterChannel("other", "Other notifications", "Other notifications", NotificationImportance::Low);
    }
    static LocalNotification Make(std::string channel, double at, std::string intent) {
        // The icon follows the channel: "energy" for the energy channel, "def" for any other name,
        // including the unregistered "promo".
        return {"Energy is full", "Come back!", at, channel == "energy" ? "energy" : "def", "/cache/icons/a.png", true, std::move(intent), channel};
    }
};

TEST(LocalNotifications, ChannelsRecordEveryScheduledFieldAndRefuseUnknownOnes) {
    Notifications n;
    const std::vector<NotificationChannel> channels = n.service.Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0], (NotificationChannel{"energy", "Energy restored notifications", "Energy restored notifications", NotificationImportance::Default}));
    EXPECT_EQ(channels[1].importance, NotificationImportance::Low);

    const LocalNotification energy = Notifications::Make("energy", 1060, "energy_full");
    const LocalNotification other = Notifications::Make("other", 1120, "daily");
    const int first = n.service.Schedule(energy);
    const int second = n.service.Schedule(other);
    EXPECT_NE(first, second);
    EXPECT_EQ(n.service.Scheduled().at(first), energy);
    EXPECT_EQ(n.service.Scheduled().at(second), other);
    // The unknown channel throws and adds nothing, so the two earlier notifications are still the
    // only ones.
    EXPECT_THROW(n.service.Schedule(Notifications::Make("promo", 1060, "x")), NotificationError);
    EXPECT_EQ(n.service.Scheduled().size(), 2u);

    // This service was never initialized, so both registering and scheduling are refused.
    LocalNotifications fresh{[] { return 0.0; }};
    EXPECT_THROW(fresh.RegisterChannel("energy", "", "", NotificationImportance::Default), NotificationError);
    EXPECT_THROW(fresh.Schedule(energy), NotificationError);

    n.service.Clear();
    EXPECT_TRUE(n.service.Scheduled().empty());
    EXPECT_TRUE(n.service.Shown().empty());
}

TEST(LocalNotifications, ANotificationWhoseTimePassedWhilePausedCountsAsShown) {
    Notifications n;
    const int soon = n.service.Schedule(Notifications::Make("energy", 1030, "soon"));
    n.service.Schedule(Notifications::Make("other", 5000, "later"));
    bool paused = false;
    const core::Subscription pauses = n.host.Loop().app.paused.Subscribe([&](bool p) { paused = p; });
    // Frame() is the frame about to run, so the pause arrives in the first step below.
    n.host.Platform().Script(n.host.Platform().Frame(), {loop::PlatformEvent::Kind::Pause});
    // At 60 frames a second these 1860 steps are 31 s: the clock goes from 1000 to about 1031,
    // past the notification at 1030 and far short of the one at 5000.
    n.host.Step(60 * 31);
    EXPECT_TRUE(paused);
    EXPECT_EQ(n.service.Shown(), std::vector<int>{soon});
}

TEST(LocalNotifications, ATapIsReportedOnceAndSurvivesClear) {
    Notifications n;
    const int id = n.service.Schedule(Notifications::Make("energy", 1010, "energy_full"));
    EXPECT_FALSE(n.service.LastTapped().has_value());
    // A tap on an id that was never scheduled is refused and must not become the last tap.
    EXPECT_FALSE(n.service.ScriptTap(id + 100));
    ASSERT_TRUE(n.service.ScriptTap(id));
    // Clear empties the scheduled and shown lists, but a tap not yet read is kept, with its intent
    // data.
    n.service.Clear();
    const std::optional<NotificationTap> tap = n.service.LastTapped();
    ASSERT_TRUE(tap.has_value());
    EXPECT_EQ(tap->id, id);
    EXPECT_EQ(tap->intentData, "energy_full");
    // Reading the tap consumed it, so a second read finds nothing.
    EXPECT_FALSE(n.service.LastTapped().has_value());
}

TEST(LocalNotifications, PermissionStaysPendingUntilScripted) {
    Notifications n;
    const std::shared_ptr<const PermissionRequest> request = n.service.RequestPermission();
    n.host.Step(120);
    EXPECT_EQ(request->status(), PermissionStatus::Pending);
    // While a request is pending, asking again returns the same object instead of starting a
    // second request. The holder of the first pointer therefore sees the answer scripted below.
    EXPECT_EQ(n.service.RequestPermission(), request);
    n.service.ScriptPermission(PermissionStatus::Denied);
    EXPECT_EQ(request->status(), PermissionStatus::Denied);
}

// ---- the watchdog ----

// Blocks the main thread in its frame hook for `blockFor` seconds when asked.
struct Blocker : core::Component {
    // Atomic because the watchdog's callback reads `blocked` from another thread while the main
    // thread is asleep in OnFrame.
    std::atomic<double> blockFor{0};
    std::atomic<bool> blocked{false};
    void OnFrame() override {
        // Taking the value and setting it to 0 in one step makes a request block a single frame;
        // the frames after it run normally.
        const double seconds = blockFor.exchange(0);
        if (seconds <= 0) return;
        blocked = true;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        blocked = false;
    }
};

// A world with one blocking component and a watchdog that records each callback. The three lists
// grow together under `lock`, so one index describes the same callback in all of them.
struct Watched {
    World world;
    host::Host& host = world.host();
    // The object sits under a parent, which gives the path "Level/Stall" that the tests look for
    // in the report.
    Blocker& blocker = host.Table().Create("Stall", &host.Table().Create("Level")).Add<Blocker>();
    std::mutex lock;
    std::vector<std::string> texts;
    std::vector<bool> whileBlocked;
    std::vector<bool> onMainThread;
    // Taken while the test's own thread builds the struct, which is also the thread that steps the
    // host.
    std::thread::id main = std::this_thread::get_id();
    // Declared last, so it is destroyed before the mutex, the lists and the world that its
    // callback uses. The `true` passed after the callback is the flag it is expected to receive,
    // and 0.2 is the limit in seconds.
    std::unique_ptr<Watchdog> watchdog = Watchdog::Create(host.Loop(), [this](bool flag, const std::string& text) {
        std::lock_guard guard(lock);
        EXPECT_TRUE(flag);
        texts.push_back(text);
        whileBlocked.push_back(blocker.blocked.load());
        onMainThread.push_back(std::this_thread::get_id() == main);
    }, true, 0.2);
};

TEST(Watchdog, ABlockedMainThreadGetsOneCallbackNamingThePhaseAndTheHook) {
    Watched w;
    w.host.Step(3);  // the first frames' loading is done before watching
    w.watchdog->Start();
    w.host.Step(3);
    // The block lasts four times the 0.2 s limit, so a watchdog that reported at each passed limit
    // would be caught by the single-report check.
    w.blocker.blockFor = 0.8;
    w.host.Step(3);
    w.watchdog->Stop();
    // Taken only after Stop, so the test does not hold the lock while a callback may be waiting
    // for it.
    std::lock_guard guard(w.lock);
    // A machine under load may stall another frame past 0.2 s too; the block is reported once.
    std::vector<std::size_t> stalls;
    for (std::size_t i = 0; i < w.texts.size(); ++i) {
        if (w.texts[i].find("Level/Stall") != std::string::npos) stalls.push_back(i);
    }
    ASSERT_EQ(stalls.size(), 1u);
    const std::string& text = w.texts[stalls[0]];
    // The report has to come during the block and from another thread; one sent after the frame
    // would be no use for a thread that never returns.
    EXPECT_TRUE(w.whileBlocked[stalls[0]]);
    EXPECT_FALSE(w.onMainThread[stalls[0]]);
    EXPECT_EQ(text.rfind("main thread blocked for ", 0), 0u) << text;
    EXPECT_NE(text.find(" s in phase 8, OnFrame of Level/Stall"), std::string::npos) << text;
}

TEST(Watchdog, AStoppedWatchdogCallsNothingAndAThrowingCallbackIsLogged) {
    Watched w;
    w.watchdog->Start();
    w.watchdog->Stop();
    // Well over the 0.2 s limit, so a watchdog still running would count it.
    w.blocker.blockFor = 0.5;
    w.host.Step(2);
    EXPECT_EQ(w.watchdog->Detections(), 0);

    w.world.ExpectError("[Watchdog] callback: report failed");
    auto throwing = Watchdog::Create(w.host.Loop(), [](bool, const std::string&) { throw std::runtime_error("report failed"); }, false, 0.2);
    throwing->Start();
    w.blocker.blockFor = 0.6;
    w.host.Step(2);
    throwing->Stop();
    // The detection counts even though its callback threw. More than one is allowed, since a busy
    // machine may stall another frame.
    EXPECT_GE(throwing->Detections(), 1);
    EXPECT_TRUE(w.world.Logged("[Watchdog] callback: report failed"));
}

// ---- the device bridge ----

struct Receiver : core::Component, NativeMessageReceiver {
    std::vector<std::string> got;
    void OnNativeMessage(const std::string& method, const std::string& argument) override { got.push_back(method + ":" + argument); }
};

// Walks through the scripted bridge's answers: a value, no value for a method without a script,
// null for an unknown class, and no value plus a logged error when the script throws. It ends with
// the plain desktop bridge, which has no native classes at all.
TEST(DeviceBridge, AScriptedNativeSideAnswersAndRecordsCalls) {
    World world;
    host::Host& host = world.host();
    ScriptedDeviceBridge bridge(host.Loop().queue, host.Table());
    bridge.apiLevel = 30;
    bridge.exitRecords = {{6, 0, 1000, 2000, 1700000000000}, {10, 0, 5, 6, 1700000001000}};
    bridge.ScriptMethod("AndroidMemoryInfo", "getMemory", [](const auto&) { return NativeValue(std::int64_t{123456789}); });
    std::vector<std::string> order;
    NativeCallback kept;
    bridge.ScriptMethod("ANRSupervisor", "create", [&](const std::vector<NativeValue>& args) {
        order.push_back("create");
        EXPECT_EQ(args.size(), 2u);
        // Copies the callback out of the arguments, because it is called after the call to create
        // has returned and its argument list is gone.
        if (args.size() == 2 && args[0].Callback()) kept = *args[0].Callback();
        return NativeValue();
    });
    bridge.ScriptMethod("ANRSupervisor", "start", [&](const auto&) { order.push_back("start"); return NativeValue(); });
    bridge.ScriptMethod("ANRSupervisor", "stop", [](const auto&) -> NativeValue { throw std::runtime_error("native crash"); });

    const std::shared_ptr<NativeClass> memory = bridge.Class("AndroidMemoryInfo");
    ASSERT_NE(memory, nullptr);
    // The script returns a 64-bit integer, and Number() gives it back as a double.
    EXPECT_EQ(*memory->CallStatic("getMemory").Number(), 123456789.0);
    EXPECT_TRUE(memory->CallStatic("getThermalState").None());
    EXPECT_EQ(bridge.Class("NoSuchClass"), nullptr);

    const std::shared_ptr<NativeClass> supervisor = bridge.Class("ANRSupervisor");
    bool called = false;
    supervisor->CallStatic("create", {NativeCallback([&](const auto&) { called = true; return NativeValue(); }), true});
    supervisor->CallStatic("start");
    world.ExpectError("native crash");
    EXPECT_TRUE(supervisor->CallStatic("stop").None());
    EXPECT_TRUE(world.Logged("[DeviceBridge] ANRSupervisor.stop: native crash"));
    EXPECT_EQ(order, (std::vector<std::string>{"create", "start"}));
    ASSERT_TRUE(kept);
    kept({});
    EXPECT_TRUE(called);
    // The record holds calls in order, including the one without a script and the one that threw.
    // A callback argument is written as the word "callback".
    EXPECT_EQ(bridge.Calls(), (std::vector<std::string>{"AndroidMemoryInfo.getMemory()", "AndroidMemoryInfo.getThermalState()",
                                                        "ANRSupervisor.create(callback, true)", "ANRSupervisor.start()",
                                                        "ANRSupervisor.stop()"}));
    EXPECT_EQ(bridge.ApiLevel(), 30);
    EXPECT_EQ(bridge.ExitRecords(), bridge.exitRecords);
    EXPECT_EQ(bridge.Platform(), DeviceInfo::PlatformKind::Android);

    DeviceBridge desktop(host.Loop().queue, host.Table());
    EXPECT_EQ(desktop.Platform(), DeviceInfo::PlatformKind::LinuxDesktop);
    EXPECT_EQ(desktop.ApiLevel(), 0);
    EXPECT_TRUE(desktop.ExitRecords().empty());
    EXPECT_EQ(desktop.Class("AndroidMemoryInfo"), nullptr);
}

TEST(DeviceBridge, ANativeButtonReportReachesTheNamedObjectInTheNextFrame) {
    World world;
    host::Host& host = world.host();
    ScriptedDeviceBridge bridge(host.Loop().queue, host.Table());
    Receiver& receiver = host.Table().Create("MobileNative").Add<Receiver>();
    host.Table().Create("Other").Add<Receiver>();
    // The native dialog: pressing button 1 answers from the dialog's own thread.
    bridge.ScriptMethod("AndroidNativePopUpsManager", "showDialogConfirm", [&](const std::vector<NativeValue>& args) {
        EXPECT_EQ(args.size(), 4u);
        // The join makes sure the message was sent before CallStatic returns, so the empty check
        // below tests delayed delivery and not a race between threads.
        std::thread([&] { bridge.SendNamed("MobileNative", "OnButton", "1"); }).join();
        return NativeValue();
    });
    host.Step();
    bridge.Class("AndroidNativePopUpsManager")->CallStatic("showDialogConfirm", {"Quit?", "Really quit?", "Yes", "No"});
    EXPECT_TRUE(receiver.got.empty());
    // The queued message is delivered on this step, to the object whose name matches.
    host.Step();
    EXPECT_EQ(receiver.got, std::vector<std::string>{"OnButton:1"});

    // Sending to a name no object has does not fail at the call; the next frame logs it.
    bridge.SendNamed("Nobody", "OnButton", "0");
    host.Step();
    EXPECT_TRUE(world.Logged("[DeviceBridge] no receiver \"Nobody\" for OnButton(0)"));

    bridge.advertisingId = {"38400000-8cf0-11bd-b23e-10b96e40000d", true, ""};
    std::optional<AdvertisingId> got;
    bridge.RequestAdvertisingId([&](AdvertisingId id) { got = id; });
    // The answer to the request is looked for only after a frame has run.
    host.Step();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->identifier, "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_TRUE(got->trackingEnabled);
}

// ---- clipboard, share, browser, region ----

TEST(Sharing, ClipboardAndShareTakeUtf8TextOnly) {
    World world;
    world.host();
    HeadlessClipboard clipboard;
    ShareSheet share(clipboard);
    EXPECT_TRUE(clipboard.Set("Игрок 12345"));
    EXPECT_EQ(clipboard.Get(), "Игрок 12345");
    // In UTF-8 the byte 0xc3 must be followed by a continuation byte, and 0x28 is not one. The
    // clipboard keeps its earlier text.
    EXPECT_FALSE(clipboard.Set("bad \xc3\x28"));
    EXPECT_EQ(clipboard.Get(), "Игрок 12345");
    EXPECT_TRUE(share.Share("Join me: https://example.org/i/42"));
    EXPECT_EQ(clipboard.Get(), "Join me: https://example.org/i/42");
    EXPECT_FALSE(share.Share("\xff"));
    // The refused text is not in the record, which lists successful shares only.
    EXPECT_EQ(share.Shared(), std::vector<std::string>{"Join me: https://example.org/i/42"});
    EXPECT_TRUE(world.Logged("[Clipboard] refused a text that is not valid UTF-8"));
    EXPECT_TRUE(world.Logged("[Share] refused a text that is not valid UTF-8"));
}

TEST(Sharing, TheBrowserOpensWebAndMailAddressesOnly) {
    World world;
    world.host();
    HeadlessBrowser browser;
    struct Case {
        const char* url;
        bool opens;
    };
    // "https:" has nothing after the colon and "example.org" has no colon at all. The last two
    // pass the scheme check and are refused for a control character and for invalid UTF-8.
    for (const Case& c : {Case{"https://example.org/shop/ru", true}, Case{"HTTP://example.org", true},
                          Case{"mailto:support@example.org", true}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"https:", false}, Case{"example.org", false},
                          Case{"", false}, Case{"https://example.org/\nx", false}, Case{"https://\xff", false}}) {
        EXPECT_EQ(browser.Open(c.url), c.opens) << c.url;
    }
    // Only the three accepted addresses reached Launch.
    EXPECT_EQ(browser.Opened().size(), 3u);
}

TEST(DeviceRegion, ComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* region;
    };
    // The region is the two letters after the underscore, in upper case and without the encoding
    // or modifier: "en_us" gives "US". The numeric area in "es_419" and locales without an
    // underscore give an empty region.
    for (const Case& c : {Case{"ru_RU.UTF-8", "RU"}, Case{"en_us", "US"}, Case{"de_DE@euro", "DE"}, Case{"C", ""},
                          Case{"POSIX", ""}, Case{"es_419.UTF-8", ""}, Case{"", ""}}) {
        EXPECT_EQ(DeviceInfo::RegionOf(c.locale), c.region) << c.locale;
    }
    const char* saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string copies[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        // The text is copied before the variable is removed, since the pointer may not survive
        // that. Afterwards `saved` only tells whether the variable was set.
        if (saved[i]) copies[i] = saved[i];
        ::unsetenv(names[i]);
    }
    ::setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(DeviceInfo::EnvironmentRegion(), "RU");
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // LC_ALL outranks LANG, which is still set to the Russian locale here.
    EXPECT_EQ(DeviceInfo::EnvironmentRegion(), "FR");
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restore.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) ::setenv(names[i], copies[i].c_str(), 1);
        else ::unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace engine::platform
