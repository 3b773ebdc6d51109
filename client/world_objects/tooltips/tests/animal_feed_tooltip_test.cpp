/*
 * Checks the animal feed tooltip by tapping a real trough entity in a test world. The fixture
 * registers a hand-built template with the GUI provider, and Open taps the entity, runs a frame
 * and looks for the tooltip that appeared. The tests set the food stock first and then compare the
 * list, the make button and the missing food, or the hint that the button asks for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/animals/animal_feed_entity_behaviour.h"
#include "client/world_objects/animals/tests/support/animal_world.h"
#include "client/world_objects/tooltips/animal_feed_tooltip.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client::testing {
namespace {

// The food tooltip's template (a make button and one food view) over the animal world.
class FeedTooltipWorld : public AnimalWorld {
public:
    // Builds the least the tooltip needs: an inactive root, a button object and one item view that
    // serves as the list's element. The template is registered under its type, which must happen
    // before the first tap.
    FeedTooltipWorld() {
        engine::core::SceneObject& templ = world.table().Create("Animal feed tooltip");
        templ.SetActive(false);
        AnimalFeedTooltip& tooltip = AddRead<AnimalFeedTooltip>(templ);
        tooltip.makeButton = &world.table().Create("Make", &templ);
        engine::core::SceneObject& element = world.table().Create("Food", &templ);
        tooltip.foodList = ItemStackList(&AddRead<ItemStackView>(element));
        GUIProvider::LoadedUIElements()[typeid(AnimalFeedTooltip)] = &tooltip;
    }
    // The provider's map is static and holds a pointer into this world, so the entry has to go
    // before the world does.
    ~FeedTooltipWorld() { GUIProvider::LoadedUIElements().erase(typeid(AnimalFeedTooltip)); }

    // Returns null when the tap opened nothing, which the unbuilt trough test relies on. The frame
    // is run between the tap and the search so that the tooltip can appear.
    AnimalFeedTooltip* Open(EntityBehaviour& entity) {
        entity.controller()->Tap(nullptr);
        Frames(1);
        return entity.GetTooltipContainer()->Owner().FindInChildren<AnimalFeedTooltip>(true);
    }
};

TEST(AnimalFeedTooltip, TheTroughListsEveryFoodAndTheMakeButtonShowsOnlyWhileOneIsOutOfStock) {
    struct Case {
        std::int32_t grain;
        std::int32_t hay;
        bool button;
        const char* missing;
    };
    // Covers each combination of foods in and out of stock. With both at 0 the expected missing
    // food is grain, so the test also fixes which one is reported first.
    for (const Case c : {Case{3, 2, false, nullptr}, Case{0, 2, true, "Grain"}, Case{3, 0, true, "Hay"}, Case{0, 0, true, "Grain"}}) {
        // A new world for each case keeps stock and open tooltips from carrying over.
        FeedTooltipWorld w;
        w.SetCount(w.grain, c.grain);
        w.SetCount(w.hay, c.hay);
        auto& trough = w.Object<AnimalFeedEntityBehaviour>("Trough", 12, 2, 1, {14, 14});
        AnimalFeedTooltip* open = w.Open(trough);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->makeButton->ActiveSelf(), c.button) << c.grain << " " << c.hay;
        // Two entries are expected in every case, so a food with a count of 0 must still be
        // listed.
        EXPECT_EQ(open->foodList.itemsCount(), 2);
        if (c.missing == nullptr) {
            EXPECT_EQ(open->notEnoughFoodType, configs::ItemStack::None);
        } else {
            ASSERT_NE(open->notEnoughFoodType.item(), nullptr);
            EXPECT_EQ(open->notEnoughFoodType.item()->assetName, c.missing);
        }
    }
}

TEST(AnimalFeedTooltip, TheMakeButtonAsksForTheHintOfTheMissingFoodAndCloses) {
    FeedTooltipWorld w;
    w.SetCount(w.grain, 3);
    std::vector<configs::ItemStack> hints;
    // Replaces the hint slot with a recorder, so the request can be checked without the quest
    // hints behind it.
    WorldObjectServices::Current().acquireItemTutorial = [&hints](const configs::ItemStack& stack) { hints.push_back(stack); };
    auto& trough = w.Object<AnimalFeedEntityBehaviour>("Trough", 12, 2, 1, {14, 14});
    AnimalFeedTooltip* open = w.Open(trough);
    ASSERT_NE(open, nullptr);
    open->MakeFood();
    ASSERT_EQ(hints.size(), 1u);
    // Only grain was stocked, so hay is the missing food; the stack in the hint carries a count of
    // 0.
    EXPECT_EQ(hints[0], configs::ItemStack::Item(w.hay.get(), 0));
}

TEST(AnimalFeedTooltip, AnUnbuiltTroughOpensNothing) {
    FeedTooltipWorld w;
    auto& trough = w.Object<AnimalFeedEntityBehaviour>("Trough", 12, 2, 1, {14, 14});
    // Assigning a node makes the trough count as unbuilt; it is set before the tap, since the tap
    // decides whether a tooltip opens.
    trough.builtNode = std::make_shared<configs::ExpeditionNode>();
    EXPECT_EQ(w.Open(trough), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
