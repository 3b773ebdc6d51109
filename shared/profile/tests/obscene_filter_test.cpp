/*
 * Runs texts through ObsceneFilter with a small locale of listed and harmless words, then checks
 * how missing user input is shown. CensorString receives its locale as an argument, so these cases
 * do not touch the current one.
 */
#include "shared/profile/obscene_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/localization/locale.h"

namespace tamrows {
namespace {

using korv::localization::Locale;

struct FilterCase {
    const char* input;
    const char* expected;
};

class ObsceneFilterTest : public ::testing::Test {
protected:
    ObsceneFilterTest() {
        // "badge" contains "bad", so the harmless list has something to protect.
        locale.blacklist = {"bad", "ugly", "добр", "eek"};
        locale.whitelist = {"badge"};
    }
    Locale locale{"Test"};
};

TEST_F(ObsceneFilterTest, HidesEveryCharacterOfAHitWhateverItsCaseAndStretching) {
    // The stars count characters of the stretched hit, not bytes or letters of the listed word:
    // "uuuglyy" gives seven, and the six Cyrillic letters of "ДОБРРР" give six although each takes
    // two bytes in UTF-8.
    const FilterCase cases[] = {
        {"a bad day", "a *** day"},
        {"Xx BBaaaAAD yY", "Xx ******** yY"},
        {"uuuglyy", "*******"},
        {"ДОБРРРО", "******О"},
        {"badbad", "******"},
        {"a badge", "a badge"},                // inside the harmless word
        {"badge bad", "badge ***"},            // the same word elsewhere
        {"badge badge", "badge ***ge"},        // only the first harmless occurrence protects
        {"eek", "eek"},                        // a listed word with a double letter never matches
        {"nothing here", "nothing here"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(ObsceneFilter::CensorString(c.input, &locale), c.expected) << c.input;
    }
}

TEST_F(ObsceneFilterTest, ALocaleWithoutListsLeavesTextsAsTheyAre) {
    Locale empty("Empty");
    EXPECT_EQ(ObsceneFilter::CensorString("bad", &empty), "bad");
    EXPECT_EQ(ObsceneFilter::CensorString("bad", nullptr), "bad");
}

TEST_F(ObsceneFilterTest, EmptyUserInputShowsADash) {
    // A missing value and an empty string must both give the dash, which is a text without a key
    // behind it.
    for (const std::optional<std::string>& input : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto text = ObsceneFilter::ToFilteredUserInput(input);
        EXPECT_EQ(text->ToString(), "-");
        EXPECT_FALSE(text->empty());
        EXPECT_EQ(text->keySource(), nullptr);
    }
}

}  // namespace
}  // namespace tamrows
