/*
 * Checks the chores that depend on the device, the player's flags or the server's log: choosing
 * the quality level, starting the platform's game service, printing debug lines and building the
 * client's own news item. A table row usually gets a fresh DeviceWorld, describes the device, sets
 * flags through real requests and then calls one static entry of SmallSystems. Results are read
 * from the quality setting, the shader keyword, the logger or counting plug-ins. Much of this
 * state is process-wide, so the world installs it when built and puts it back when destroyed.
 */
#include "client/features/retention/chores/small_systems.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/user_device_info.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/sdk/plugins/wrappers/play_services_helper.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/shader.h"
#include "engine/view/project_settings.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/localization/locale.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/sdebug.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client::testing {
namespace {

using engine::platform::NativeValue;

// The platform game service's SDK with its local user already signed in: activating it sends
// nothing; the test counts the activations.
class CountingPlayGames final : public PlayServicesHelper::Sdk {
public:
    void InitializeWithDefaultConfiguration() override {}
    void SetDebugLogEnabled(bool) override {}
    void Activate() override { ++activations; }
    // Reporting the user as signed in spares the helper an authentication. If one were requested
    // all the same, the fake would drop the callback and never answer.
    bool IsLocalUserAuthenticated() const override { return true; }
    void AuthenticateLocalUser(std::function<void(bool, const std::string&)>) override {}
    int activations = 0;
};

// The other platform's game service as a registered plug-in that records its calls.
class RecordingGameCenter final : public GameCenter {
public:
    static std::string ClassName() { return "RecordingGameCenter"; }
    // The callback is noted but never run; the tests only ask whether one was passed.
    void ActivateGameCenter(std::function<void()> callback) override { callbacks.push_back(callback != nullptr); }
    // Per activation: whether it came with a callback.
    std::vector<bool> callbacks;
};

// The test world (local play of the profile's requests, a clock the test sets) with the device
// chores' inputs: the device facts, the headless display, the native helper over a scripted
// bridge whose system version the test sets, the weak-device thresholds, a two-level quality
// setting in the GUI context and the profile's flags and debug log.
class DeviceWorld {
public:
    DeviceWorld() {
        profile.Add(extra);
        profile.Add(debug);
        global = configs::testing::MakeItem<configs::GlobalConfigs>(8193, "GlobalConfigs");
        global->lowDevices = {"Slow Phone"};
        // Memory and system version count as weak only below their limits: 3071 MB is short and
        // 3072 is not, version 25 is too old and 26 is not. The resolution limit is inclusive, so
        // a screen of exactly 1280 by 720 is already small.
        global->androidLowQualityRam = 3072;
        global->androidLowQualitySDK = 26;
        global->androidLowQualityResolution = {1280, 720};
        global->iosLowQualityRam = 2048;
        // The iOS rows report version 0, which equals this limit, and the one with a screen one
        // pixel too wide stays normal. So the version never makes an iOS row low; memory, screen
        // and model do.
        global->iosLowQualitySDK = 0;
        global->iosLowQualityResolution = {1136, 640};
        // The two scenes of the test world are passed along with the thresholds, so that the
        // reloaded configs hold all three.
        world.configs->Reload({world.home, world.lagoon, global});
        UserDeviceInfo::SetPlatform(device);
        // The context hands out this world's own quality object, so the level InitQuality sets is
        // the one the test reads back.
        GuiContext::Current().quality = [this] { return &quality; };
        // Keywords are global to the process. Clearing them at both ends keeps a low result of one
        // row from passing for the result of the next.
        engine::render::Shader::ClearGlobalKeywords();
        SdkHost::Current().host = &world.host();
    }
    ~DeviceWorld() {
        engine::render::Shader::ClearGlobalKeywords();
        UserDeviceInfo::SetPlatform(nullptr);
        MobileNative::Reset();
        // Assigning a default-built host drops the pointer to this world's host, which is about to
        // be destroyed.
        SdkHost::Current() = SdkHost();
        PlayServicesHelper::InstallSdk(nullptr);
        OptionalPluginBase::ResetRegistry();
    }

    // The device: its platform, model, memory, system version (below 0: the native call fails)
    // and screen; the native helper made afresh over a bridge of that platform.
    void Device(DevicePlatform platform, const char* model, int ramMb, int systemVersion, int width, int height) {
        device->facts.platform = platform;
        device->facts.deviceModel = model;
        device->facts.systemMemorySize = ramMb;
        auto bridge = std::make_unique<engine::platform::ScriptedDeviceBridge>(world.host().Loop().queue, world.host().Table());
        // The bridge knows only Android and a desktop kind, so an iPhone gets the desktop one.
        // What tells iOS from a desktop here is the platform in the device facts above.
        bridge->platform = platform == DevicePlatform::Android ? engine::platform::DeviceInfo::PlatformKind::Android
                                                               : engine::platform::DeviceInfo::PlatformKind::LinuxDesktop;
        // The Android system version is answered from this script. Throwing imitates a native call
        // that fails, which is different from a call that returns a low number.
        bridge->ScriptMethod("android.os.Build$VERSION", "SDK_INT", [systemVersion](const std::vector<NativeValue>&) {
            if (systemVersion < 0) throw std::runtime_error("no version");
            return NativeValue(systemVersion);
        });
        // The bridge is in place before the helper is reset and initialised, otherwise the helper
        // would start over the bridge of the previous device. A test may therefore call Device
        // several times in one world.
        world.host().SetBridge(std::move(bridge));
        MobileNative::Reset();
        MobileNative::Init();
        world.host().Platform().SetDisplay(engine::platform::HeadlessPlatform::PlainDisplay(width, height));
        // One frame passes after the display is replaced, before a test asks for the screen size.
        world.Frames(1);
    }
    // Sets a profile flag as the game does: the request, played locally.
    void SetFlag(ProfileFlag flag) {
        // Run only sends the request; the flag changes when PlayNextLocally plays it. A caller can
        // therefore rely on the flag as soon as this returns. Flags can only be switched on here,
        // never off.
        auto request = std::make_shared<ProfileExtra::SetFlagRequest>();
        request->flag = flag;
        request->value = true;
        korv::RequestClientExtensions::Run(*request);
        world.PlayNextLocally();
    }
    bool LowKeyword() const { return engine::render::Shader::IsGlobalKeywordOn("LOW_QUALITY"); }

    World world;
    WidgetProfile profile;
    TestGameClock clock{profile, 1'700'000'000};
    ProfileExtra extra;
    SDebug debug;
    std::shared_ptr<configs::GlobalConfigs> global;
    std::shared_ptr<FakeDevicePlatform> device = std::make_shared<FakeDevicePlatform>();
    // Levels are numbered in the order of the list, so Normal is 0 and Low is 1.
    engine::view::Quality quality = engine::view::Quality::Read(R"({"quality": ["Normal", "Low"]})");
};

// Each row pins one side of one limit while the other facts stay strong, so a failing row names
// the rule that broke.
TEST(SmallSystemsQuality, TheDeviceFactsAgainstThePlatformsThresholdsChooseTheLevelAndTheKeyword) {
    using P = DevicePlatform;
    struct Case {
        const char* name;
        P platform;
        const char* model;
        int ramMb, systemVersion, width, height;
        bool forced, low;
    };
    // A screen is small only if both sides fit: 1280 by 720 is low, while 1281 by 720 and 1280 by
    // 721 are not. An unreadable version (-1) counts neither way, so the same phone is normal on a
    // large screen and low on a small one. The list of slow models applies on all three platforms.
    // A desktop is otherwise never judged by its hardware: 512 MB and 640 by 480 stay normal.
    const std::vector<Case> cases = {
        {"android at exactly the resolution", P::Android, "Phone", 4096, 30, 1280, 720, false, true},
        {"android one pixel wider", P::Android, "Phone", 4096, 30, 1281, 720, false, false},
        {"android one pixel taller", P::Android, "Phone", 4096, 30, 1280, 721, false, false},
        {"android short of memory", P::Android, "Phone", 3071, 30, 1920, 1080, false, true},
        {"android below the system version", P::Android, "Phone", 4096, 25, 1920, 1080, false, true},
        {"android at the system version", P::Android, "Phone", 3072, 26, 1920, 1080, false, false},
        {"android whose version cannot be read", P::Android, "Phone", 4096, -1, 1920, 1080, false, false},
        {"android whose version cannot be read, small screen", P::Android, "Phone", 4096, -1, 1280, 720, false, true},
        {"listed model, ample memory", P::Android, "Slow Phone", 16384, 34, 2560, 1440, false, true},
        {"listed model on iOS", P::IPhone, "Slow Phone", 8192, 0, 2532, 1170, false, true},
        {"iOS at exactly the resolution", P::IPhone, "Phone", 4096, 0, 1136, 640, false, true},
        {"iOS one pixel wider", P::IPhone, "Phone", 4096, 0, 1137, 640, false, false},
        {"iOS short of memory", P::IPhone, "Phone", 1024, 0, 2532, 1170, false, true},
        {"desktop with little of everything", P::Other, "Phone", 512, 0, 640, 480, false, false},
        {"desktop of a listed model", P::Other, "Slow Phone", 512, 0, 640, 480, false, true},
        {"desktop forced low", P::Other, "Phone", 16384, 0, 1920, 1080, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceWorld w;
        w.Device(c.platform, c.model, c.ramMb, c.systemVersion, c.width, c.height);
        if (c.forced) w.SetFlag(ProfileFlag::ForceLowQuality);
        SmallSystems::InitQuality();
        EXPECT_EQ(w.quality.Level(), c.low ? 1 : 0);
        EXPECT_EQ(w.LowKeyword(), c.low);
        const std::string screenLine = "screen width " + std::to_string(c.width) + " height " + std::to_string(c.height);
        // The screen size is logged while the device is being judged. Its absence in the forced
        // row shows that the flag is checked first and ends the decision.
        EXPECT_EQ(w.world.Logged(screenLine), !c.forced) << "the flag alone decides; the device is not asked";
        // In the forced desktop row the level is 1 and yet this is false, so callers must not use
        // it to ask which level is in force.
        EXPECT_EQ(SmallSystems::IsLowQuality(), c.low && !c.forced) << "the flag is no fact of the device";
        // The message appears just in the two rows whose version call throws; version 0 is a valid
        // answer and stays silent.
        EXPECT_EQ(w.world.Logged("[SmallSystems] No system version from the native layer"), c.systemVersion < 0);
    }
}

// A strong device after a weak run: the level and the keyword go back; a build with a single
// quality level stays on it while the keyword still follows the device.
TEST(SmallSystemsQuality, AStrongDeviceSwitchesBackAndASingleLevelBuildKeepsItsLevel) {
    DeviceWorld w;
    w.Device(DevicePlatform::Android, "Slow Phone", 4096, 30, 1920, 1080);
    SmallSystems::InitQuality();
    ASSERT_EQ(w.quality.Level(), 1);
    // Same world and same hardware, only the model is off the list now. The low level and keyword
    // of the first run are still set at this point, so InitQuality has to undo them actively.
    w.Device(DevicePlatform::Android, "Phone", 4096, 30, 1920, 1080);
    SmallSystems::InitQuality();
    EXPECT_EQ(w.quality.Level(), 0);
    EXPECT_FALSE(w.LowKeyword());

    engine::view::Quality single;
    // From here the context gives out the setting with one level in place of the world's own
    // two-level one.
    GuiContext::Current().quality = [&single] { return &single; };
    w.Device(DevicePlatform::Android, "Slow Phone", 4096, 30, 1920, 1080);
    SmallSystems::InitQuality();
    // Level 1 does not exist in this setting, so the choice of low leaves it at 0. The keyword
    // does not depend on the number of levels.
    EXPECT_EQ(single.Level(), 0);
    EXPECT_TRUE(w.LowKeyword());
}

TEST(SmallSystemsPlayServices, ThePlatformsOwnServiceStartsOnlyWhenThePlayerEnabledIt) {
    using P = DevicePlatform;
    struct Case {
        P platform;
        bool playGames, gameCenter;
        int playGamesActivations, gameCenterActivations;
    };
    // The flag has to belong to the platform: on Android the Game Center flag alone starts
    // nothing, and neither does the Play Games flag on an iPhone. A desktop starts nothing even
    // with both flags set.
    const std::vector<Case> cases = {
        {P::Android, true, false, 1, 0}, {P::Android, false, true, 0, 0}, {P::IPhone, false, true, 0, 1},
        {P::IPhone, true, false, 0, 0},  {P::Other, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The last two digits of the trace show the flags: 10 is Play Games only, 01 is Game
        // Center only, 11 is both.
        SCOPED_TRACE(static_cast<int>(c.platform) * 100 + c.playGames * 10 + c.gameCenter);
        DeviceWorld w;
        w.Device(c.platform, "Phone", 4096, 30, 1920, 1080);
        auto playGames = std::make_shared<CountingPlayGames>();
        PlayServicesHelper::InstallSdk(playGames);
        RecordingGameCenter& gameCenter = GameCenter::RegisterImplementation<RecordingGameCenter>();
        if (c.playGames) w.SetFlag(ProfileFlag::GooglePlayGamesEnabled);
        if (c.gameCenter) w.SetFlag(ProfileFlag::GameCenterEnabled);
        SmallSystems::InitPlayServices();
        // Gives work put off to a later frame the chance to run, so that a count of 0 means that
        // nothing was started.
        w.world.Frames(2);
        EXPECT_EQ(playGames->activations, c.playGamesActivations);
        // The expected list has one false for each activation, so a single comparison covers both
        // the count and the missing callback. With 0 activations it is empty.
        EXPECT_EQ(gameCenter.callbacks, std::vector<bool>(c.gameCenterActivations, false)) << "activated without a callback";
        // The requests that set the flags were already played inside SetFlag, so anything pending
        // here would come from InitPlayServices.
        EXPECT_TRUE(w.world.sender->pending.empty()) << "a signed-in user sends nothing";
    }
}

TEST(SmallSystemsDebugLines, TheServersLinesAreLoggedOneByOneWithoutEmptyOnes) {
    struct Case {
        const char* name;
        std::optional<std::string> log;
        std::vector<std::pair<korv::LogLevel, std::string>> lines;
    };
    using L = korv::LogLevel;
    // The text is cut at line feeds and empty pieces are dropped. The fourth row has two empty
    // pieces at its edges and one in the middle, which leaves three lines. A line is logged as an
    // error only if it starts with the [ERROR] tag, and the tag stays in the text. A missing log
    // and an empty one both give nothing.
    const std::vector<Case> cases = {
        {"no log", std::nullopt, {}},
        {"an empty log", "", {}},
        {"only line feeds", "\n\n\n", {}},
        {"lines with gaps",
         "\nfirst\n\n[ERROR] broken\nlast\n",
         {{L::Info, "[SERVER] first"}, {L::Error, "[SERVER] [ERROR] broken"}, {L::Info, "[SERVER] last"}}},
        {"an error tag inside a line", "note [ERROR] inside", {{L::Info, "[SERVER] note [ERROR] inside"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceWorld w;
        SmallSystems::CreateSystem();
        w.debug.debugLog = c.log;
        // Setting up the world may log lines of its own, so only the entries from this position on
        // are compared.
        const std::size_t before = w.world.engine.logger->Entries().size();
        // The handler is called directly, because the field above was written without a request
        // that would announce the change.
        SmallSystems::Instance()->OnSDebugChanged();
        std::vector<std::pair<korv::LogLevel, std::string>> logged;
        const auto entries = w.world.engine.logger->Entries();
        for (std::size_t i = before; i < entries.size(); ++i) logged.emplace_back(entries[i].level, entries[i].text);
        EXPECT_EQ(logged, c.lines);
    }
}

// A sample UI locale as its file holds it.
std::shared_ptr<korv::localization::Locale> SampleUiLocale(const char* file) {
    std::ifstream in(engine::testing::SourceTree() / "content/bundles/ui" / file);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string, which the parser rejects by throwing, so a wrong path fails the test instead
    // of giving an empty locale.
    const boost::json::value document = boost::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    auto locale = std::make_shared<korv::localization::Locale>(std::string(document.at("name").as_string()));
    for (const boost::json::value& item : document.at("locale").as_array()) {
        locale->locale.push_back({std::string(item.at("key").as_string()), std::string(item.at("value").as_string())});
    }
    return locale;
}

// The client's own news item: an id of zero bytes but the fifth, which holds the type; the title
// and text of each sample locale; the update action and the update icon.
TEST(SmallSystemsFakeNews, TheNewVersionItemCarriesItsTypeInTheIdAndEachLocalesTexts) {
    DeviceWorld w;
    // The current locale is shared by the whole process, so it is kept here and put back once the
    // loop is done.
    const std::shared_ptr<korv::localization::Locale> before = korv::localization::Locale::current();
    korv::localization::StaticLocalization::LocalizeStaticKeys(SmallSystems::KeyClass());
    const std::vector<std::tuple<const char*, const char*, const char*>> locales = {
        {"5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d51.json", "New update!", "New update is available!"},
        {"5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json", "Новое обновление!", "Доступно новое обновление!"},
    };
    for (const auto& [file, title, text] : locales) {
        SCOPED_TRACE(file);
        korv::localization::Locale::SetLocale(SampleUiLocale(file));
        // The item is created after the locale is set, and anew for each locale: its title and
        // text are those of the locale current at that moment.
        const configs::ClientNews news = SmallSystems::CreateFakeNews(FakeNewsType::NewVersion);
        // The id of this type equals a default-built one, so the check cannot show where the type
        // is stored. The value 3 at the end of the test does that.
        EXPECT_EQ(news.id, korv::ObjectId());
        EXPECT_EQ(news.title, title);
        EXPECT_EQ(news.text, text);
        EXPECT_EQ(news.action, "update");
        EXPECT_EQ(news.image, "icon_News_Update");
    }
    korv::localization::Locale::SetLocale(before);
    std::array<std::uint8_t, 12> typed{};
    // Index 4 is the fifth of the twelve bytes. The number is cast to the enum, so the check does
    // not depend on a named type with that value.
    typed[4] = 3;
    EXPECT_EQ(SmallSystems::CreateFakeNews(static_cast<FakeNewsType>(3)).id, korv::ObjectId(typed)) << "the type sits in the fifth byte";
}

}  // namespace
}  // namespace tamrows::client::testing
