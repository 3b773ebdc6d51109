#include "client/account/loading_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/account/account_services.h"
#include "client/bundles/bundler.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/startup/tamrows_bundler_notifications.h"
#include "client/startup/tests/support/startup_fixture.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/assets/asset_store.h"
#include "engine/host/test_world.h"
#include "engine/ui/controls.h"
#include "shared/localization/locale.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

using engine::assets::BackgroundLoadingPriority;

// Records the support chat's openings.
class LoadingSupportChat final : public Helpshift {
public:
    static std::string ClassName() { return "LoadingSupportChat"; }
    void Show(const std::optional<std::string>& prefill, const std::optional<std::string>& tag) override {
        shown.push_back(prefill.value_or("<none>") + "|" + tag.value_or("<none>"));
    }
    std::vector<std::string> shown;
};

class FollowedSource final : public ILoadingProgressSource {
public:
    float value = 0.25f;
    bool done = false;
    float progress() const override { return value; }
    bool finished() const override { return done; }
};

// The loading screen as its scene builds it (texts, support button, a clouds overlay with a
// two-second clip), a message box, a support chat that records, a bundle facade whose remaining
// byte count the test sets, and a locale whose hint key has the variants a test gives.
class LoadingScreenContentTest : public PopupTest {
protected:
    LoadingScreenContentTest() {
        OptionalPluginBase::ResetRegistry();
        chat = &OptionalPlugin<Helpshift>::RegisterImplementation<LoadingSupportChat>();
        korv::Logger::SetCurrent(world.gui.engine.logger);
        (void)quarnel::bundler::Bundler::Initialize(bytes);
        hintKey_ = LoadingScreen::Hint.key();
        LoadingScreen::Hint.SetKey("Misc.LoadingScreen.Hint");
        screen = &Screen<LoadingScreen>("Loading", [this](LoadingScreen& s, engine::core::SceneObject& o) {
            s.loadingBar = Part("Bar", o).Get<engine::ui::UiRect>();
            s.infoText = &Part("Info", o).Add<LText>();
            s.downloadText = &Part("Download", o).Add<LText>();
            s.hintText = &Part("Hint", o).Add<LText>();
            s.userIdText = &Part("UserId", o).Add<LText>();
            engine::core::SceneObject& support = Part("Support", o);
            support.Add<engine::ui::Button>();
            s.helpshiftButton = &support;
            engine::core::SceneObject& overlay = Part("Clouds", o);
            s.clouds = &overlay;
            s.cloudsAnimation = overlay.Add<UIAnimations>().AddClip(OneShotClip(2.0f));
        });
        box = &world.LoadedScreen<MessageBoxPopup>("Box");
        box->header = &Part("Header", box->Owner()).Add<LText>();
        box->text = &Part("Text", box->Owner()).Add<LText>();
        box->okText = &Part("Ok", box->Owner()).Add<LText>();
        box->cancelText = &Part("Cancel", box->Owner()).Add<LText>();
    }
    ~LoadingScreenContentTest() override {
        OptionalPluginBase::ResetRegistry();
        AccountServices::Reset();
        MobileNative::Reset();
        SdkHost::Current() = SdkHost();
        TamrowsBundlerNotifications::Instance()->bundlesNetworkFailures = 0;
        korv::BuildVersion::Chinese = chinese_;
        korv::BuildVersion::Cheats = cheats_;
        LoadingScreen::Hint.SetKey(hintKey_);
        korv::localization::Locale::SetLocale(locale_);
        (void)quarnel::bundler::Bundler::Initialize(std::make_shared<BytesProvider>());
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    // A locale named by the variants whose hint key has them, one item each.
    static void UseHints(const std::vector<std::string>& variants) {
        std::string name = "Hints";
        for (const std::string& v : variants) name += " " + v;
        auto locale = std::make_shared<korv::localization::Locale>(name);
        for (const std::string& v : variants) locale->locale.push_back({"Misc.LoadingScreen.Hint", v});
        korv::localization::Locale::SetLocale(locale);
    }
    // Opens the screen over a source that keeps it open.
    void OpenScreen(bool warning = false) {
        (void)LoadingScreen::Show(source, "", warning);
        world.Frames(2);
        ASSERT_EQ(LoadingScreen::Open(), screen);
    }
    std::string Shown(const engine::core::ObjectRef<LText>& label) const {
        const LText* text = label.Get();
        if (text == nullptr || !text->Owner().ActiveInHierarchy()) return "(hidden)";
        return text->locale() ? text->locale()->Text().value_or("") : "";
    }
    bool BoxOpen() const { return world.controller->GetTopScreen<MessageBoxPopup>() == box; }
    // Runs `seconds` of frames of a tenth of a second.
    void Seconds(float seconds) { world.Frames(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }
    // A device of the country `region` for the native helper.
    void UseCountry(const std::string& region) {
        engine::host::HostOptions options;
        options.region = region;
        country_ = std::make_unique<engine::host::testing::World>(options);
        MobileNative::Reset();
        SdkHost::Current().host = &country_->host();
    }

    std::shared_ptr<BytesProvider> bytes = std::make_shared<BytesProvider>();
    std::shared_ptr<FollowedSource> source = std::make_shared<FollowedSource>();
    LoadingScreen* screen = nullptr;
    MessageBoxPopup* box = nullptr;
    LoadingSupportChat* chat = nullptr;

private:
    std::optional<std::string> hintKey_;
    std::shared_ptr<korv::localization::Locale> locale_ = korv::localization::Locale::current();
    bool chinese_ = korv::BuildVersion::Chinese;
    bool cheats_ = korv::BuildVersion::Cheats;
    std::unique_ptr<engine::host::testing::World> country_;
};

// The megabytes left, one decimal always rounded up; nothing to download or an unready bundle
// system hides the text, and so does the partner edition.
TEST_F(LoadingScreenContentTest, TheDownloadTextShowsTheMegabytesLeftRoundedUp) {
    UseHints({"Hint"});
    OpenScreen();
    struct Case {
        std::int32_t bytes;
        bool partner;
        const char* shown;
    };
    // The key's text is the locale's; the amount starts it in the source text "[amount] MB left".
    const Case cases[] = {{1234567, false, "1.3"}, {100000, false, "0.1"}, {100001, false, "0.2"},
                          {0, false, "(hidden)"},  {-1, false, "(hidden)"},  {1234567, true, "(hidden)"},
                          {1, false, "0.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        bytes->remaining = c.bytes;
        korv::BuildVersion::Chinese = c.partner;
        world.Frames(1);
        EXPECT_EQ(Shown(screen->downloadText).substr(0, std::string(c.shown).size()), c.shown);
        if (std::string(c.shown) != "(hidden)") {
            EXPECT_EQ(Shown(screen->downloadText).size(), 3u);
        }
    }
}

// A frame longer than half a second of real time is logged with the progress reached; the user id
// is the one stored at the last login; the build lines name the local server and a build without
// cheats, and the info text is hidden at every show.
TEST_F(LoadingScreenContentTest, TheFrameLogTheUserIdAndTheBuildLines) {
    AccountServices::Current().cachedUserId = [] { return std::string("P-1042"); };
    UseHints({"Hint"});
    OpenScreen();
    EXPECT_EQ(Shown(screen->userIdText), "P-1042");
    world.Frames(3, 0.4f);
    EXPECT_FALSE(world.Logged("Single frame took ")) << "0.4 s is no long frame";
    world.Frames(1, 0.6f);
    EXPECT_TRUE(world.Logged("Single frame took 0.6 s. at progress ")) << "the progress follows";
    EXPECT_EQ(Shown(screen->infoText), "(hidden)");

    struct Case {
        bool local;
        bool cheats;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {{true, false, {"Локальный сервер", "Без читов"}, {"Внешний сервер"}},
                          {false, true, {"Внешний сервер\n"}, {"Локальный сервер", "Без читов"}}};
    for (const Case& c : cases) {
        AccountServices::Current().localServer = [local = c.local] { return local; };
        korv::BuildVersion::Cheats = c.cheats;
        const std::vector<std::string> lines = LoadingScreen::GetInfoTexts();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind("Версия ", 0), 0u);
        std::string all;
        for (const std::string& line : lines) all += line + "|";
        for (const std::string& text : c.present) EXPECT_NE(all.find(text), std::string::npos) << all;
        for (const std::string& text : c.absent) EXPECT_EQ(all.find(text), std::string::npos) << all;
    }
}

// With a single hint variant the hint routine shows it and stops; with three, each shows once
// per open (nine seconds each, half a second of fade either way) and the last one stays.
TEST_F(LoadingScreenContentTest, EachHintVariantShowsOncePerOpen) {
    struct Case {
        std::vector<std::string> variants;
    };
    const Case cases[] = {{{"Water the garden"}}, {{"Water the garden", "Feed the cat", "Visit the lagoon"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variants.size());
        UseHints(c.variants);
        OpenScreen();
        std::vector<std::string> seen;
        for (int frame = 0; frame < 400 && screen->hintRoutineRunning(); ++frame) {
            const std::string now = Shown(screen->hintText);
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
            world.Frames(1, 0.1f);
        }
        EXPECT_FALSE(screen->hintRoutineRunning());
        EXPECT_EQ(seen.size(), c.variants.size());
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()),
                  std::set<std::string>(c.variants.begin(), c.variants.end()));
        EXPECT_EQ(Shown(screen->hintText), seen.back()) << "the last hint stays";
        EXPECT_FLOAT_EQ(screen->hintText.Get()->color.a, 1);
        screen->Close();
        world.Frames(30, 0.1f);
    }
}

// The warning needs the request, the country "RU" and a network failure within the first 60
// seconds; it shows once per show at most, and its support button opens the chat.
TEST_F(LoadingScreenContentTest, TheNetworkWarningNeedsTheRequestRussiaAndAFailure) {
    UseHints({"Hint"});
    struct Case {
        bool requested;
        const char* country;
        bool failure;
        bool shown;
    };
    const Case cases[] = {{true, "RU", true, true}, {false, "RU", true, false}, {true, "US", true, false},
                          {true, "RU", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.requested ? " requested" : "") + (c.failure ? " failure" : ""));
        UseCountry(c.country);
        OpenScreen(c.requested);
        Seconds(30);
        if (c.failure) ++TamrowsBundlerNotifications::Instance()->bundlesNetworkFailures;
        Seconds(29);
        EXPECT_FALSE(BoxOpen()) << "nothing before the minute is over";
        Seconds(2);
        EXPECT_EQ(BoxOpen(), c.shown);
        if (BoxOpen()) {
            const korv::localization::ILkey* key = box->text.Get()->locale()->keySource();
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->debugValue(), LoadingScreen::RuSegmentLoadProblem.placeholder());
            box->CloseCancel();
            world.Frames(30);
            EXPECT_EQ(chat->shown, std::vector<std::string>{"<none>|<none>"});
            ++TamrowsBundlerNotifications::Instance()->bundlesNetworkFailures;
            Seconds(70);
            EXPECT_FALSE(BoxOpen()) << "once per show";
            chat->shown.clear();
        }
        screen->Close();
        world.Frames(30, 0.1f);
    }
}

// The support button opens the chat with nothing prefilled and no tag.
TEST_F(LoadingScreenContentTest, TheSupportButtonOpensTheChat) {
    OpenScreen();
    screen->helpshiftButton.Get()->Get<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(chat->shown, std::vector<std::string>{"<none>|<none>"});
}

// Loads run at normal priority while the screen is open and below normal once it closes; with
// clouds the overlay shows at the close and hides when its two-second clip has ended.
TEST_F(LoadingScreenContentTest, CloseWithCloudsPlaysTheOverlayAndLowersTheLoadingPriority) {
    engine::assets::AssetStore& store = world.gui.host().Store();
    store.SetBackgroundLoadingPriority(BackgroundLoadingPriority::BelowNormal);
    OpenScreen();
    EXPECT_EQ(store.backgroundLoadingPriority(), BackgroundLoadingPriority::Normal);
    EXPECT_FALSE(screen->clouds.Get()->ActiveSelf()) << "hidden until the close";
    source->done = true;
    world.Frames(3);
    EXPECT_EQ(store.backgroundLoadingPriority(), BackgroundLoadingPriority::BelowNormal);
    EXPECT_TRUE(screen->clouds.Get()->ActiveSelf());
    Seconds(1.5f);
    EXPECT_TRUE(screen->clouds.Get()->ActiveSelf()) << "the clip still plays";
    Seconds(1);
    EXPECT_FALSE(screen->clouds.Get()->ActiveSelf()) << "hidden when the clip has ended";
}

// The closing zoom holds the far size for zoomDelay seconds, reaches the target one second later
// and ends exactly on it, always at the target's focus.
TEST_F(LoadingScreenContentTest, TheClosingZoomHoldsThenEasesOntoTheTarget) {
    const DragAndZoomState target{{3.5f, -2}, 4.25f};
    CameraMove move = screen->RunZoomAnimation(target);
    std::vector<DragAndZoomState> states;
    DragAndZoomState state;
    for (int frame = 0; frame < 200 && move.step(state); ++frame) {
        states.push_back(state);
        world.Frames(1, 0.1f);
    }
    ASSERT_GE(states.size(), 70u);
    ASSERT_LE(states.size(), 72u) << "6 s of hold and 1 s of zoom at 0.1 s a frame";
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i].focusPoint.x, 3.5f);
        EXPECT_EQ(states[i].focusPoint.y, -2.0f);
        if (i < 59) {
            EXPECT_EQ(states[i].size, 12.0f) << i;
        }
        if (i > 0) {
            EXPECT_LE(states[i].size, states[i - 1].size) << "the zoom only comes closer";
        }
    }
    EXPECT_NEAR(states[65].size, 12.0f + (4.25f - 12.0f) * 0.5f, 0.3f) << "half way at half the second";
    EXPECT_EQ(states.back().size, 4.25f) << "the last state is exact";
    EXPECT_FALSE(move.step(state));
}

// The hint routine and the warning watcher advance with the screen's own frames: a screen
// destroyed while both run takes them along, and nothing of them runs afterwards.
TEST_F(LoadingScreenContentTest, ADestroyedScreenEndsItsHintsAndItsWatcher) {
    UseHints({"One", "Two"});
    UseCountry("RU");
    OpenScreen(true);
    ASSERT_TRUE(screen->hintRoutineRunning());
    ASSERT_TRUE(screen->warningWatcherRunning());
    ++TamrowsBundlerNotifications::Instance()->bundlesNetworkFailures;
    world.gui.host().Table().Destroy(&screen->Owner());
    Seconds(80);
    EXPECT_FALSE(BoxOpen());
    EXPECT_TRUE(chat->shown.empty());
}

}  // namespace
}  // namespace tamrows::client::testing
