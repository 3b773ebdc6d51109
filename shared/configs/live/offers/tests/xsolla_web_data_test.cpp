/*
 * Checks how the items of a web shop order become "count_id" strings and, through an out
 * parameter, one purchase record. Tests fill the replacement rules or the known shop items of a
 * fresh settings object, call PreparePurchaseContents and compare both results. The matching rules
 * are also tested alone, without an order. Log lines go to a recording logger that is current
 * while the test runs, so silence can be checked as well as text.
 */
#include "shared/configs/live/offers/xsolla_web_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/recording_logger.h"

namespace tamrows::configs {
namespace {

using Replacement = XSollaWebData::XSollaReplacement;
using Items = std::vector<XSollaWebData::PurchaseItem>;
using Contents = std::vector<std::string>;

// Installs a recording logger for one test and puts the console stub back after it.
class XSollaWebDataTest : public ::testing::Test {
protected:
    // The logger is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; an ordinary one would try to delete a member. The destructor body clears the
    // current logger before the members are destroyed, so no dangling pointer stays installed.
    XSollaWebDataTest() { korv::Logger::SetCurrent(std::shared_ptr<korv::ILogger>(&logger, [](korv::ILogger*) {})); }
    ~XSollaWebDataTest() override { korv::Logger::SetCurrent(nullptr); }

    testing::RecordingLogger logger;
    XSollaWebData shop;
};

TEST_F(XSollaWebDataTest, UnknownItemsPassThroughAndTheGameIdMakesThePurchase) {
    // Starts with stale values to show that the call overwrites all three fields, the price
    // included.
    XsollaPurchase purchase{"stale", "stale", 7};
    EXPECT_EQ(shop.PreparePurchaseContents({{"tamrows.pack_a", 1}, {"bonus_x", 2}}, true, purchase),
              (Contents{"1_tamrows.pack_a", "2_bonus_x"}));
    EXPECT_EQ(purchase.xsollaId, "tamrows.pack_a");
    EXPECT_EQ(purchase.packageId, "tamrows.pack_a");
    EXPECT_EQ(purchase.basePriceCents, 0);

    // The last game id wins; without one the record's ids are empty.
    shop.PreparePurchaseContents({{"tamrows.a", 1}, {"tamrows.b", 1}}, false, purchase);
    EXPECT_EQ(purchase.packageId, "tamrows.b");
    shop.PreparePurchaseContents({{"gems", 1}}, false, purchase);
    EXPECT_EQ(purchase.xsollaId, "");
    EXPECT_EQ(purchase.packageId, "");
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(XSollaWebDataTest, AKnownShopItemIsThePurchaseAndALaterOneReplacesIt) {
    shop.xsollaPurchases = {{"sku_1", "tamrows.gems_1", 199}, {"sku_2", "tamrows.gems_2", 499}};
    XsollaPurchase purchase;
    // The unknown "other" after sku_2 doesn't clear the record, and the price stays 499 although
    // two were bought.
    EXPECT_EQ(shop.PreparePurchaseContents({{"sku_1", 1}, {"tamrows.x", 3}, {"sku_2", 2}, {"other", 1}}, false, purchase),
              (Contents{"1_sku_1", "3_tamrows.x", "2_sku_2", "1_other"}));
    EXPECT_EQ(purchase.xsollaId, "sku_2");
    EXPECT_EQ(purchase.packageId, "tamrows.gems_2");
    EXPECT_EQ(purchase.basePriceCents, 499);
}

TEST_F(XSollaWebDataTest, ReplacementsMatchExactlyOrByPrefix) {
    const struct {
        const char* pattern;
        const char* substitute;
        const char* item;
        bool matches;
        const char* result;
    } cases[] = {
        {"old_*", "new_", "old_gems", true, "new_gems"},
        {"  gift ", "tamrows.gift", "gift", true, "tamrows.gift"},
        {"gift", "tamrows.gift", "gift2", false, "gift2"},
        {"old_*", "new_", "ol", false, "ol"},
        {"old_*", "new_", "old_", true, "new_"},
        // Every trailing star is stripped to match, so the id can be shorter than the cut.
        {"old_**", "new_", "old_", true, "new_"},
        {"old_***", "new_", "old_g", true, "new_"},
        {"old_***", "new_", "old_gems", true, "new_ms"},
        {"*", "x_", "anything", true, "x_anything"},
    };
    for (const auto& c : cases) {
        const Replacement replacement{c.pattern, c.substitute};
        EXPECT_EQ(replacement.Matches(c.item), c.matches) << c.pattern << " " << c.item;
        // An item that doesn't match must come back unchanged.
        EXPECT_EQ(replacement.Substitute(c.item), c.result) << c.pattern << " " << c.item;
    }
}

TEST_F(XSollaWebDataTest, TheFirstMatchingReplacementRenamesOrDropsAndLogsOnlyWhenAsked) {
    // "old_gems" fits the first and third rules, so the order decides. A blank substitute drops
    // the whole item; the "me" after the prefix isn't kept.
    shop.replacements = {{"old_*", "new_"}, {"drop_*", " "}, {"old_gems", "never"}};
    XsollaPurchase purchase;
    const Items items = {{"old_gems", 2}, {"drop_me", 1}, {"keep", 4}};
    const Contents expected = {"2_new_gems", "4_keep"};
    EXPECT_EQ(shop.PreparePurchaseContents(items, false, purchase), expected);
    EXPECT_TRUE(logger.lines.empty());
    EXPECT_EQ(shop.PreparePurchaseContents(items, true, purchase), expected);
    EXPECT_EQ(logger.lines, (Contents{"[XSolla] Substituted old_gems with new_gems",
                                      "[XSolla] Substitution for drop_me is empty, skipping"}));
}

TEST_F(XSollaWebDataTest, TheRecordHasItsTextFormAndTheLocalesTheirDefaultTable) {
    EXPECT_EQ(ToString(XsollaPurchase{"x_gems", "tamrows.gems", 250}),
              "xsollaId: x_gems, packageId: tamrows.gems, basePriceCents: 250");
    EXPECT_EQ(ToString(XsollaPurchase{}), "xsollaId: , packageId: , basePriceCents: 0");
    // Asserted, not just expected, because the element reads below need a filled table.
    ASSERT_EQ(shop.xsollaLocales.size(), 12u);
    EXPECT_EQ(shop.xsollaLocales.front().value, "en-US");
    EXPECT_EQ(shop.xsollaLocales[3].language, XSollaWebData::SystemLanguage::ChineseTraditional);
    EXPECT_EQ(shop.xsollaLocales.back().value, "ja-JP");
}

}  // namespace
}  // namespace tamrows::configs
