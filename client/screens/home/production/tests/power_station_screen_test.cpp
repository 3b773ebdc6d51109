/*
 * Checks what the power station screen shows and sends, using a screen assembled from hand-made
 * parts over a test world. The fixture fills one station config with three upgrades and wires a
 * single recipe view as the template for the list. Tests choose which upgrades count as completed,
 * open the screen, then read back its labels, its recipe views and the set of known upgrades. The
 * purchase test also answers the sent request itself, so it can look at the screen lock on both
 * sides of the answer.
 */
#include "client/screens/home/production/power_station_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/kernel/local_storage.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/production/tests/support/production_world.h"
#include "client/world_objects/home/power_station_entity_behaviour.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The power station screen with a recipe view template over three upgrades: +5 at level 0 for 20
// coins and a plank, +7 at level 0 for a plank only, +9 at level 30.
class PowerStationScreenTest : public ::testing::Test {
protected:
    // The member initialisers have already run, so plank and station exist here. Storage is
    // cleared first so that nothing kept from an earlier test reaches this one, and Init runs only
    // once the station has its elements.
    PowerStationScreenTest() {
        LocalStorage::Clear();
        w.world.configs->Reload({w.world.home, w.world.lagoon, plank});
        station->elements = {Upgrade(1, 0, 5, {ItemStack::Money(20), ItemStack::Item(plank.get(), 1)}),
                             Upgrade(2, 0, 7, {ItemStack::Item(plank.get(), 1)}), Upgrade(3, 30, 9, {ItemStack::Money(50)})};
        station->Init();
        w.craft.maxLabor = 10;
        screen = &w.Screen<PowerStationScreen>("PowerStationScreen", [this](PowerStationScreen& s, engine::core::SceneObject& o) {
            s.currentMaxLabor = &w.Label(o, "Capacity");
            s.description = &w.Label(o, "Description");
            engine::core::SceneObject& item = w.Part(w.Part(o, "Recipes"), "Recipe");
            auto& view = AddRead<PowerStationRecipeView>(item);
            view.increment = &w.Label(item, "Increment");
            view.unlockedGroup = &w.Part(item, "Unlocked");
            view.prerequisiteGroup = &w.Part(item, "Locked");
            view.prerequisite = &w.Label(item, "Level");
            view.buttonResources = &w.Part(item, "Price").Add<ItemStackView>();
            engine::core::SceneObject& goods = w.Part(item, "Goods");
            view.resources.view = &w.Part(goods, "Good").Add<ItemStackView>();
            // The list gets the template view whose own parts were bound just above.
            s.recipeList.view = &view;
        });
    }
    // This body runs before the members are destroyed, so storage is unloaded while the world
    // still stands.
    ~PowerStationScreenTest() override { LocalStorage::Unload(); }
    static std::shared_ptr<configs::PowerStationRecipe> Upgrade(std::int32_t id, std::int32_t level, std::int32_t bonus,
                                                                std::vector<ItemStack> cost) {
        auto recipe = std::make_shared<configs::PowerStationRecipe>();
        // The file id is the upgrade's identity: Complete and the knownSet checks find it by this
        // number.
        recipe->fileId = korv::FileId{id};
        recipe->level = level;
        recipe->laborBonus = bonus;
        recipe->cost = std::move(cost);
        return recipe;
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. The pass gives the
    // opening fade its time before visibility is checked.
    void Open() {
        (void)PowerStationScreen::Show();
        w.Pass();
        ASSERT_TRUE(screen->visible());
    }
    // Writes straight into the craft module without sending a request, so the screen shows the
    // change only when it next draws.
    void Complete(std::int32_t id) { w.craft.powerRecipes.Set(korv::FileId{id}, true); }
    // Compares localization keys rather than translated text. The cast yields null for a text of
    // another kind, which counts as no match.
    bool DescriptionIs(const korv::localization::Lkey<>& key) const {
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(screen->description->text().get());
        return shown != nullptr && shown->SameKey(key);
    }

    // Declared first, so the world is built before the configs and destroyed after them.
    ProductionWorld w;
    std::shared_ptr<configs::ItemData> plank = configs::testing::MakeItem<configs::ItemData>(0x7201, "plank");
    std::shared_ptr<configs::PowerStationData> station = configs::testing::MakeItem<configs::PowerStationData>(0x7202, "Station");
    PowerStationScreen* screen = nullptr;
};

TEST_F(PowerStationScreenTest, TheFirstTwoOpenUpgradesShowWithTheirCostSplitFromTheirPrice) {
    Open();
    EXPECT_EQ(screen->currentMaxLabor->text()->Text(), "10");
    EXPECT_TRUE(DescriptionIs(PowerStationScreen::Description));
    const std::vector<PowerStationRecipeView*> views = screen->recipeList.Elements();
    // Upgrade 3 needs level 30 and stays out while 1 and 2 are still open.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(views[0]->unlockedGroup->ActiveSelf());
    // Upgrade 1 costs 20 coins and a plank: the coins go on the button and the plank is the one
    // entry in the resource list.
    EXPECT_TRUE(views[0]->buttonResources->stack().EqualWithAmount(ItemStack::Money(20)));
    ASSERT_EQ(views[0]->resources.Elements().size(), 1u);
    EXPECT_TRUE(views[0]->resources.Elements()[0]->stack().EqualWithAmount(ItemStack::Item(plank.get(), 1)));
    EXPECT_FALSE(views[1]->buttonResources->stack().exists()) << "no currency: an empty price";
    EXPECT_TRUE(PowerStationEntityBehaviour::knownSet().Contains(korv::FileId{1}));
    EXPECT_TRUE(PowerStationEntityBehaviour::knownSet().Contains(korv::FileId{2}));
    screen->Close();
    w.Pass();
}

TEST_F(PowerStationScreenTest, AnUpgradeAboveThePlayersLevelShowsThatLevelAndIsNotSeen) {
    Complete(1);
    Complete(2);
    Open();
    const std::vector<PowerStationRecipeView*> views = screen->recipeList.Elements();
    // Only upgrade 3 is left, so it appears as a locked entry.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views[0]->prerequisiteGroup->ActiveSelf());
    EXPECT_FALSE(views[0]->unlockedGroup->ActiveSelf());
    EXPECT_EQ(views[0]->prerequisite->text()->Text(), "30");
    EXPECT_FALSE(PowerStationEntityBehaviour::knownSet().Contains(korv::FileId{3}));
    screen->Close();
    w.Pass();
}

TEST_F(PowerStationScreenTest, WithEveryUpgradeCompletedTheListIsEmptyAtFullPower) {
    for (std::int32_t id = 1; id <= 3; ++id) Complete(id);
    Open();
    EXPECT_TRUE(screen->recipeList.Elements().empty());
    EXPECT_TRUE(DescriptionIs(PowerStationScreen::DescriptionMax));
    screen->Close();
    w.Pass();
}

// A purchase shows the power bought, then the screen redraws; a refused one shows nothing and
// releases the lock.
TEST_F(PowerStationScreenTest, APurchaseShowsThePowerBoughtOnlyWhenItSucceeds) {
    // Upgrade 2 costs one plank, so three are enough for both attempts.
    w.profile.inventory.items.Set(plank, 3);
    std::vector<std::int32_t> boxes;
    HomeServices::Current().showPowerBought = [&boxes](std::int32_t power) {
        boxes.push_back(power);
        return korv::Task<void>::Completed();
    };
    Open();
    // The refusal comes first: it leaves upgrade 2 uncompleted, so index 1 still finds it in the
    // second round.
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        screen->recipeList.Elements().at(1)->PurchaseClick();
        w.Frames(2);
        const auto sent = w.Sent<modules::CraftRecipes::CompletePowerStationRecipe>();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()->recipe, station->elements[1]);
        EXPECT_TRUE(w.screens->locked());
        // The new state is set before the answer, so the redraw that follows reads it: 10 labor
        // plus the bonus of 7 gives 17.
        if (!fail) {
            Complete(2);
            w.craft.maxLabor = 17;
        }
        w.AnswerNext(fail);
        w.Frames(3);
        EXPECT_FALSE(w.screens->locked());
    }
    // A single 7 after two attempts shows that the refused one opened no box.
    EXPECT_EQ(boxes, std::vector<std::int32_t>{7});
    EXPECT_EQ(screen->currentMaxLabor->text()->Text(), "17");
    screen->Close();
    w.Pass();
}

}  // namespace
}  // namespace tamrows::client::testing
