/*
 * Checks how a template and an argument turn into text. A bracket names a value and may list
 * plural forms, # stands for the value, and stars mark highlighted parts; the style passed to
 * Build decides which tags are written. The argument's type decides how a name is looked up: tuple
 * position, map key, provider call or described member. The fixture sets a Russian locale for the
 * plurals and a logger that records complaints.
 */
#include "shared/localization/param_string_builder.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <boost/describe/class.hpp>
#include <gtest/gtest.h>

#include "shared/framework/core/memory_logger.h"
#include "shared/localization/lstring_values.h"
#include "shared/localization/tests/support/test_locales.h"

namespace korv::localization {

struct RewardInfo {
    int amount = 0;
    std::string name;
    std::string Title() const { return "T:" + name; }
};
// Templates find members through this list, so a new member must be added here before a template
// can name it. Title is a function and is called to get its value.
BOOST_DESCRIBE_STRUCT(RewardInfo, (), (amount, name, Title))

namespace {

using Builder = LParamStringBuilder<>;

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::SetRussian({});
        Logger::SetCurrent(logger);
    }
    // The current logger is static state; clearing it keeps later messages out of this test's log.
    void TearDown() override { Logger::SetCurrent(nullptr); }

    std::shared_ptr<MemoryLogger> logger = std::make_shared<MemoryLogger>();
};

TEST_F(TemplateTest, GrammarCasesWithAndWithoutMarkup) {
    struct Case {
        const char* text;
        int value;
        const char* plain;
        const char* bold;
    };
    // An unclosed bracket leaves the rest as plain text, stars included, while an unclosed star is
    // closed at the end. In the last case the first # gives one pair of tags; then the outer star,
    // the bracket, the inner star and its # add four. The count 2 picks the second of the two
    // forms.
    const Case cases[] = {
        {"[value|# день|# дня|# дней]", 5, "5 дней", "<b><b>5</b> дней</b>"},
        {"[value|# день|# дня|# дней]", 1, "1 день", "<b><b>1</b> день</b>"},
        {"[value|# день|# дня|# дней]", 23, "23 дня", "<b><b>23</b> дня</b>"},
        {"[value]д", 5, "5д", "<b>5</b>д"},
        {"*a**b", 0, "ab", "<b>a</b><b>b</b>"},
        {"*a*b", 0, "ab", "<b>a</b>b"},
        {"*a", 0, "a", "<b>a</b>"},
        {"**a**", 0, "a", "<i>a</i>"},
        {"**a", 0, "a", "<i>a</i>"},
        {"a|b", 0, "a|b", "a|b"},
        {"]", 0, "]", "]"},
        {"x [y", 0, "x [y", "x [y"},
        {"x [y|*z", 3, "x [y|*z", "x [y|*z"},
        {"[value|]", 7, "", "<b></b>"},
        {"[value|only #]", 7, "only 7", "<b>only <b>7</b></b>"},
        {"got # coins", 12, "got 12 coins", "got <b>12</b> coins"},
        {"[value|a [b|c]", 1, "a [b", "<b>a [b</b>"},
        {"", 4, "", ""},
        {"[]", 4, "4", "<b>4</b>"},
        {"#*[value|#|*#*]*", 2, "22", "<b>2</b><b><b><b><b>2</b></b></b></b>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Builder::Build(c.text, c.value, TextSelectionStyle::None()), c.plain) << c.text;
        EXPECT_EQ(Builder::Build(c.text, c.value, TextSelectionStyle::Bold()), c.bold) << c.text;
    }
}

TEST_F(TemplateTest, BasePluralRuleAndNonIntegerValues) {
    Locale::SetLocale(std::make_shared<Locale>("English"));
    EXPECT_EQ(Builder::Build("[value|one|many]", 1, TextSelectionStyle::None()), "one");
    EXPECT_EQ(Builder::Build("[value|one|many]", 2, TextSelectionStyle::None()), "many");
    // A float argument, and the 64-bit one below, take the first form whatever their value; the
    // int arguments above go through the plural rule.
    EXPECT_EQ(Builder::Build("[value|one #|many #]", 2.5f, TextSelectionStyle::None()), "one 2.5");
    EXPECT_EQ(Builder::Build("[value|one|many]", std::int64_t{5}, TextSelectionStyle::None()), "one");
}

TEST_F(TemplateTest, TupleArgumentsByPosition) {
    const std::tuple<int, int> pair{3, 7};
    EXPECT_EQ(Builder::Build("[1] / [0]", pair, TextSelectionStyle::None()), "7 / 3");
    EXPECT_EQ(Builder::Build("[0|# штука|# штуки|# штук] из [1]", std::tuple<int, std::string>{21, "x"},
                             TextSelectionStyle::None()),
              "21 штука из x");
    // Checked before the bad name is used, so the message found below must come from [x].
    EXPECT_FALSE(logger->Contains("Cannot parse"));
    EXPECT_EQ(Builder::Build("[x]", pair, TextSelectionStyle::None()), "x");
    EXPECT_TRUE(logger->Contains("Cannot parse arg template x as int for tuple"));
    // A position past the end gives an empty value, but its tags are still written; a name that is
    // no number shows itself instead.
    EXPECT_EQ(Builder::Build("<[5]>", pair, TextSelectionStyle::Bold()), "<<b></b>>");
}

TEST_F(TemplateTest, DictionaryProviderAndObjectArguments) {
    const std::map<std::string, int> counts{{"gold", 1200}};
    // The map's 1200 prints without digit grouping, and a missing key leaves an empty pair of
    // tags.
    EXPECT_EQ(Builder::Build("[gold] and [silver]", counts, TextSelectionStyle::Bold()), "<b>1200</b> and <b></b>");

    struct Provider : ILocaleParamProvider {
        LStringPtr GetValue(const std::string& key) const override { return LString::FromText("<" + key + ">"); }
    };
    EXPECT_EQ(Builder::Build("[hero] meets [villain]", std::make_shared<Provider>(), TextSelectionStyle::None()),
              "<hero> meets <villain>");

    const RewardInfo reward{5, "gem"};
    EXPECT_EQ(Builder::Build("[amount|# gem|# gems] [Title]", reward, TextSelectionStyle::None()), "5 gems T:gem");
    EXPECT_FALSE(logger->Contains("does not have"));
    EXPECT_EQ(Builder::Build("[missing]", reward, TextSelectionStyle::None()), "missing");
    EXPECT_TRUE(logger->Contains("Object of type RewardInfo does not have gettable member named missing"));
}

TEST_F(TemplateTest, LocalizedStringValuesShowTheirCurrentText) {
    LStringPtr inner = LString::FromInt(1234);
    EXPECT_EQ(Builder::Build("Total: [value]", inner, TextSelectionStyle::Bold()), "Total: <b>1 234</b>");
    EXPECT_EQ(Builder::Build("[value]", LStringPtr(), TextSelectionStyle::None()), "");
}

TEST_F(TemplateTest, AbsentTemplateShowsTheArgumentItself) {
    LParamStringBuilder<int> builder;
    EXPECT_TRUE(builder.TemplateOutOfDate());
    builder.ParseTemplate(std::nullopt);
    // Parsing an absent template does not make the builder current, and Build falls back to the
    // bare argument, without tags even in bold.
    EXPECT_TRUE(builder.TemplateOutOfDate());
    EXPECT_EQ(builder.Build(42, TextSelectionStyle::Bold()), "42");
    builder.ParseTemplate(std::string("[value]!"));
    EXPECT_FALSE(builder.TemplateOutOfDate());
    // Equal content makes no difference: a newly set locale outdates the parsed template.
    testing::SetRussian({});
    EXPECT_TRUE(builder.TemplateOutOfDate());
}

TEST(TextSelectionStyleTest, PredefinedAndColourStyles) {
    const auto red = TextSelectionStyle::Color(1.0f, 0.0f, 0.5f, true);
    // The blue channel is 0.5 times 255, which is 127.5, rounded to 128 or hex 80.
    EXPECT_EQ(red.selectionStart, "<b><color='#FF0080'>");
    EXPECT_EQ(red.selectionEnd, "</color></b>");
    const auto plain = TextSelectionStyle::Color(0.0f, 1.0f, 0.0f, false);
    EXPECT_EQ(plain.selectionStart, "<color='#00FF00'>");
    EXPECT_EQ(plain.GetMarkup(MarkupTag::AltSelectionStart), "<i>");
    EXPECT_EQ(TextSelectionStyle::Bold().GetMarkup(MarkupTag::SelectionEnd), "</b>");
    EXPECT_EQ(TextSelectionStyle::Bold().GetMarkup(MarkupTag::None), "");
}

}  // namespace
}  // namespace korv::localization
