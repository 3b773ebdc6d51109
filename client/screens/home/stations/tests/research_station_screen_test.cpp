/*
 * Runs the research screen in a simulated GUI world, from the tap on a catalogue entry to the
 * countdown box. The fixture fills a station module and a catalogue, then builds the screen and
 * the box from bare layout parts. Each test opens the screen and either taps entries or calls
 * StartResearch directly. A request then waits in the fake sender until the test answers or
 * refuses it, and frames have to pass before the screen and the box are checked.
 */
#include "client/screens/home/stations/research_station_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/message_box_popup.h"
#include "client/gui/text/ltime_left.h"
#include "client/screens/home/stations/tests/support/station_test.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/modules/home/research_station.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeItem;
using ResearchItem = configs::ResearchStationData::ResearchItem;

// The research screen over a catalogue of two entries (a gear for 3 iron, a lamp for nothing),
// with an entry template, the cost tooltip and the countdown box.
class ResearchStationScreenTest : public StationTest {
protected:
    ResearchStationScreenTest() {
        profile.Add(station);
        catalogue->items = {ResearchItem{ItemStack::Item(gear.get(), 1), {ItemStack::Item(iron.get(), 3)}, korv::Duration(600)},
                            ResearchItem{ItemStack::Item(lamp.get(), 1), {}, korv::Duration(60)}};
        // The member starts with iron alone, so the full set is loaded here, after the catalogue
        // has received its two entries.
        loaded.Reload({iron, gear, lamp, catalogue});
        box = &Screen<TimerMessageBox>("TimerMessageBox", [this](TimerMessageBox& b, engine::core::SceneObject& o) {
            b.title = &Part("Title", o).Add<LText>();
            b.message = &Part("Message", o).Add<LText>();
            b.timer = &Part("Timer", o).Add<LText>();
        });
        screen = &Screen<ResearchStationScreen>("ResearchStationScreen", [this](ResearchStationScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& list = Part("Entries", o);
            engine::core::SceneObject& entry = Part("Entry", list);
            engine::core::SceneObject& research = Part("Research", entry);
            research.Add<engine::ui::Button>();
            auto& view = AddRead<ResearchItemView>(entry);
            view.button = research.Get<engine::ui::Button>();
            s.items.view = &view;
            engine::core::SceneObject& tooltip = Part("Cost", o);
            engine::core::SceneObject& start = Part("Start", tooltip);
            engine::core::SceneObject& costs = Part("Costs", tooltip);
            engine::core::SceneObject& cost = Part("Cost item", costs);
            auto& costView = cost.Add<ItemStackViewHelp>();
            auto& cost_tooltip = AddRead<ResearchStationCostTooltip>(tooltip);
            cost_tooltip.button = &start.Add<engine::ui::Button>();
            cost_tooltip.cost.view = &costView;
            s.costTooltip = &cost_tooltip;
        });
    }

    // Discards the promise of Show and lets five frames pass before the screen counts as open. The
    // fatal assertion leaves only this helper, not the test that called it.
    void Open() {
        (void)ResearchStationScreen::Show();
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    ResearchItemView& Entry(int i) { return *screen->items.Elements().at(static_cast<std::size_t>(i)); }

    TestGameClock clock{profile, 100000};
    modules::ResearchStation station;
    std::shared_ptr<configs::ItemData> iron = MakeItem<configs::ItemData>(0x6001, "iron");
    std::shared_ptr<configs::ItemData> gear = MakeItem<configs::ItemData>(0x6002, "gear");
    std::shared_ptr<configs::ItemData> lamp = MakeItem<configs::ItemData>(0x6003, "lamp");
    std::shared_ptr<configs::ResearchStationData> catalogue = MakeItem<configs::ResearchStationData>(0x6004, "station");
    // Declared after iron because members are initialised in declaration order and this one
    // already uses it.
    configs::testing::LoadedConfigs loaded{{iron}};
    TimerMessageBox* box = nullptr;
    ResearchStationScreen* screen = nullptr;
};

// The start button works only while every cost stack is held in full; an empty cost always.
TEST_F(ResearchStationScreenTest, TheStartButtonNeedsTheWholeCost) {
    struct Case {
        const char* name;
        int entry;
        std::int32_t iron;
        bool startable;
    };
    // Entry 0 costs 3 iron, so holding 2 leaves the button off and 3 turns it on. Entry 1 has no
    // cost and works with 0 iron. All rows run on one open screen, so each click has to bring the
    // tooltip up to date with the new inventory and entry.
    const std::vector<Case> cases = {
        {"none held", 0, 0, false}, {"two of three", 0, 2, false}, {"all three", 0, 3, true}, {"empty cost", 1, 0, true}};
    Open();
    ASSERT_EQ(screen->items.itemsCount(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.inventory.items.Set(iron, c.iron);
        Entry(c.entry).OnResearchButtonClick();
        world.Frames(2);
        EXPECT_TRUE(screen->costTooltip->Owner().ActiveSelf());
        EXPECT_EQ(screen->costTooltip->data().item, catalogue->items[static_cast<std::size_t>(c.entry)].item);
        EXPECT_EQ(screen->costTooltip->button->interactable, c.startable);
        // The gear gives one cost row and the lamp none, so the last case also proves that the row
        // left by the gear is gone.
        EXPECT_EQ(screen->costTooltip->cost.itemsCount(), static_cast<int>(catalogue->items[static_cast<std::size_t>(c.entry)].cost.size()));
    }
}

TEST_F(ResearchStationScreenTest, AStartNamesTheItemCountsDownToTheModulesEndAndClosesTheCatalogue) {
    Open();
    screen->StartResearch(catalogue->items[0]);
    ASSERT_EQ(sender->pending.size(), 1u);
    const auto* start = dynamic_cast<const modules::ResearchStation::Start*>(sender->pending.front().get());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->item, catalogue->items[0]);
    EXPECT_TRUE(world.controller->locked());
    // The reply carries only an empty rewards answer, so the module's new state is written by hand
    // before it arrives. The end is 100000 + 900 = 100900, while the catalogue gives the gear a
    // duration of 600. A countdown worked out from the catalogue would therefore miss the value
    // expected below.
    station.item = ItemStack::Item(gear.get(), 1);
    station.endTime = korv::Timestamp(clock.now + 900);
    Succeed<modules::ResearchStation::Start>();
    world.Frames(10);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_FALSE(screen->visible());
    ASSERT_TRUE(box->visible());
    // The message is a text with a parameter: its source must be the screen's TooltipText key and
    // its data the name of the researched item.
    const auto* message = dynamic_cast<const korv::localization::LParamString<korv::localization::LStringPtr>*>(box->message->text().get());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->source().SameKey(ResearchStationScreen::TooltipText));
    ASSERT_NE(message->data(), nullptr);
    EXPECT_EQ(message->data()->keySource()->key(), ItemStackExtensions::GetName(station.item).key());
    const auto* countdown = dynamic_cast<const LTimeLeft*>(box->timer->text().get());
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->ts(), station.endTime);
}

TEST_F(ResearchStationScreenTest, ARefusedStartLeavesTheCatalogueOpenWithoutABox) {
    Open();
    screen->StartResearch(catalogue->items[1]);
    Refuse("Research already running");
    // As many frames as in the successful start, so a box opened by mistake would have had the
    // same time to appear.
    world.Frames(10);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(screen->visible());
    EXPECT_FALSE(box->visible());
}

}  // namespace
}  // namespace tamrows::client::testing
