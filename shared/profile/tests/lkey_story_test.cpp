/*
 * Checks how a story key derives its generate and empty states, renders its text through the
 * current locale, keeps what it parsed, and appears in the list of active keys while it has
 * listeners. SetTexts replaces the current locale, so the tests that render call it before
 * ToString. Nothing here puts the earlier locale back, so a new rendering test has to set its own
 * texts.
 */
#include "shared/profile/lkey_story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shared/localization/locale.h"
#include "shared/localization/lstring_listener.h"

namespace tamrows {
namespace {

using korv::localization::Locale;
using korv::localization::LocaleItem;
using korv::localization::TextSelectionStyle;

// The list may name the same key more than once, which is how the parsing test gives one key two
// variants.
void SetTexts(std::vector<LocaleItem> items) {
    auto locale = std::make_shared<Locale>("English");
    locale->locale = std::move(items);
    Locale::SetLocale(locale);
}

// The constructor argument ends up as the debug value, not as the rendered text. The key is shared
// because the active list hands out shared pointers, which IsActive compares by identity.
std::shared_ptr<LkeyStory> StoryKey(const std::string& key) {
    auto story = std::make_shared<LkeyStory>("placeholder");
    story->SetKey(key);
    return story;
}

struct Listener : korv::localization::ILStringListener {
    void LstringChange() override {}
};

// Asks for exactly one entry, so a key listed once per listener would fail here as surely as one
// that is not listed.
bool IsActive(const std::shared_ptr<LkeyStory>& key) {
    const auto active = LkeyStory::AllActiveStoryKeys();
    return std::count(active.begin(), active.end(), key) == 1;
}

TEST(LkeyStoryTest, GenerateAndEmptyFollowTheKeyText) {
    // The expected generate value is the flag or a missing key. A missing key and an empty one
    // both count as empty, but the empty one does not force generation: with the flag cleared, ""
    // gives false and true.
    const struct {
        bool flag;
        std::optional<std::string> key;
        bool generate;
        bool empty;
    } cases[] = {
        {true, std::nullopt, true, true},
        // A key without text is generated even with the flag cleared.
        {false, std::nullopt, true, true},
        {false, "", false, true},
        {false, "Story.Line", false, false},
        {true, "Story.Line", true, false},
    };
    for (const auto& c : cases) {
        LkeyStory story("Привет");
        story.SetKey(c.key);
        story.SetGenerate(c.flag);
        EXPECT_EQ(story.generate(), c.generate) << c.key.value_or("<none>") << " flag " << c.flag;
        EXPECT_EQ(story.empty(), c.empty) << c.key.value_or("<none>") << " flag " << c.flag;
        EXPECT_EQ(story.debugValue(), "Привет");
        EXPECT_EQ(story.keySource(), &story);
    }
    const LkeyStory fresh;
    EXPECT_TRUE(fresh.generateFlag());
    EXPECT_TRUE(fresh.empty());
}

TEST(LkeyStoryTest, RendersTheStoryVariables) {
    const struct {
        // The bytes E2 81 A0 are U+2060 in UTF-8. Under Bold the tags enclose the variable's value
        // and the starred words, while the literal text around them stays bare.
        const char* text;
        const TextSelectionStyle& style;
        std::string expected;
    } cases[] = {
        {"Wait[pause] here", TextSelectionStyle::None(), "Wait\xE2\x81\xA0 here"},
        {"Wait[pause] here", TextSelectionStyle::Bold(), "Wait<b>\xE2\x81\xA0</b> here"},
        // An unknown variable shows nothing, as a missing template value does.
        {"[weather]!", TextSelectionStyle::None(), "!"},
        {"*Look* at that", TextSelectionStyle::Bold(), "<b>Look</b> at that"},
    };
    for (const auto& c : cases) {
        SetTexts({{"Story.Line", c.text}});
        EXPECT_EQ(StoryKey("Story.Line")->ToString(c.style), c.expected) << c.text;
    }
    EXPECT_EQ(StoryVars::PauseSpecialCharacter, U'\u2060');
    EXPECT_EQ(LkeyStory::Story.GetValue("pause"), StoryVars::PauseSpecialCharacterString);
    EXPECT_EQ(LkeyStory::Story.GetValue("Pause"), nullptr);
}

TEST(LkeyStoryTest, ParsesOncePerLocaleAndAgainAfterAKeyChange) {
    // A key with two variants keeps the one it parsed until the locale changes.
    SetTexts({{"Story.Two", "first"}, {"Story.Two", "second"}, {"Story.Other", "other"}});
    const auto story = StoryKey("Story.Two");
    const std::string chosen = story->ToString();
    // If each call picked a variant afresh, one repeat could match by chance; twenty make that
    // very unlikely.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(story->ToString(), chosen);

    // The key stays the same here, so the locale change alone must cause the new parse. The next
    // step keeps the locale and changes the key.
    SetTexts({{"Story.Two", "third"}, {"Story.Other", "other"}});
    EXPECT_EQ(story->ToString(), "third");
    story->SetKey("Story.Other");
    EXPECT_EQ(story->ToString(), "other");
}

TEST(LkeyStoryTest, KeysWithListenersAreListedAsActive) {
    const auto story = StoryKey("Story.Line");
    auto first = std::make_shared<Listener>();
    auto second = std::make_shared<Listener>();
    EXPECT_FALSE(IsActive(story));
    auto a = story->Subscribe(first);
    auto b = story->Subscribe(second);
    EXPECT_TRUE(IsActive(story));
    a.Reset();
    EXPECT_TRUE(IsActive(story));
    b.Reset();
    EXPECT_FALSE(IsActive(story));

    // A key destroyed while still followed leaves the list too.
    auto doomed = StoryKey("Story.Line");
    auto kept = doomed->Subscribe(first);
    // Release gives up the handle without ending the subscription, unlike Reset above, so the key
    // still has its listener when it is destroyed.
    kept.Release();
    EXPECT_TRUE(IsActive(doomed));
    // A raw address is kept because another shared pointer would keep the key alive. It is
    // compared and not dereferenced.
    const LkeyStory* address = doomed.get();
    doomed.reset();
    for (const auto& key : LkeyStory::AllActiveStoryKeys()) EXPECT_NE(key.get(), address);
}

}  // namespace
}  // namespace tamrows
