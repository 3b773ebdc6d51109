/*
 * Checks the text layer against locales and clocks held in memory. LocaleFixture replaces the
 * global source that ClientLocale loads from, so tests can see which asset was requested and
 * switch locales under live labels. TimeFixture replaces the clock behind the client profile, so
 * countdowns move when a test advances a number and runs a frame. Both change global state and
 * undo it in their destructors, which keeps the tests independent of each other.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/tests/support/gui_world.h"
#include "client/gui/text/client_locale.h"
#include "client/gui/text/localization_utils.h"
#include "client/gui/text/ltext.h"
#include "client/gui/text/ltime_left.h"
#include "shared/runtime/client_profile.h"
#include "shared/localization/locale.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {
namespace {

using korv::localization::Locale;
using korv::localization::LString;

std::shared_ptr<Locale> MakeLocale(std::string name, std::vector<korv::localization::LocaleItem> items) {
    auto locale = std::make_shared<Locale>(std::move(name));
    locale->locale = std::move(items);
    return locale;
}

// A catalogue of locales by asset name; loads finish at once.
struct LocaleFixture : ::testing::Test {
    // The source is three functions: whether an asset exists, load one by name, and load a whole
    // folder. They capture this fixture, so the saved source has to be back in place before the
    // fixture is gone.
    LocaleFixture() {
        saved = ClientLocale::source();
        ClientLocale::source() = {
            [this](const std::string& name) { return assets.count(name) > 0; },
            [this](const std::string& name) {
                loaded.push_back(name);
                // A name that was not added makes at() throw, so a wrong choice of asset fails the
                // test instead of yielding an empty locale.
                return korv::Task<ClientLocale::LocalePtr>::FromResult(assets.at(name));
            },
            [this](const std::string& folder) {
                std::vector<ClientLocale::LocalePtr> all;
                // Walks the order of adding, not the map's sorted order, because the merge tests
                // depend on which locale comes first.
                for (const auto& name : order) {
                    // rfind with position 0 can match at the start alone, which makes it a prefix
                    // test for the folder.
                    if (name.rfind(folder, 0) == 0) all.push_back(assets.at(name));
                }
                return korv::Task<std::vector<ClientLocale::LocalePtr>>::FromResult(all);
            },
        };
    }
    ~LocaleFixture() override {
        ClientLocale::source() = saved;
        // Runs while the world and its labels still exist, since members are destroyed after this
        // body.
        Locale::SetLocale(nullptr);
        korv::BuildVersion::Chinese = false;
    }
    // Names should be unique within a test: adding one again replaces the asset but lists it twice
    // for folder loads.
    void Add(const std::shared_ptr<Locale>& locale) {
        assets["Locale/" + locale->name] = locale;
        order.push_back("Locale/" + locale->name);
    }

    testing::GuiWorld world;
    ClientLocale::Source saved;
    std::map<std::string, ClientLocale::LocalePtr> assets;
    std::vector<std::string> order;
    std::vector<std::string> loaded;
};

TEST_F(LocaleFixture, ChoosesTheLocaleAsset) {
    Add(MakeLocale("English", {}));
    Add(MakeLocale("Russian", {}));
    struct Case {
        std::optional<std::string> lang;
        bool partner;
        const char* expected;
    };
    // An unknown language falls back to English. No language at all means the system's, and an
    // empty one leaves the choice to the edition.
    const Case cases[] = {
        {"Klingon", false, "Locale/English"},
        {"Russian", false, "Locale/Russian"},
        {std::nullopt, false, "Locale/English"},  // the system language
        {std::string(), true, "Locale/English"},  // the partner edition's language has no asset here
    };
    for (const auto& c : cases) {
        korv::BuildVersion::Chinese = c.partner;
        loaded.clear();
        (void)ClientLocale::LoadLocale(c.lang);
        // Exactly one load per case shows that a missing asset is noticed by the existence check,
        // before anything is loaded.
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded.front(), c.expected);
    }
    // The same empty request as in the last case above now finds its asset, so the fallback to
    // English no longer applies.
    Add(MakeLocale("ChineseSimplified", {}));
    korv::BuildVersion::Chinese = true;
    loaded.clear();
    (void)ClientLocale::LoadLocale(std::string());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Locale/ChineseSimplified"}));

    auto set = ClientLocale::LoadAndSetLocale(std::string("Russian"));
    ASSERT_TRUE(set.IsCompleted());
    EXPECT_EQ(Locale::current()->name, "Russian");
}

TEST_F(LocaleFixture, LonglishKeepsTheLongestTextOfEachKey) {
    // For A, "abc" (3) beats "ab" (2). For B both texts have 4 characters, and the tie keeps the
    // earlier "bbbb". The empty key and the key C, whose one text is empty, get no entry, which
    // leaves two.
    Add(MakeLocale("English", {{"A", "ab"}, {"B", "bbbb"}, {"", "skipped"}}));
    Add(MakeLocale("Russian", {{"A", "abc"}, {"B", "cccc"}, {"C", ""}}));
    auto task = ClientLocale::LoadLocale(std::string("Longlish"));
    ASSERT_TRUE(task.IsCompleted());
    const auto longlish = task.GetResult();
    EXPECT_EQ(longlish->isoCode, "long");
    EXPECT_EQ(longlish->key.key(), std::optional<std::string>("_longlish"));
    ASSERT_EQ(longlish->locale.size(), 2u);
    EXPECT_EQ(longlish->locale[0].key, "A");
    EXPECT_EQ(longlish->locale[0].value, "abc");
    EXPECT_EQ(longlish->locale[1].value, "bbbb");
}

// "Strictly longer" counts characters: a Cyrillic text of more bytes but fewer characters does
// not replace a longer Latin one, and one beyond the basic plane counts two.
TEST_F(LocaleFixture, LonglishComparesTextsByCharactersNotBytes) {
    // Short would go wrong if bytes were counted, as 8 would beat 6. Astral would go wrong if code
    // points were counted, as 2 would not beat 3; in UTF-16 units it has 4 and wins.
    Add(MakeLocale("English", {{"Short", "abcdef"}, {"Wide", "abc"}, {"Astral", "abc"}}));
    Add(MakeLocale("Russian", {{"Short", "абвг"}, {"Wide", "абвг"}, {"Astral", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"}}));
    auto task = ClientLocale::LoadLocale(std::string("Longlish"));
    ASSERT_TRUE(task.IsCompleted());
    const auto longlish = task.GetResult();
    ASSERT_EQ(longlish->locale.size(), 3u);
    EXPECT_EQ(longlish->locale[0].value, "abcdef") << "4 characters (8 bytes) are not longer than 6";
    EXPECT_EQ(longlish->locale[1].value, "абвг") << "4 characters are longer than 3";
    EXPECT_EQ(longlish->locale[2].value, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80") << "two astral characters are 4 units";
}

TEST_F(LocaleFixture, LabelsRenderTheirStringAndFollowTheLocale) {
    Locale::SetLocale(MakeLocale("English", {{"Greeting", "Hello"}}));
    // Added to an active object, the label is created before a key could be set, so it binds the
    // fixed fallback text.
    auto& keyless = world.Object("keyless").Add<LText>();
    EXPECT_EQ(keyless.RawText(), "No localization");

    auto& object = world.Object("label");
    // Keeping the object inactive delays the label's creation step until the key is set; that step
    // reads the key and binds the string.
    object.SetActive(false);
    auto& label = object.Add<LText>();
    label.key = "Greeting";
    object.SetActive(true);
    EXPECT_EQ(label.RawText(), "Hello");
    Locale::SetLocale(MakeLocale("Russian", {{"Greeting", "Привет"}}));
    EXPECT_EQ(label.RawText(), "Привет");

    // The label has a string bound, so the plain text is logged and dropped, and the localized
    // text stays.
    label.SetStringText("typed");
    EXPECT_TRUE(world.engine.logger->Contains("Should not set LText text as string -> typed"));
    EXPECT_EQ(label.RawText(), "Привет");

    auto& input = world.Object("input").Add<UserInputText>();
    input.SetStringText("player text");
    EXPECT_EQ(input.text(), "player text");
    // The player's text has no string to follow: hiding and showing the label keeps it.
    input.Owner().SetActive(false);
    input.Owner().SetActive(true);
    EXPECT_EQ(input.text(), "player text");

    // A destroyed label is skipped by the next locale change.
    engine::core::DestroyNow(&object);
    Locale::SetLocale(MakeLocale("English", {{"Greeting", "Hi"}}));
    // The fallback is a fixed text, so it reads the same under each locale set here.
    EXPECT_EQ(keyless.RawText(), "No localization");
}

TEST_F(LocaleFixture, VertexProcessorsRunAfterEachMeshBuildInOrder) {
    auto& label = world.Object("label").Add<LText>();
    label.SetLocale(LString::FromText(std::string("abc")));
    std::vector<std::string> calls;
    label.AddVertexProcessor([&](const std::string& text, const auto&, auto&) { calls.push_back("first " + text); });
    label.AddVertexProcessor([&](const std::string& text, const auto&, auto&) { calls.push_back("second " + text); });
    // Processors run as part of the build, so one rebuild gives one call to each of the two, in
    // the order they were added.
    label.RebuildMesh();
    EXPECT_EQ(calls, (std::vector<std::string>{"first abc", "second abc"}));
}

TEST_F(LocaleFixture, HighlightStyleFollowsFontAndValueColour) {
    using korv::localization::MarkupTag;
    auto& label = world.Object("label").Add<LText>();
    label.SetRichText(true);
    // With a bold font and no value colour there is nothing left to highlight with, so the opening
    // markup is empty.
    label.SetFont("Roboto-Bold");
    EXPECT_EQ(label.GetSelectionStyle().GetMarkup(MarkupTag::SelectionStart), "");
    label.SetSelectionColor({1, 0, 0, 1});
    // SetSelectionColor refreshes the cached style, so the cache can be read here. Writing
    // valueColor directly, as below, does not, which is why those checks call GetSelectionStyle.
    const std::string start = label.cachedTextSelectionStyle.GetMarkup(MarkupTag::SelectionStart);
    EXPECT_NE(start.find("color"), std::string::npos);
    EXPECT_EQ(start.find("<b>"), std::string::npos);
    label.SetFont("Roboto");
    label.valueColor = {0, 0, 0, 0};
    EXPECT_EQ(label.GetSelectionStyle().GetMarkup(MarkupTag::SelectionStart), "<b>");
    label.SetRichText(false);
    EXPECT_EQ(label.GetSelectionStyle().GetMarkup(MarkupTag::SelectionStart), "");
}

TEST_F(LocaleFixture, AsianScalerDefaultsAndSizes) {
    struct Case {
        float size;
        int asian;
    };
    // The Asian size is the ceiling of 0.8 of the label's size: 30 gives exactly 24, while 31
    // gives 24.8 and so 25. The spacing of 1 is above the 0.8 minimum and is kept.
    for (const Case c : {Case{30, 24}, Case{31, 25}}) {
        auto& object = world.Object("label");
        auto& label = object.Add<LText>();
        // Size and spacing are set before the scaler is added, because it takes its defaults from
        // the label as it is then.
        label.SetSize(c.size);
        label.SetLineSpacing(1);
        auto& scaler = object.Add<LTextAsianScaler>();
        EXPECT_EQ(scaler.normalSize, static_cast<int>(c.size));
        EXPECT_EQ(scaler.asianSize, c.asian);
        EXPECT_EQ(scaler.asianLineSpacing, 1);
        auto asian = MakeLocale("Japanese", {});
        // The flag selects the Asian values, not the locale's name.
        asian->asian = true;
        Locale::SetLocale(asian);
        EXPECT_EQ(label.size(), static_cast<float>(c.asian));
        // Going back restores the normal size and also lets the next case start from a locale
        // without the flag.
        Locale::SetLocale(MakeLocale("English", {}));
        EXPECT_EQ(label.size(), c.size);
    }
}

struct Counter final : korv::localization::ILStringListener {
    void LstringChange() override { ++changes; }
    int changes = 0;
};

// Game time from a client profile the test moves by hand (the game-time list runs on it).
struct TimeFixture : ::testing::Test {
    TimeFixture() {
        // Elapsed time is 0 at the start, and the profile is synced to kStart, so game time equals
        // now and follows it when a test changes it.
        korv::ClientProfile::SetElapsedClock([this] { return now - kStart; });
        profile.SyncWithServerTime(korv::Timestamp(kStart), false);
        profile.SetAsGlobal();
        profile.UpdateCurrentFrameTime();
    }
    ~TimeFixture() override {
        // The global profile and clock point into this fixture, so both are cleared before its
        // members are destroyed.
        korv::Profile::SetCurrent(nullptr);
        korv::ClientProfile::SetElapsedClock(nullptr);
    }
    static constexpr std::int32_t kStart = 1'700'000'000;
    testing::GuiWorld world;
    korv::ClientProfile profile;
    std::int64_t now = kStart;
};

TEST_F(TimeFixture, RefreshesWhenTheTextChanges) {
    struct Case {
        int ahead;
        int refresh;
    };
    // The refresh falls on the first second at which the smallest unit shown drops. 90061 s is 1 d
    // 1 h 1 min 1 s; after 62 s, 89999 s are left, just under 1 d 1 h. 3700 s is 1 h 1 min 40 s;
    // after 41 s, 3659 s are left, just under 1 h 1 min. Below a minute the text changes each
    // second.
    for (const Case c : {Case{90061, 62}, Case{3700, 41}, Case{59, 1}}) {
        auto left = LocalizationUtils::TimeLeftString(korv::Timestamp(static_cast<std::int32_t>(now + c.ahead)));
        auto counter = std::make_shared<Counter>();
        auto subscription = left->Subscribe(counter);
        EXPECT_EQ(left->nextRefresh().ToUnixTimeSeconds() - now, c.refresh) << c.ahead;
        // Dropping the sole subscription unschedules the timer, so an unfollowed countdown has no
        // refresh pending.
        subscription.Reset();
        EXPECT_TRUE(left->nextRefresh().IsNull());
    }
}

TEST_F(TimeFixture, PassedTimestampCallsBackOnceAtTheFirstSubscription) {
    int calls = 0;
    auto left = LocalizationUtils::TimeLeftString(korv::Timestamp(static_cast<std::int32_t>(now - 5)), [&] { ++calls; });
    // Constructing a countdown that is already over does not run the callback; that waits for a
    // subscriber.
    EXPECT_EQ(calls, 0);
    auto counter = std::make_shared<Counter>();
    {
        // The inner scope ends this subscription, so the next one starts from no listeners again
        // and takes the same path, with the callback already used up.
        auto first = left->Subscribe(counter);
        EXPECT_EQ(calls, 1);
    }
    auto again = left->Subscribe(counter);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeFixture, TimerNotifiesAndEndsWithTheCallback) {
    int calls = 0;
    auto left = LocalizationUtils::TimeLeftString(korv::Timestamp(static_cast<std::int32_t>(now + 2)), [&] { ++calls; });
    auto counter = std::make_shared<Counter>();
    auto subscription = left->Subscribe(counter);
    // Three one-second steps carry the clock past the end, two seconds ahead, with a frame after
    // each so that the timer can fire. The text changes at least twice on the way, and the
    // callback still runs once.
    for (int i = 0; i < 3; ++i) {
        ++now;
        world.Frames(1);
    }
    EXPECT_GE(counter->changes, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(left->nextRefresh().IsNull());
}

TEST_F(LocaleFixture, CensoringAndKeyLists) {
    // Returning nullopt refuses the text; other texts pass unchanged.
    struct Strict final : Locale {
        std::optional<std::string> CensorString(const std::string& s) const override {
            if (s == "bad") return std::nullopt;
            return s;
        }
    };
    EXPECT_EQ(LocalizationUtils::GetCensoredText(std::string("bad")), std::optional<std::string>("bad"));  // no locale
    Locale::SetLocale(std::make_shared<Strict>());
    std::vector<std::string> shown;
    LocalizationUtils::showCensorMessage = [&](const LString& text, const LString&) { shown.push_back(text.ToString()); };
    EXPECT_EQ(LocalizationUtils::GetCensoredText(std::string()), std::optional<std::string>(""));
    EXPECT_EQ(LocalizationUtils::GetCensoredText(std::string("fine")), std::optional<std::string>("fine"));
    EXPECT_EQ(LocalizationUtils::GetCensoredText(std::string("bad")), std::nullopt);
    EXPECT_TRUE(world.engine.logger->Contains("Input bad is censored"));
    // Of the three texts checked under this locale one was refused, so one message was shown.
    EXPECT_EQ(shown.size(), 1u);

    auto& input = world.Object("input").Add<engine::ui::TextInput>();
    // The overload for an input field also empties the field when its text is refused.
    input.SetText("bad");
    EXPECT_EQ(LocalizationUtils::GetCensoredText(input), std::nullopt);
    EXPECT_EQ(input.text(), "");
    // The hook is global and holds a reference to the local list, so it is cleared before the test
    // ends.
    LocalizationUtils::showCensorMessage = nullptr;

    // Keys are made from the prefix and the index, so "Second" becomes "Shop.Tabs.1". The value
    // itself serves as the debug text, and reordering the values would attach them to other keys.
    LocalizationKeyList list;
    list.commonPrefix = "Shop.Tabs";
    list.values = {"First", "Second"};
    EXPECT_EQ(list.GetKeys(), (std::vector<std::int32_t>{0, 1}));
    const auto keys = list.KeysToLocalize();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key->key(), std::optional<std::string>("Shop.Tabs.0"));
    EXPECT_EQ(keys[1].key->key(), std::optional<std::string>("Shop.Tabs.1"));
    EXPECT_EQ(keys[1].key->debugValue(), "Second");
    EXPECT_FALSE(keys[1].key->generate());
    // Two calls return distinct objects, so callers cannot compare keys by pointer.
    EXPECT_NE(list.GetKey(0).get(), list.GetKey(0).get());
}

}  // namespace
}  // namespace tamrows::client
