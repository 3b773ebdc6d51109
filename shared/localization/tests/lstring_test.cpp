/*
 * Tests string objects that produce their text on demand: numbers, fixed texts, decorated texts
 * and texts built from a key plus an argument. The last kind is made with key[value], renders
 * through the current locale and tells its subscribers when SetData changes the argument.
 * Resetting the token ends a subscription. A text that holds another text passes on that one's
 * changes while it has a subscriber itself.
 */
#include "shared/localization/lstring.h"

#include <gtest/gtest.h>

#include "shared/localization/lkey.h"
#include "shared/localization/lstring_values.h"
#include "shared/localization/tests/support/test_locales.h"

namespace korv::localization {
namespace {

using testing::CountingListener;

TEST(LintTest, GroupedDigitsAndCaps) {
    struct Case {
        int value;
        const char* text;
    };
    // The last value is the smallest int; its positive counterpart does not fit an int, so plain
    // negation before grouping would overflow.
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {1234, "1 234"}, {1234567, "1 234 567"},
                          {-1234, "-1 234"}, {-2147483647 - 1, "-2 147 483 648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Lint(c.value).ToString(), c.text);
    }
    EXPECT_EQ(LintMax(15, 9).ToString(), "9+");
    EXPECT_EQ(LintMax(9, 9).ToString(), "9");
    EXPECT_EQ(LintMax(5000, 1000).ToString(), "1 000+");
}

TEST(LStringTest, SharedInstancesForZeroAndOne) {
    // These compare pointers, not texts: 0 and 1 each have one shared object, while 2 gets a new
    // one per call.
    EXPECT_EQ(LString::FromInt(1), LString::FromInt(1));
    EXPECT_EQ(LString::FromInt(0), LString::FromInt(0));
    EXPECT_NE(LString::FromInt(2), LString::FromInt(2));
    EXPECT_EQ(LString::FromInt(2)->ToString(), "2");
}

TEST(LStringTest, PrimitiveAndFloatTexts) {
    EXPECT_EQ(LString::FromText("fixed [value]")->ToString(), "fixed [value]");
    EXPECT_TRUE(LString::FromText(std::nullopt)->empty());
    EXPECT_EQ(LString::FromText(std::nullopt)->Text(), std::nullopt);
    EXPECT_EQ(Lfloat(2.5f).ToString(), "2.5");
    // The text follows float precision; widened to double, 0.1f would show as 0.10000000149.
    EXPECT_EQ(Lfloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(Lfloat(1e20f).ToString(), "1E+20");
}

TEST(LStringDecoratedTest, DecorationsFlatten) {
    const LStringPtr base = LString::FromText("x");
    auto both = (base + U'!') + U'?';
    auto decorated = std::dynamic_pointer_cast<LStringDecorated>(both);
    ASSERT_TRUE(decorated);
    // Adding to a decorated string extends its prefix or suffix instead of wrapping it again, so
    // the source is still base after two additions.
    EXPECT_EQ(decorated->source, base);
    EXPECT_EQ(decorated->suffix, "!?");
    EXPECT_EQ(both->ToString(), "x!?");

    auto wrapped = std::dynamic_pointer_cast<LStringDecorated>(U'(' + (base + U')'));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->source, base);
    EXPECT_EQ(wrapped->prefix, "(");
    EXPECT_EQ(wrapped->suffix, ")");
    EXPECT_EQ(wrapped->ToString(), "(x)");
    EXPECT_EQ((U'«' + base)->ToString(), "«x");

    LStringDecorated sourceless(std::string("a"), nullptr, std::string("b"));
    // Emptiness follows the source, so this is empty although it has a prefix and a suffix.
    EXPECT_TRUE(sourceless.empty());
    EXPECT_EQ(sourceless.keySource(), nullptr);
}

class LParamStringTest : public ::testing::Test {
protected:
    void SetUp() override { testing::SetRussian({{"Count", "[value|# штука|# штуки|# штук]"}, {"Wrap", "<*[value]*>"}}); }

    Lkey<int> count = Lkey<int>(std::string("Count"), "");
    Lkey<LStringPtr> wrap = Lkey<LStringPtr>(std::string("Wrap"), "");
};

TEST_F(LParamStringTest, PlainTextHasNoMarkupAndStyledTextHas) {
    auto text = count[5];
    EXPECT_EQ(text->ToString(), "5 штук");
    // The outer tags come from the bracket expression, the inner ones from the # inside the chosen
    // form.
    EXPECT_EQ(text->ToString(TextSelectionStyle::Bold()), "<b><b>5</b> штук</b>");
    EXPECT_EQ(text->keySource(), static_cast<const ILkey*>(&text->source()));
    EXPECT_FALSE(text->empty());
}

TEST_F(LParamStringTest, SetDataWithoutSubscribersNotifiesNobody) {
    auto text = count[1];
    text->SetData(3);
    EXPECT_FALSE(text->subscribed());
    EXPECT_EQ(text->ToString(), "3 штуки");
    LString& erased = *text;
    erased.SetData(std::string("ignored"));
    erased.SetData(11);
    EXPECT_EQ(text->ToString(), "11 штук");
}

TEST_F(LParamStringTest, SubscribersHearSetDataUntilTheirTokenIsDropped) {
    auto text = count[1];
    auto listener = std::make_shared<CountingListener>();
    auto token = text->Subscribe(listener);
    EXPECT_TRUE(text->subscribed());
    text->SetData(2);
    EXPECT_EQ(listener->calls, 1);
    token.Reset();
    EXPECT_FALSE(text->subscribed());
    text->SetData(4);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(LParamStringTest, NestedStringIsFollowedOnlyWhileSubscribed) {
    auto inner = count[1];
    auto outer = wrap[inner];
    EXPECT_EQ(outer->ToString(), "<1 штука>");
    // The outer text is right without listening to the inner one; it subscribes there only once it
    // has a subscriber of its own.
    EXPECT_FALSE(inner->subscribed());

    auto listener = std::make_shared<CountingListener>();
    auto token = outer->Subscribe(listener);
    EXPECT_TRUE(inner->subscribed());
    inner->SetData(2);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(outer->ToString(), "<2 штуки>");

    // A new argument is followed in place of the old one.
    auto replacement = count[7];
    // Replacing the argument is itself a change, hence the second call, and the subscription moves
    // from the old text to the new one.
    outer->SetData(LStringPtr(replacement));
    EXPECT_EQ(listener->calls, 2);
    EXPECT_FALSE(inner->subscribed());
    EXPECT_TRUE(replacement->subscribed());

    token.Reset();
    EXPECT_FALSE(replacement->subscribed());
}

TEST_F(LParamStringTest, ListenerDyingWithoutUnsubscribingIsDropped) {
    auto text = count[1];
    {
        auto listener = std::make_shared<CountingListener>();
        text->Subscribe(listener).Release();
        EXPECT_TRUE(text->subscribed());
    }
    // The released token leaves the dead listener behind; after this change the text no longer
    // counts as subscribed.
    text->SetData(2);
    EXPECT_FALSE(text->subscribed());
}

TEST_F(LParamStringTest, TextsRenderAgainInTheNewLocale) {
    auto text = count[5];
    EXPECT_EQ(text->ToString(), "5 штук");
    auto english = std::make_shared<Locale>("English");
    english->locale = {{"Count", "[value|# piece|# pieces]"}};
    Locale::SetLocale(english);
    // The text was made under the Russian locale, yet it takes both the template and the plural
    // rule from the new one.
    EXPECT_EQ(text->ToString(), "5 pieces");
}

}  // namespace
}  // namespace korv::localization
