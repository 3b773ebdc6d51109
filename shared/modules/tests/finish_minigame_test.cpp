/*
 * Runs FinishMinigame requests against a small configured world and checks what reaches the
 * player: money, optional awards, boosters, the statistics line, the played variant and the saved
 * values. MinigameWorld builds the configs and the profile, Finish prepares a request for the
 * played variant, and Run answers it on the ProfileExtra module. A test then reads the results
 * back through the inventory and the status lines. The last test leaves requests aside and checks
 * how ProfileExtra is stored and read.
 */
#include "shared/modules/finish_minigame.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::ItemStack;
using configs::testing::FailureOf;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;

// A loaded mini-game whose variant pays 5 Money for a finished game and, on top, up to 3 prizes and
// 2 gems; the player plays that variant and owns 4 boosters, with statistics kept as the status
// debug lines.
class MinigameWorld {
public:
    // The variant and the game are filled in before Reload, and the profile is created after it,
    // so everything the profile refers to is already loaded. The variant is stored as the one
    // being played only at the end.
    MinigameWorld() {
        IEconomyBalance::SetCurrent(balance);
        variant->variantName = "Swamp";
        variant->completionAwards = {ItemStack::Money(5)};
        variant->optionalCompletionAwards = {ItemStack::Item(prize.get(), 3), ItemStack::Item(gem.get(), 2)};
        game->elements = {variant};
        configs.Reload({prize, gem, booster, game});
        profile = std::make_unique<TestProfile>(korv::Timestamp(1'000'000'000));
        // TakeStats reads the status module's debug lines, so the log is switched on before a
        // request runs.
        profile->GetModule<Status>(false).logEnabled = true;
        inventory().RawAdd(booster, 4);
        extra().minigame = variant;
    }
    // The destructor body runs before the members are destroyed, so the current profile is cleared
    // while the TestProfile still exists and no pointer to it is left for the next world.
    ~MinigameWorld() { korv::Profile::SetCurrent(nullptr); }

    ProfileExtra& extra() { return profile->GetModule<ProfileExtra>(false); }
    Inventory& inventory() { return profile->GetModule<Inventory>(false); }
    std::int32_t Owned(const std::shared_ptr<configs::ItemData>& item) {
        return inventory().ItemCount(item->itemId);
    }
    std::vector<std::string> TakeStats(std::string_view name) {
        return configs::testing::TakeLinesContaining(profile->GetModule<Status>(false).debugLines, name);
    }

    // A finish of the played variant spending 2 boosters and saving one value.
    std::unique_ptr<ProfileExtra::FinishMinigame> Finish(std::int32_t result,
                                                         std::vector<ItemStack> optional) const {
        auto finish = std::make_unique<ProfileExtra::FinishMinigame>();
        finish->variant = variant;
        finish->completionResult = result;
        finish->optionalAwards = std::move(optional);
        // The player owns 4 boosters, so an accepted finish leaves 2 and a refused one leaves 4;
        // the tests tell the two apart by that count.
        finish->consumedBoosters = {ItemStack::Item(booster.get(), 2)};
        finish->savedVars["best"] = "12";
        return finish;
    }
    // Takes the request by non-const reference and answers it with this world's ProfileExtra as
    // the target. An error raised by the request passes through to the caller, which the failure
    // tests rely on.
    Inventory::RewardsResponse Run(ProfileExtra::FinishMinigame& finish) {
        return AnswerInRequest<Inventory::RewardsResponse>(finish, extra());
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance =
        std::make_shared<::tamrows::testing::TestBalance>();
    std::shared_ptr<configs::ItemData> prize = MakeItem<configs::ItemData>(100, "prize");
    std::shared_ptr<configs::ItemData> gem = MakeItem<configs::ItemData>(101, "gem");
    std::shared_ptr<configs::ItemData> booster = MakeItem<configs::ItemData>(102, "booster");
    std::shared_ptr<configs::MinigameVariant> variant = MakeComponent<configs::MinigameVariant>(1, "variant");
    std::shared_ptr<configs::MinigameData> game = MakeItem<configs::MinigameData>(50, "game");

private:
    // Members are initialised in declaration order and before the constructor body, so the
    // registration is done by the time the configs are set up and the profile is created.
    bool registered_ = RegisterWithStandIns<>();
    // Starts out empty, because the items get their contents only in the constructor body, which
    // then loads them with Reload.
    configs::testing::LoadedConfigs configs{{}};

public:
    // Declared last and therefore destroyed first, while the configs and items it refers to are
    // still alive.
    std::unique_ptr<TestProfile> profile;
};

TEST(FinishMinigame, AFinishPaysByItsResultAndAlwaysSpendsTheBoosters) {
    // An optional award asked for: of the prize (position 0) or the gem (position 1).
    struct Ask {
        bool gem;
        std::int32_t amount;
    };
    // The three numbers on the last line are what the player should own afterwards; money and both
    // awards start at zero.
    struct Case {
        const char* name;
        std::int32_t result;
        std::vector<Ask> optional;
        std::int32_t money, prizes, gems;
    };
    // A result of -1 is a lost game and pays nothing, while 0 and 1 both pay the 5 Money. Asking
    // for 5 prizes is cut to the configured 3. In the last row the prize is asked for with amount
    // 0, which only holds position 0 so that the gem stands at position 1, where it is configured;
    // its amount of 1 is under the limit of 2 and is paid as asked.
    const Case cases[] = {
        {"lost", -1, {{false, 5}}, 0, 0, 0},
        {"asks more than configured", 0, {{false, 5}}, 5, 3, 0},
        {"skips what it does not ask for", 1, {{false, 0}, {true, 1}}, 5, 0, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new world for each row, so balances, statistics and saved values do not carry over.
        MinigameWorld world;
        std::vector<ItemStack> optional;
        for (const Ask& ask : row.optional) {
            optional.push_back(ItemStack::Item(ask.gem ? world.gem.get() : world.prize.get(), ask.amount));
        }
        const auto finish = world.Finish(row.result, optional);
        world.Run(*finish);
        EXPECT_EQ(world.inventory().money(), row.money);
        EXPECT_EQ(world.Owned(world.prize), row.prizes);
        EXPECT_EQ(world.Owned(world.gem), row.gems);
        // Expected for the lost game too: 4 owned less 2 consumed, whatever the result.
        EXPECT_EQ(world.Owned(world.booster), 2);
        EXPECT_EQ(world.TakeStats("minigame_finish").size(), 1u);
        EXPECT_EQ(world.extra().minigame, nullptr);
        // The values are filed under the id of the game, not of the variant, so variants of one
        // game share them.
        EXPECT_EQ(world.extra().minigameSavedVars[world.game->itemId].at("best"), "12");
    }
}

TEST(FinishMinigame, AnOptionalAwardMustBeTheConfiguredOneAtItsPosition) {
    MinigameWorld world;
    // The gem is a configured award, but position 0 belongs to the prize, so being somewhere in
    // the list is not enough.
    const auto other = world.Finish(0, {ItemStack::Item(world.gem.get(), 1)});
    EXPECT_EQ(FailureOf([&] { world.Run(*other); }), "Optional award invalid");
    // The two zero amounts pass positions 0 and 1 without an award. The third entry is at position
    // 2, past the two configured awards, and fails with an index error instead of the message
    // above.
    const auto beyond =
        world.Finish(0, {ItemStack::Item(world.prize.get(), 0), ItemStack::Item(world.gem.get(), 0),
                         ItemStack::Item(world.gem.get(), 1)});
    EXPECT_THROW(world.Run(*beyond), korv::IndexOutOfRangeException);
}

TEST(FinishMinigame, AFinishOfAnotherVariantIsOnlyLogged) {
    // Covers both ways a request can fail to match: no variant is being played, or a different one
    // is.
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        MinigameWorld world;
        auto other = MakeComponent<configs::MinigameVariant>(2, "other");
        // The other variant joins the same game, so the request is turned down because that
        // variant is not being played, not because it belongs to another game.
        world.game->elements.push_back(other);
        if (!playing) world.extra().minigame = nullptr;
        const auto finish = world.Finish(0, {});
        finish->variant = other;
        // The logger is installed only around the request, so the message found below comes from
        // that call; setting it back to null ends the capture.
        auto logger = std::make_shared<korv::MemoryLogger>();
        korv::Logger::SetCurrent(logger);
        world.Run(*finish);
        korv::Logger::SetCurrent(nullptr);
        EXPECT_TRUE(logger->Contains("Incorrect minigame request"));
        EXPECT_EQ(world.inventory().money(), 0);
        EXPECT_EQ(world.Owned(world.booster), 4);
        EXPECT_TRUE(world.TakeStats("minigame_finish").empty());
        // The refused request leaves the played variant as it was: still set when one was being
        // played, still null when none was.
        EXPECT_EQ(world.extra().minigame != nullptr, playing);
        EXPECT_EQ(world.extra().minigameSavedVars.Count(), 0);
    }
}

TEST(FinishMinigame, TheVariantPlayedAndTheSavedValuesAreStoredWithTheProfileFlags) {
    MinigameWorld world;
    // The values are set directly rather than through a finish, because a finish would clear the
    // played variant and this test needs both fields filled in the same document.
    world.extra().minigameSavedVars.Set(world.game->itemId, {{"best", "12"}});
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(world.extra());
    const ::tamrows::testing::StoredDocument stored(bytes);
    const std::vector<::tamrows::testing::StoredElement> elements = stored.Elements();
    // Only the last two elements are compared, so the order of these two at the end of the
    // document is checked while the fields before them may change freely.
    const std::vector<::tamrows::testing::StoredElement> tail(elements.end() - 2, elements.end());
    const std::vector<::tamrows::testing::StoredElement> expected = {
        {"minigame", BSON_TYPE_INT64}, {"minigameSavedVars", BSON_TYPE_DOCUMENT}};
    EXPECT_EQ(tail, expected);
    const std::vector<::tamrows::testing::StoredElement> games = stored.Elements({"minigameSavedVars"});
    ASSERT_EQ(games.size(), 1u);
    // The nested document has one element per game, named by the text of the game's id, and the
    // saved values sit one level below it.
    EXPECT_EQ(games[0].name, world.game->itemIdAsString());
    EXPECT_EQ(stored.Elements({"minigameSavedVars", games[0].name.c_str()}).front().name, "best");

    ProfileExtra read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    // Compares pointers: reading turns the stored number back into the loaded variant object
    // itself, not into a copy of it.
    EXPECT_EQ(read.minigame, world.extra().minigame);
    EXPECT_EQ(read.minigameSavedVars[world.game->itemId].at("best"), "12");
    // The saved values of a mini-game that is no longer configured are dropped when read.
    ProfileExtra::SetMinigameLookup([](korv::ItemId) { return false; });
    ProfileExtra dropped;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), dropped);
    EXPECT_EQ(dropped.minigameSavedVars.Count(), 0);
    ProfileExtra::SetMinigameLookup(IsMinigameLoaded);
}

}  // namespace
}  // namespace tamrows::modules::testing
