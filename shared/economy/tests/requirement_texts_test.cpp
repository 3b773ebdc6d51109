/*
 * Checks when a requirement blocks, which text explains it and when two requirements are equal.
 * The requirements take no inventory as an argument, so the fixture's world, which installs its
 * profile as the current one, must be alive while they are built and asked. The current locale is
 * static state too: tests switch it freely, and the fixture puts an empty one back.
 */
#include <gtest/gtest.h>

#include "shared/localization/locale.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/requirement.h"

namespace tamrows::testing {
namespace {

using configs::ItemStack;
using korv::localization::Locale;

// Builds a locale from key and text pairs. It has no effect until it is passed to SetLocale.
std::shared_ptr<Locale> MakeLocale(const char* name, std::vector<korv::localization::LocaleItem> items) {
    auto locale = std::make_shared<Locale>(name);
    locale->locale = std::move(items);
    return locale;
}

class RequirementTextsTest : public ::testing::Test {
protected:
    // An empty locale replaces the last one set, so texts from one test cannot satisfy another.
    void TearDown() override { Locale::SetLocale(std::make_shared<Locale>("None")); }
    // Writes the count directly, with no transaction or request scope. It replaces the earlier
    // amount, so the cases do not add up.
    void Hold(std::int32_t money) { world.inventory().CurrencyOf(configs::CurrencyType::Money).count = money; }
    EconomyWorld world;
};

TEST_F(RequirementTextsTest, ItemsBelowBlocksOnceTheAmountIsHeld) {
    struct Case {
        std::int32_t held;
        bool met;
    };
    // The limit is 10 and the boundary belongs to the blocked side: 9 is still below it, 10 is
    // not.
    const Case cases[] = {{0, true}, {9, true}, {10, false}, {11, false}};
    for (const Case& c : cases) {
        Hold(c.held);
        // Built anew after each Hold, so the result does not depend on whether the amount is read
        // on construction or in met().
        const Requirement requirement = Requirement::ItemsBelow(ItemStack::Money(10));
        EXPECT_EQ(requirement.met(), c.met) << c.held;
        if (!c.met) {
            // The addresses are compared: the requirement must refer to the shared type object
            // itself, not to a copy.
            EXPECT_EQ(&requirement.type(), &RequirementType::ItemsBelow);
            // For a currency limit the explanation is the currency's own name, found by the same
            // key.
            EXPECT_EQ(requirement.ToLString()->keySource()->key(), GlobalKeys::Currency[configs::CurrencyType::Money]->key());
        }
    }
    // Item stacks count the held item; a target that is not a stack never blocks.
    world.InScope(1000, [&] { TransactionInfo(&TransactionSource::NewsReward).Award(ItemStack::Item(world.itemA.get(), 3)); });
    // Three of item A are held now, so a limit of 3 is reached while a limit of 4 leaves room for
    // one more.
    EXPECT_FALSE(Requirement::ItemsBelow(ItemStack::Item(world.itemA.get(), 3)).met());
    EXPECT_TRUE(Requirement::ItemsBelow(ItemStack::Item(world.itemA.get(), 4)).met());
    EXPECT_TRUE(Requirement::Get(RequirementType::ItemsBelow, 0, RequirementTarget::Box(10)).met());
    // Without a stack there is nothing to name, so the text is null and a caller has to check
    // before using it.
    EXPECT_EQ(Requirement(RequirementType::ItemsBelow, 0, RequirementTarget::Box(10)).ToLString(), nullptr);
}

TEST_F(RequirementTextsTest, ExplanationsRenderInTheCurrentLocale) {
    // Brings the Money(10) limit in the cases below to the point where it blocks.
    Hold(10);
    // The [value] placeholder takes the requirement's number, so Level(7) renders as "Level: 7".
    const auto english = MakeLocale("English", {{"UI.RequirementLevel", "Level: [value]"},
                                                {"UI.Limit", "Limit reached"},
                                                {"UI.TimeOut", "Time is up"},
                                                {"UI.Currency.Money", "Gold"}});
    const auto russian = MakeLocale("Russian", {{"UI.RequirementLevel", "Уровень: [value]"},
                                                {"UI.Limit", "Достигнут предел"},
                                                {"UI.TimeOut", "Время вышло"},
                                                {"UI.Currency.Money", "Золото"}});
    struct Case {
        Requirement requirement;
        const char* inEnglish;
        const char* inRussian;
    };
    const Case cases[] = {
        {Requirement::Level(7), "Level: 7", "Уровень: 7"},
        {Requirement::Limit(), "Limit reached", "Достигнут предел"},
        {Requirement::Closed(), "Time is up", "Время вышло"},
        {Requirement::ItemsBelow(ItemStack::Money(10)), "Gold", "Золото"},
    };
    for (const Case& c : cases) {
        // One explanation object follows the locale.
        const auto text = c.requirement.ToLString();
        // ASSERT ends the test here, because the lines below dereference the text.
        ASSERT_NE(text, nullptr) << c.inEnglish;
        Locale::SetLocale(english);
        EXPECT_EQ(text->ToString(), c.inEnglish);
        EXPECT_EQ(c.requirement.ToString(), c.inEnglish);
        Locale::SetLocale(russian);
        // The same object gives the other language after the switch, so the text is looked up on
        // each rendering and not fixed at creation.
        EXPECT_EQ(text->ToString(), c.inRussian);
    }
    EXPECT_EQ(GlobalKeys::Limit.key(), "UI.Limit");
    EXPECT_EQ(GlobalKeys::RequirementLevel.key(), "UI.RequirementLevel");
    EXPECT_EQ(GlobalKeys::TimeOut.debugValue(), "Время вышло");
}

TEST_F(RequirementTextsTest, EqualityUsesTheTargetsOwnEquality) {
    // Type and number are the same for every requirement made here, so only the targets can decide
    // the comparisons.
    const auto items = [](ItemStack stack) { return Requirement(RequirementType::ItemsBelow, 0, RequirementTarget::Box(stack)); };
    // Stacks are equal whatever their amounts.
    EXPECT_EQ(items(ItemStack::Money(10)), items(ItemStack::Money(15)));
    // Equal requirements must hash alike, or hashed containers would treat them as different keys.
    EXPECT_EQ(items(ItemStack::Money(10)).GetHashCode(), items(ItemStack::Money(15)).GetHashCode());
    EXPECT_FALSE(items(ItemStack::Money(10)) == items(ItemStack::Cash(10)));
    EXPECT_FALSE(items(ItemStack::Money(10)) == Requirement(RequirementType::ItemsBelow, 0));
    // A boxed plain 10 differs from a stack of 10 Money: the kind of target counts, not just the
    // number.
    EXPECT_FALSE(items(ItemStack::Money(10)) == Requirement(RequirementType::ItemsBelow, 0, RequirementTarget::Box(10)));
}

}  // namespace
}  // namespace tamrows::testing
