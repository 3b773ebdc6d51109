/*
 * Checks the queries that game code uses to ask how the running A/B tests change a config. Each
 * test builds items, gives an A/B test a fixed group, and loads the whole set through the fixture,
 * which also recreates the A/B tests system. The static queries then find the loaded tests by
 * themselves, for the current player. The common rule is that a change applies from group 1 on,
 * while group 0 and -1 leave the config as it is. The last two tests cover how an offer's entry is
 * picked from a list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/tests/support/scenes_double.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/events/game_event_startups.h"

namespace tamrows::configs {
namespace {

using Algorithm = ABTestGroupSelector::Algorithm;

constexpr korv::Timestamp kCreated{1'000'000};

// A test of kind T (a dummy by default) fixed to `group` for every player, holding the actions.
template <class T = ABTestDummy>
std::shared_ptr<T> FixedTest(std::int32_t id, std::int32_t group, std::vector<std::shared_ptr<ABTestAction>> actions = {}) {
    auto test = testing::MakeItem<T>(id, "test");
    // Takes the group from `fixedGroup` instead of computing it from the player, which makes each
    // expected value certain.
    test->selector.algorithm = Algorithm::FinalFixedGroup;
    test->selector.fixedGroup = group;
    // The test owns its actions from here on; the queries reach them through the loaded test.
    test->elements = std::move(actions);
    return test;
}

// Gives each test one player and an empty config set. Load may be called repeatedly within a test,
// and each call replaces the set before it.
class ABTestQueriesTest : public ::testing::Test {
protected:
    void Load(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) {
        // The items must be in place before the A/B tests system is created, so the order of these
        // two calls matters.
        configs.Reload(items);
        System<ABTestsData>::CreateSystem();
    }

    // Members are built in the order they are declared, so this comes first to have the
    // registration done before the configs and the player exist. The comma expression only turns
    // the call into an initial value.
    bool registered = (testing::RegisterSharedLogicOnce(), true);
    testing::LoadedConfigs configs{{}};
    std::unique_ptr<testing::ABTestProfile> player = std::make_unique<testing::ABTestProfile>(kCreated);
};

// A null replacement has a meaning of its own: the action applies and takes the flash offer away.
// It must not be confused with an action that does not apply, which returns the original.
TEST_F(ABTestQueriesTest, FlashOfferReplacementAppliesFromGroupOneAndNullRemovesIt) {
    const auto original = testing::MakeComponent<OfferPurchaseData>(0x30, "flash");
    const auto other = testing::MakeComponent<OfferPurchaseData>(0x31, "other");
    const struct {
        const char* what;
        std::int32_t group;
        std::shared_ptr<OfferPurchaseData> replacement;
        std::shared_ptr<OfferPurchaseData> expected;
    } cases[] = {
        {"null replacement removes the flash offer", 1, nullptr, nullptr},
        {"replacement", 2, other, other},
        {"control group keeps it", 0, nullptr, original},
        {"test never applies", -1, other, original},
    };
    for (const auto& c : cases) {
        auto action = testing::MakeComponent<ABTestActionReplaceFlashOffer>(1, "flash");
        action->replacement = c.replacement;
        // Loads a fresh set for every row, so only this row's action can answer.
        Load({FixedTest(0x10, c.group, {action})});
        EXPECT_EQ(ABTestActionReplaceFlashOffer::CorrectPurchase(original), c.expected) << c.what;
    }
}

// Every applying entry switches the start-up in registration order, each seeing the result of
// the previous one.
TEST_F(ABTestQueriesTest, EventStartupGateWalksEveryApplyingEntryInOrder) {
    auto startup = testing::MakeComponent<CalendarGameEventStartup>(0x20, "startup");
    auto other = testing::MakeComponent<CalendarGameEventStartup>(0x21, "other");
    // Builds one entry with its two lists; the arguments are taken by value and moved into it.
    const auto action = [&](std::vector<std::shared_ptr<GameEventStartup>> disable,
                            std::vector<std::shared_ptr<GameEventStartup>> enable) {
        auto entry = testing::MakeComponent<ABTestActionEventStartup>(1, "gate");
        entry->disableStartups = std::move(disable);
        entry->enableStartups = std::move(enable);
        return entry;
    };
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<korv::GameItemBase>> tests;
        bool startable;
        bool expected;
    };
    // Trace of the second row: the start-up arrives as startable, the first entry lists it in both
    // lists and makes it false, and the enable list of that same entry does not undo this. The
    // second entry sees false, lists it to enable and returns true.
    const Case cases[] = {
        {"listed in both lists: disabled", {FixedTest(0x10, 1, {action({startup}, {startup})})}, true, false},
        {"then enabled by a second entry",
         {FixedTest(0x10, 1, {action({startup}, {startup})}), FixedTest(0x11, 1, {action({}, {startup})})},
         true,
         true},
        {"an unstartable one listed to enable", {FixedTest(0x10, 1, {action({}, {startup})})}, false, true},
        {"an unstartable one listed to disable stays", {FixedTest(0x10, 1, {action({startup}, {})})}, false, false},
        {"another start-up listed", {FixedTest(0x10, 1, {action({other}, {})})}, true, true},
        {"control group", {FixedTest(0x10, 0, {action({startup}, {})})}, true, true},
    };
    for (const Case& c : cases) {
        Load(c.tests);
        // The start-up's own state is passed in as an argument, so a row can begin with an
        // unstartable one without changing the config.
        EXPECT_EQ(ABTestActionEventStartup::CorrectStartable(*startup, c.startable), c.expected) << c.what;
    }
}

TEST_F(ABTestQueriesTest, DisableOfferBlocksItsListedOffersFromGroupOne) {
    auto listed = testing::MakeItem<SimpleOffer>(0x40, "listed");
    auto other = testing::MakeItem<SimpleOffer>(0x41, "other");
    // The same list is tried as control group and as test group; only the second may block.
    for (const std::int32_t group : {0, 1}) {
        auto action = testing::MakeComponent<ABTestActionDisableOffer>(1, "disable");
        action->toDisable = {listed};
        Load({FixedTest(0x10, group, {action})});
        EXPECT_EQ(ABTestActionDisableOffer::IsBlocked(listed.get()), group > 0) << group;
        EXPECT_FALSE(ABTestActionDisableOffer::IsBlocked(other.get())) << group;
    }
    // With no test loaded the query must answer false and not keep the block from the last round.
    Load({});
    EXPECT_FALSE(ABTestActionDisableOffer::IsBlocked(listed.get())) << "no test";
}

// An offer node starts the test offer of the first entry naming it, from group 1 on.
TEST_F(ABTestQueriesTest, OfferNodeReplacementTakesTheFirstEntryForTheNode) {
    auto node = testing::MakeComponent<ENodeOffer>(1, "node");
    auto otherNode = testing::MakeComponent<ENodeOffer>(2, "other node");
    auto own = testing::MakeItem<SimpleOffer>(0x40, "own");
    auto first = testing::MakeItem<SimpleOffer>(0x41, "first");
    auto second = testing::MakeItem<SimpleOffer>(0x42, "second");
    node->offer = own;
    for (const std::int32_t group : {0, 1}) {
        auto replace = FixedTest<ABTestENodeOfferReplace>(0x10, group);
        // The first entry names another node and is passed over, the second matches, and the
        // third, which names the node again, is not reached. Taking the last match would give
        // `second`.
        replace->offers = {ReplaceOffer{otherNode, second}, ReplaceOffer{node, first}, ReplaceOffer{node, second}};
        Load({replace});
        // The query is the node's own GetOffer, so callers get the replaced offer without knowing
        // about the test; the node's `offer` field is not what changes.
        EXPECT_EQ(node->GetOffer(), group > 0 ? first : own) << group;
    }
}

// With the test fixed to group 0 every query gives the config's own value; from group 1 the test's.
TEST_F(ABTestQueriesTest, GroupZeroSeesEveryConfigUnchanged) {
    auto offer = testing::MakeItem<SimpleOffer>(0x40, "offer");
    offer->screenShowCooldown = korv::Duration::Hours(3);
    auto startup = testing::MakeComponent<CalendarGameEventStartup>(0x20, "startup");
    auto flash = testing::MakeComponent<OfferPurchaseData>(0x30, "flash");
    const OfferInfo state;
    for (const std::int32_t group : {0, 1}) {
        auto lastChance = testing::MakeComponent<ABTestActionReplaceLastChance>(1, "last chance");
        // The action forces last chance to false. The offer by itself gives true with a default
        // state, which is why the expected value is the opposite of `applies`.
        lastChance->replacements = {{offer, false}};
        auto cooldown = testing::MakeComponent<ABTestActionReplaceScreenShowCd>(2, "cooldown");
        // Five minutes against the offer's own three hours, so the two sources cannot be mistaken
        // for each other.
        cooldown->replacements = {{offer, korv::Duration::Minutes(5)}};
        // The replacement stays unset on purpose: from group 1 this removes the flash purchase,
        // and null is expected.
        auto flashAction = testing::MakeComponent<ABTestActionReplaceFlashOffer>(3, "flash");
        auto gate = testing::MakeComponent<ABTestActionEventStartup>(4, "gate");
        gate->disableStartups = {startup};
        // A test of its own kind with its own id, loaded next to the one that holds the actions
        // and fixed to the same group.
        auto npe = FixedTest<ABTestNewPlayerExperienceNHLE>(0x11, group);
        Load({FixedTest(0x10, group, {lastChance, cooldown, flashAction, gate}), npe});
        const bool applies = group > 0;
        EXPECT_EQ(ABTestActionReplaceLastChance::GetCorrectedLastChance(*offer, state), !applies) << group;
        EXPECT_EQ(ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(*offer),
                  applies ? korv::Duration::Minutes(5) : korv::Duration::Hours(3))
            << group;
        EXPECT_EQ(ABTestActionReplaceFlashOffer::CorrectPurchase(flash), applies ? nullptr : flash) << group;
        EXPECT_EQ(ABTestActionEventStartup::CorrectStartable(*startup, true), !applies) << group;
        {
            // Brings its own profile for the scenes part. The group is fixed for every player, so
            // the answer does not depend on which profile is current.
            testing::ScenesProfile scenes;
            scenes.scenes().active = true;
            EXPECT_EQ(ABTestNewPlayerExperienceNHLE::IsActiveNpe(), applies) << group;
            scenes.scenes().active = false;
            // Holds for group 1 as well: being in the test is not enough, the scenes must be
            // active too.
            EXPECT_FALSE(ABTestNewPlayerExperienceNHLE::IsActiveNpe()) << "no experience running";
        }
        // The scenes profile ended with the block above, so the fixture's player is made current
        // again for the next round.
        korv::Profile::SetCurrent(player.get());
    }
}

// The payment group serves as the index into the offer's purchase list, and a group past the end
// takes the last entry.
TEST_F(ABTestQueriesTest, SegmentsPickThePaymentGroupsEntryClampedToTheList) {
    auto offer = testing::MakeItem<SimpleOffer>(0x40, "offer");
    auto unlisted = testing::MakeItem<SimpleOffer>(0x41, "unlisted");
    std::vector<std::shared_ptr<OfferPurchaseData>> purchases;
    for (std::int32_t i = 0; i < 4; ++i) purchases.push_back(testing::MakeComponent<OfferPurchaseData>(0x50 + i, "purchase"));
    auto segments = FixedTest<ABTestOfferSegments>(0x10, 1);
    // The first list holds purchases 0 to 2, and the second, used for payment group 0, holds
    // purchase 3. Each entry has only its left purchase set.
    segments->simpleOffers = {{offer, {{purchases[0], {}}, {purchases[1], {}}, {purchases[2], {}}}, {{purchases[3], {}}}}};
    Load({segments});
    const struct {
        std::int32_t cachedGroup;
        // Group 1 gives index 1 and group 2 gives index 2. Group 7 is cut to the last index, 2,
        // and group 0 gives the single purchase of the second list.
        std::shared_ptr<OfferPurchaseData> expected;
    } cases[] = {{1, purchases[1]}, {2, purchases[2]}, {7, purchases[2]}, {0, purchases[3]}};
    for (const auto& c : cases) {
        // Changes only the payments of the player; the loaded test stays, so the list is chosen at
        // the time of the query.
        player->payments.cached = c.cachedGroup;
        PurchasePair pair;
        EXPECT_TRUE(segments->GetSimpleOfferPurchases(*offer, pair)) << c.cachedGroup;
        EXPECT_EQ(pair.left, c.expected) << c.cachedGroup;
    }
    // Filled beforehand, so the check below shows that a failed query empties the pair instead of
    // leaving old purchases in it.
    PurchasePair pair{purchases[0], purchases[1]};
    EXPECT_FALSE(segments->GetSimpleOfferPurchases(*unlisted, pair));
    EXPECT_EQ(pair.left, nullptr) << "an offer not listed gives an empty pair";
}

// These lookups take the first entry for an offer, unlike simple offers, where the last one wins.
// No Init is called before them.
TEST_F(ABTestQueriesTest, PiggyBankThreeInOneAndSkinTakeTheFirstEntryForTheOffer) {
    auto piggy = testing::MakeItem<PiggyBankOffer>(0x40, "piggy");
    auto threeInOne = testing::MakeItem<ThreeInOneOffer>(0x41, "three");
    ABTestOfferSegments segments;
    PiggyBankOffer::PiggyBankPurchaseGroupVariant looping;
    // Serves as a mark: a variant with it set can be told from a default one in the results.
    looping.loopLast = true;
    // The first entry has a default and a marked variant for the awake state and one marked
    // variant for the sleeping state. The second entry for the same offer is empty and must not be
    // chosen.
    segments.piggyBankOfferUpdates = {{piggy, {{}, looping}, {looping}}, {piggy, {}, {}}};
    segments.threeInOneofferUpdates = {{threeInOne, {}, {}}, {threeInOne, {}, {}}};
    const struct {
        std::int32_t group;
        bool sleeping;
        bool loopLast;
    } cases[] = {{0, false, false}, {1, false, true}, {9, false, true}, {0, true, true}, {-3, true, true}};
    for (const auto& c : cases) {
        OfferInfo info;
        info.group = c.group;
        info.isSleeping = c.sleeping;
        PiggyBankOffer::PiggyBankPurchaseGroupVariant variant;
        EXPECT_TRUE(segments.GetPiggyBankOfferPurchases(*piggy, info, variant)) << c.group;
        EXPECT_EQ(variant.loopLast, c.loopLast) << c.group << " sleeping " << c.sleeping;
    }
    const ABTestOfferSegments::ThreeInOneOfferUpdate* update = nullptr;
    EXPECT_TRUE(segments.GetThreeInOneOfferPurchases(*threeInOne, update));
    // The two entries have equal contents, so only the address shows that the first was taken. The
    // result points into the list and is not a copy, so it is valid only while the list stays
    // unchanged.
    EXPECT_EQ(update, &segments.threeInOneofferUpdates[0]);

    ABTestOfferSkin skins;
    const AssetReferenceScene first(korv::Guid::NewGuid());
    // Two different scenes for one offer, so the returned value shows which entry was used.
    skins.skins = {{threeInOne, first}, {threeInOne, AssetReferenceScene(korv::Guid::NewGuid())}};
    AssetReferenceScene skin;
    EXPECT_TRUE(skins.HasAbSkin(*threeInOne, skin));
    EXPECT_EQ(skin, first);
    // An offer with no entry gives false, which is the caller's sign to keep its own look.
    EXPECT_FALSE(skins.HasAbSkin(*piggy, skin));
}

}  // namespace
}  // namespace tamrows::configs
