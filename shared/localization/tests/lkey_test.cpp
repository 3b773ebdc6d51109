#include "shared/localization/lkey.h"

#include <boost/describe/enum.hpp>
#include <gtest/gtest.h>

#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/static_localization.h"
#include "shared/localization/tests/support/test_locales.h"

namespace korv::localization {

enum class Resource { Cash, Money, WebTokens };
BOOST_DESCRIBE_ENUM(Resource, Cash, Money, WebTokens)

namespace {

using testing::SetRussian;

TEST(LkeyTest, PlainKeyTextIsRawAndNeverATemplate) {
    SetRussian({{"UI.Ok", "Ок"}, {"UI.Raw", "[value] *x* #"}, {"UI.Two", "a"}, {"UI.Two", "b"}});
    EXPECT_EQ(Lkey<>(std::string("UI.Ok"), "Ок").ToString(), "Ок");
    EXPECT_EQ(Lkey<>(std::string("UI.Raw"), "").ToString(), "[value] *x* #");
    EXPECT_EQ(Lkey<>(std::string("UI.Missing"), "Нет").ToString(), "???");
    EXPECT_EQ(Lkey<>().Text(), std::nullopt);
    const auto two = Lkey<>(std::string("UI.Two"), "").ToString();
    EXPECT_TRUE(two == "a" || two == "b");
    // The same text under a parameterized key is a template.
    EXPECT_EQ(Lkey<int>(std::string("UI.Raw"), "").GetLocalizedString(4, TextSelectionStyle::Bold()),
              "<b>4</b> <b>x</b> <b>4</b>");
}

TEST(LkeyTest, DeclarationFormsAndEmptiness) {
    const Lkey<> declared = "Ок";
    EXPECT_TRUE(declared.generate());
    EXPECT_EQ(declared.key(), std::nullopt);
    EXPECT_EQ(declared.debugValue(), "Ок");
    EXPECT_FALSE(declared.empty());
    EXPECT_TRUE(declared.hasNonEmptyKey());

    const Lkey<> none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.hasNonEmptyKey());
    EXPECT_TRUE(none.OrDefault(declared).SameKey(declared));
    EXPECT_TRUE(declared.OrDefault(none).SameKey(declared));

    const Lkey<> explicitKey(std::string("UI.Ok"), "Ок");
    EXPECT_FALSE(explicitKey.generate());
    const Lkey<> pair = std::pair<std::string, std::string>("UI.Pair", "Пара");
    EXPECT_TRUE(pair.generate());
    EXPECT_EQ(pair.key(), "UI.Pair");

    // Copies are handles of one key.
    Lkey<> copy = declared;
    copy.SetKey("UI.Changed");
    EXPECT_EQ(declared.key(), "UI.Changed");
}

TEST(LkeyTest, ParameterizedKeyRendersTheNewKeyTextAfterSetKey) {
    SetRussian({{"A", "A=[value]"}, {"B", "B=[value]"}});
    Lkey<int> key = "[value] по умолчанию";
    EXPECT_TRUE(key.generate());
    EXPECT_EQ(key[3]->ToString(), "3");
    key.SetKey("A");
    EXPECT_FALSE(key.generate());
    auto bound = key[3];
    EXPECT_EQ(bound->ToString(), "A=3");
    key.SetKey("B");
    EXPECT_EQ(bound->ToString(), "B=3");
    key.SetKey("Missing");
    EXPECT_EQ(bound->ToString(), "???");
}

TEST(LkeyTest, MultiArgumentKeys) {
    SetRussian({{"Pair", "[1] / [0]"}, {"Four", "[0][1][2][3]"}});
    Lkey<int, int> pair(std::string("Pair"));
    pair.SetKey("Pair");
    EXPECT_EQ(pair(3, 7)->ToString(), "7 / 3");
    Lkey<int, std::string, char, bool> four = "";
    four.SetKey("Four");
    EXPECT_EQ(four(1, "s", 'c', true)->ToString(), "1scTrue");
}

// A text component: renders its string and renders it again on every locale change.
struct Label : ILStringListener {
    LStringPtr text;
    std::string shown;
    std::function<void()> onChange;
    void Render() { shown = text->ToString(); }
    void LstringChange() override {
        Render();
        if (onChange) {
            onChange();
        }
    }
};

TEST(LkeyTest, LocaleChangeRendersEveryLiveLabelAgain) {
    SetRussian({{"UI.Ok", "Ок"}, {"UI.Days", "[value|# день|# дня|# дней]"}});
    Lkey<int> days(std::string("UI.Days"), "");
    auto okLabel = std::make_shared<Label>();
    okLabel->text = std::make_shared<Lkey<>>(std::string("UI.Ok"), "");
    auto daysLabel = std::make_shared<Label>();
    daysLabel->text = days[5];
    auto lastLabel = std::make_shared<Label>();
    lastLabel->text = days[1];
    std::vector<Subscription> tokens;
    for (const auto& label : {okLabel, daysLabel, lastLabel}) {
        label->Render();
        tokens.push_back(Locale::Subscribe(label));
    }
    EXPECT_EQ(daysLabel->shown, "5 дней");
    okLabel->onChange = [&] { tokens[0].Reset(); };

    auto english = std::make_shared<Locale>("English");
    english->locale = {{"UI.Ok", "OK"}, {"UI.Days", "[value|# day|# days]"}};
    Locale::SetLocale(english);
    EXPECT_EQ(okLabel->shown, "OK");
    EXPECT_EQ(daysLabel->shown, "5 days");
    EXPECT_EQ(lastLabel->shown, "1 day");

    SetRussian({{"UI.Ok", "Ок"}, {"UI.Days", "[value|# день|# дня|# дней]"}});
    EXPECT_EQ(okLabel->shown, "OK");
    EXPECT_EQ(daysLabel->shown, "5 дней");
    EXPECT_EQ(lastLabel->shown, "1 день");
}

struct UiTexts {
    static inline Lkey<> Ok = "Ок";
    static inline Lkey<> Pair = std::pair<std::string, std::string>("Old.Key", "Пара");
    static inline Lkey<int> Count = "[value]";
    static inline LkeyCollection<Resource> Resources;
    static inline LkeyList Steps{3};
};

StaticKeyClass UiTextsClass() {
    StaticKeyClass type;
    type.name = "UiTexts";
    type.nameSpace = "Gui.Screens";
    type.prefixAttribute = LocalizationPrefixAttribute{"UI"};
    type.fields = {StaticKeyField::Key("Ok", UiTexts::Ok), StaticKeyField::Key("Pair", UiTexts::Pair),
                   StaticKeyField::Key("Count", UiTexts::Count),
                   StaticKeyField::Collection("Resources", &UiTexts::Resources),
                   StaticKeyField::Collection("Steps", &UiTexts::Steps)};
    return type;
}

TEST(StaticLocalizationTest, PassNamesKeysCollectionsAndLists) {
    UiTexts::Resources.Add(Resource::Money, "Деньги");
    StaticLocalization::LocalizeStaticKeys(UiTextsClass());

    EXPECT_EQ(UiTexts::Ok.key(), "UI.Ok");
    EXPECT_EQ(UiTexts::Ok.debugValue(), "Ок");
    EXPECT_TRUE(UiTexts::Ok.generate());
    EXPECT_EQ(UiTexts::Pair.key(), "UI.Pair");
    EXPECT_EQ(UiTexts::Count.key(), "UI.Count");

    ASSERT_EQ(UiTexts::Resources.size(), 3u);
    EXPECT_EQ(UiTexts::Resources[Resource::Cash]->key(), "UI.Resources.Cash");
    EXPECT_EQ(UiTexts::Resources[Resource::Cash]->debugValue(), "Cash");
    EXPECT_EQ(UiTexts::Resources[Resource::Money]->debugValue(), "Деньги");
    EXPECT_EQ(UiTexts::Resources[Resource::WebTokens]->key(), "UI.Resources.WebTokens");

    EXPECT_EQ(UiTexts::Steps.GetKey(2).debugValue(), "2");
    EXPECT_EQ(UiTexts::Steps.GetKey(2).key(), "UI.Steps.2");
    EXPECT_THROW(UiTexts::Steps.GetKey(3), std::out_of_range);
}

TEST(StaticLocalizationTest, PrefixRules) {
    struct Case {
        const char* nameSpace;
        std::optional<std::string> enclosing;
        std::optional<LocalizationPrefixAttribute> attribute;
        std::optional<LocalizationPrefixAttribute> library;
        const char* expected;
    };
    const Case cases[] = {
        {"Localization", std::nullopt, std::nullopt, std::nullopt, "Misc.C."},
        {"", std::nullopt, std::nullopt, std::nullopt, "Misc.C."},
        {"Gui.Screens", std::string("Outer"), std::nullopt, std::nullopt, "UI.Outer.C."},
        {"Tutorials", std::nullopt, std::nullopt, std::nullopt, "Tutorial.C."},
        {"Gui", std::nullopt, LocalizationPrefixAttribute{"UI"}, std::nullopt, "UI."},
        {"Gui", std::nullopt, LocalizationPrefixAttribute{""}, std::nullopt, ""},
        {"Gui", std::nullopt, LocalizationPrefixAttribute{"Tutorial.TutorialScenarios", true}, std::nullopt,
         "Tutorial.TutorialScenarios.C."},
        {"Gui", std::nullopt, LocalizationPrefixAttribute{"", true}, std::nullopt, "C."},
        {"Gui", std::nullopt, std::nullopt, LocalizationPrefixAttribute{"Lib"}, "Lib."},
        {"Gui", std::nullopt, LocalizationPrefixAttribute{"Own"}, LocalizationPrefixAttribute{"Lib"}, "Own."},
    };
    for (const auto& c : cases) {
        StaticKeyClass type;
        type.name = "C";
        type.nameSpace = c.nameSpace;
        type.enclosingName = c.enclosing;
        type.prefixAttribute = c.attribute;
        type.libraryPrefixAttribute = c.library;
        EXPECT_EQ(StaticLocalization::GetLocalizationPrefix(type), c.expected) << c.nameSpace;
    }
}

TEST(StaticLocalizationTest, FailuresAndTheCollector) {
    Lkey<> key = "x";
    StaticKeyClass generic;
    generic.name = "Holder`1";
    generic.isGeneric = true;
    generic.fields = {StaticKeyField::Key("X", key)};
    EXPECT_THROW(StaticLocalization::LocalizeStaticKeys(generic), InvalidOperationException);
    generic.fields.clear();
    EXPECT_NO_THROW(StaticLocalization::LocalizeStaticKeys(generic));

    StaticKeyClass broken;
    broken.name = "Broken";
    broken.fields = {StaticKeyField{"Missing", nullptr, nullptr, false}};
    EXPECT_THROW(StaticLocalization::LocalizeStaticKeys(broken), NullReferenceException);

    Lkey<> after = "after";
    StaticKeyClass stops;
    stops.name = "Stops";
    stops.fields = {StaticKeyField::Collection("None", nullptr), StaticKeyField::Key("After", after)};
    StaticLocalization::LocalizeStaticKeys(stops);
    EXPECT_EQ(after.key(), std::nullopt);

    auto logger = std::make_shared<MemoryLogger>();
    Logger::SetCurrent(logger);
    StaticKeyClass collected;
    collected.name = "Collected";
    collected.fields = {StaticKeyField::Key("K", key)};
    std::vector<std::string> seen;
    StaticLocalization::LocalizeStaticKeys(collected, [&](ILkey& k, const StaticKeyField& field, const StaticKeyClass& type) {
        seen.push_back(type.name + "." + field.name + "=" + k.key().value_or(""));
        return true;
    });
    Logger::SetCurrent(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"Collected.K=Misc.Collected.K"}));
    EXPECT_TRUE(logger->Contains("Коллектор ключей попытался изменить статический ключ!"));
}

}  // namespace
}  // namespace korv::localization
