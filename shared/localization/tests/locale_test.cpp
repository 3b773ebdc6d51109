/*
 * Checks plural rules, text lookup, change notification and word censoring of the locale classes.
 * Many tests go through static Locale functions that work on one current locale, so they first
 * install the one they need with SetLocale or SetRussian. The listener list, the version number
 * and the censor word list are shared state too, which is why tests compare counts with a starting
 * value or reset the list.
 */
#include "shared/localization/locale.h"

#include <set>

#include <gtest/gtest.h>

#include "shared/runtime/build_version.h"
#include "shared/localization/chinese_locale.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/russian_locale.h"
#include "shared/localization/tests/support/test_locales.h"

namespace korv::localization {
namespace {

using testing::CountingListener;
using testing::SetRussian;

// The last two digits decide the form: 101 ends in 01 and gives form 0, while 111 ends in 11 and
// gives form 2. With one or four forms the cases expect 0.
TEST(LocalePluralTest, RussianFormsByCountAndFormCount) {
    const RussianLocale russian;
    struct Case {
        int count;
        int forms;
        int expected;
    };
    const Case cases[] = {
        {1, 3, 0},  {3, 3, 1},   {11, 3, 2},  {12, 3, 2}, {21, 3, 0},  {104, 3, 1}, {115, 3, 2},
        {-1, 3, 2}, {0, 3, 2},   {5, 3, 2},   {20, 3, 2}, {22, 3, 1},  {101, 3, 0}, {111, 3, 2},
        {114, 3, 2}, {1, 2, 0},  {5, 2, 1},   {1, 4, 0},  {3, 4, 0},   {7, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(russian.GetCountableFormInner(c.count, c.forms), c.expected) << c.count << " of " << c.forms;
    }
}

// The sweep covers negative counts too and shows that index 2 is not reached even when three forms
// are offered.
TEST(LocalePluralTest, BaseRuleNeverGivesTheThirdForm) {
    const Locale base;
    std::set<int> forms;
    for (int count = -200; count <= 200; ++count) {
        forms.insert(base.GetCountableFormInner(count, 3));
    }
    EXPECT_EQ(forms, (std::set<int>{0, 1}));
    EXPECT_EQ(base.GetCountableFormInner(0, 3), 1);
    EXPECT_EQ(base.GetCountableFormInner(5, 3), 1);
    EXPECT_EQ(base.GetCountableFormInner(1, 3), 0);
}

TEST(LocaleTest, CurrentLocaleSuppliesThePluralRule) {
    Locale::SetLocale(std::make_shared<Locale>("English"));
    EXPECT_EQ(Locale::GetCountableForm(11, 3), 1);
    SetRussian({});
    EXPECT_EQ(Locale::GetCountableForm(11, 3), 2);
    EXPECT_EQ(Locale::currentName(), "Russian");
}

TEST(LocaleTest, RawLookupMissingEmptyAndVariants) {
    // The repeated key A gives two variants of one text. The item with an empty key must stay
    // unreachable: an empty key means no text, while an unknown key shows question marks.
    SetRussian({{"A", "x"}, {"B", "y"}, {"A", "z"}, {"", "empty key"}});
    EXPECT_EQ(Locale::GetRawLocalization("B", "placeholder"), "y");
    EXPECT_EQ(Locale::GetRawLocalization("Missing", "placeholder"), "???");
    EXPECT_EQ(Locale::GetRawLocalization(std::nullopt, "placeholder"), std::nullopt);
    EXPECT_EQ(Locale::GetRawLocalization("", "placeholder"), std::nullopt);
    EXPECT_FALSE(Locale::KeyExists(""));
    EXPECT_TRUE(Locale::KeyExists("A"));

    const Lkey<> a(std::string("A"), "placeholder");
    EXPECT_EQ(Locale::GetAllPossibleLocalizations(a), (std::vector<std::string>{"x", "z"}));
    EXPECT_TRUE(Locale::GetAllPossibleLocalizations(Lkey<>(std::string("Missing"), "")).empty());
    std::set<std::string> seen;
    // A lookup picks one variant, so a single call can't show that both are reachable; 200 draws
    // make missing one of two equally likely variants practically impossible.
    for (int i = 0; i < 200; ++i) {
        seen.insert(*Locale::GetRawLocalization("A", ""));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"x", "z"}));
}

TEST(LocaleTest, EmptyLocaleShowsQuestionMarksForEveryKey) {
    SetRussian({{"A", "x"}});
    SetRussian({});
    EXPECT_EQ(Locale::GetRawLocalization("A", ""), "???");
}

TEST(LocaleTest, OwnItemQueries) {
    Locale locale;
    // The queries read this object's own items, in list order. SlowLocalize gives the first UI.a,
    // while the prefix search keeps the duplicate.
    locale.locale = {{"UI.a", "1"}, {"Misc.b", "2"}, {"UI.a", "3"}, {"UI.c", "4"}};
    EXPECT_EQ(locale.SlowLocalize("UI.a"), "1");
    EXPECT_EQ(locale.SlowLocalize("none"), std::nullopt);
    EXPECT_EQ(locale.FindAllKeysWithPrefix("UI."), (std::vector<std::string>{"UI.a", "UI.a", "UI.c"}));
}

TEST(LocaleListenersTest, SettingTheSameLocaleTwiceCountsOnce) {
    auto locale = SetRussian({});
    auto listener = std::make_shared<CountingListener>();
    auto token = Locale::Subscribe(listener);
    const auto version = Locale::langVersion();
    // Setting the same object again is no change. The SetRussian call below builds a new object
    // with equal content, and that does count.
    Locale::SetLocale(locale);
    EXPECT_EQ(Locale::langVersion(), version);
    EXPECT_EQ(listener->calls, 0);
    SetRussian({});
    EXPECT_EQ(Locale::langVersion(), version + 1);
    EXPECT_EQ(listener->calls, 1);
}

TEST(LocaleListenersTest, EveryLiveListenerRendersAlsoWhenOneUnsubscribesDuringTheNotification) {
    auto first = std::make_shared<CountingListener>();
    auto second = std::make_shared<CountingListener>();
    auto third = std::make_shared<CountingListener>();
    auto firstToken = Locale::Subscribe(first);
    auto secondToken = Locale::Subscribe(second);
    auto thirdToken = Locale::Subscribe(third);
    // The first listener drops its own subscription and the third one's while being notified.
    first->onChange = [&] {
        firstToken.Reset();
        Locale::Unsubscribe(third.get());
    };
    // The third listener is still called in this round although the first has just removed it; the
    // removals take effect in the next round.
    SetRussian({});
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(third->calls, 1);
    SetRussian({});
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 2);
    EXPECT_EQ(third->calls, 1);
}

TEST(LocaleListenersTest, DestroyedListenersAreSkippedAndDroppedByCleanup) {
    // Expired entries left by other tests must go first, or the later cleanup would remove them
    // too and the count would miss before + 1.
    Locale::CleanupLocaleChangeListeners();
    const auto before = Locale::localeChangeListenerCount();
    auto survivor = std::make_shared<CountingListener>();
    auto survivorToken = Locale::Subscribe(survivor);
    {
        auto dying = std::make_shared<CountingListener>();
        // Release gives up the token without ending the subscription, so the entry outlives its
        // listener and is counted until the cleanup.
        Locale::Subscribe(dying).Release();
    }
    EXPECT_EQ(Locale::localeChangeListenerCount(), before + 2);
    SetRussian({});
    EXPECT_EQ(survivor->calls, 1);
    Locale::CleanupLocaleChangeListeners();
    EXPECT_EQ(Locale::localeChangeListenerCount(), before + 1);
    survivorToken.Reset();
    EXPECT_EQ(Locale::localeChangeListenerCount(), before);
}

TEST(LocaleListenersTest, ListenerSubscribingTwiceIsHeldOnce) {
    auto listener = std::make_shared<CountingListener>();
    auto a = Locale::Subscribe(listener);
    auto b = Locale::Subscribe(listener);
    SetRussian({});
    EXPECT_EQ(listener->calls, 1);
}

// Resets the shared word list before and after each test and clears the edition flag, so neither
// passes on to the next test.
class ChineseCensorTest : public ::testing::Test {
protected:
    void SetUp() override { ChineseLocale::ResetCensorWords(); }
    void TearDown() override {
        BuildVersion::Chinese = false;
        ChineseLocale::ResetCensorWords();
    }
};

TEST_F(ChineseCensorTest, PartnerEditionRejectsListedWordsIgnoringCase) {
    BuildVersion::Chinese = true;
    ChineseLocale locale("ChineseSimplified");
    // The blank line must not become a word: an empty word is found in every name and would reject
    // even "ab c".
    locale.censorWords = "abc\r\n\r\nПлохо\n禁止";
    EXPECT_EQ(locale.CensorString("xxABCyy"), std::nullopt);
    EXPECT_EQ(locale.CensorString("ab c"), "ab c");
    EXPECT_EQ(locale.CensorString("очень плохо"), std::nullopt);
    EXPECT_EQ(locale.CensorString("这是禁止的"), std::nullopt);
    EXPECT_EQ(locale.CensorString("Fine Name"), "Fine Name");
}

TEST_F(ChineseCensorTest, OutsideThePartnerEditionNothingIsRejectedAndTheListIsNotRead) {
    ChineseLocale locale("ChineseSimplified");
    locale.censorWords = "abc";
    // If this call built the shared list, abc would stay in it and be rejected further down, where
    // it has to pass.
    EXPECT_EQ(locale.CensorString("abc"), "abc");
    // The list built later in the partner edition comes from the locale that censors first.
    BuildVersion::Chinese = true;
    ChineseLocale other("ChineseSimplified");
    other.censorWords = "xyz";
    EXPECT_EQ(other.CensorString("abc"), "abc");
    EXPECT_EQ(other.CensorString("XYZ"), std::nullopt);
}

TEST(ChineseLocaleTest, ChineseStringDetection) {
    EXPECT_TRUE(ChineseLocale::IsChineseString("name 中"));
    EXPECT_FALSE(ChineseLocale::IsChineseString("name ひらがな"));
    EXPECT_FALSE(ChineseLocale::IsChineseString(""));
    EXPECT_EQ(Locale().CensorString("anything"), "anything");
}

}  // namespace
}  // namespace korv::localization
