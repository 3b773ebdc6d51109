/*
 * Tests the plane screen and its load tooltip over a Plane module that the tests fill by hand.
 * Loading sets the slots and rewards and puts the end time an hour ahead; a test moves that time
 * back to reach the waiting or timed-out phase, then opens the screen. Taps either open recording
 * tooltips or put requests into the fake sender, which the test answers. Tooltip templates live in
 * a global table by type, so they are registered for a test and erased after it.
 */
#include "client/screens/home/stations/plane_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/screens/home/stations/tests/support/station_test.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/home/plane.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeItem;

// An item tooltip template that remembers what it was opened with.
class RecordingItemTooltip final : public ItemStackTooltip {
public:
    // Static, so the test can read it without access to the tooltip instance that was opened. It
    // also outlives a test, which is why the fixture clears it.
    static inline std::vector<ItemStack> shown;
    void SetData(std::pair<ItemStack, ItemStackSemantics> data) override {
        // Records before passing the data on, so the tooltip still fills its view as usual.
        shown.push_back(data.first);
        ItemStackTooltip::SetData(data);
    }
    using ItemStackTooltip::SetData;
};

// The plane screen over a Plane module of three slots with a 5-hour timeout: three slot views,
// the reward rows on the main view and on the send panel, the send button and the panel texts.
class PlaneScreenTest : public StationTest {
protected:
    PlaneScreenTest() {
        profile.Add(plane);
        data->timeout = korv::Duration(5 * 3600);
        // The table is indexed by the enum's value, so it has to be long enough before the
        // PlaneCooldown entry is written.
        global->speedupTypes.resize(6);
        global->speedupTypes[static_cast<std::size_t>(configs::SpeedupType::PlaneCooldown)].speedupItem = ticket;
        // The catalog first held only wood. It is loaded again once the timeout and the speed-up
        // item are set, now with all four configs.
        loaded.Reload({wood, ticket, data, global});
        Template<RecordingTextTooltip, TextTooltip>("TextTooltip");
        Template<RecordingItemTooltip, ItemStackTooltip>("ItemStackTooltip");
        // Both recording lists are static and may still hold entries from an earlier test, which
        // would spoil the size checks.
        RecordingTextTooltip::Clear();
        RecordingItemTooltip::shown.clear();
        screen = &Screen<PlaneScreen>("PlaneScreen", [this](PlaneScreen& s, engine::core::SceneObject& o) {
            for (int i = 0; i < 3; ++i) {
                engine::core::SceneObject& slot = Part(("Slot " + std::to_string(i)).c_str(), o);
                engine::core::SceneObject& item = Part("Item", slot);
                auto& view = AddRead<PlaneSlotView>(slot);
                // The id equals the view's position in the screen's list.
                view.slotId = i;
                view.items.view = &AddRead<PlaneItem>(item);
                s.slots.push_back(&view);
            }
            s.rewards.view = RewardRow(Part("Rewards", o));
            s.sendPanel = &Part("Send panel", o);
            s.sendRewards.view = RewardRow(Part("Send rewards", *s.sendPanel));
            s.sendHeader = &Part("Header", *s.sendPanel).Add<LText>();
            s.timeoutText = &Part("Timeout", *s.sendPanel).Add<LText>();
            engine::core::SceneObject& send = Part("Send", o);
            send.Add<engine::ui::SpriteImage>();
            s.sendButton = &send.Add<engine::ui::Button>();
            s.inactiveButtonSprite = SpriteField{{}, inactive};
            s.speedUpItemView = ListTemplate(o, "Speed-up item");
        });
    }
    ~PlaneScreenTest() override {
        // The table is global while the templates belong to this fixture's scene, so the entries
        // must go before the scene does.
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        GUIProvider::LoadedUIElements().erase(typeid(ItemStackTooltip));
    }

    // Builds one template row for a reward list. Every row shares the same complete sprite, so a
    // mark can be recognized by comparing pointers, as Marked does.
    PlaneSlotRewardView* RewardRow(engine::core::SceneObject& container) {
        engine::core::SceneObject& row = Part("Row", container);
        engine::core::SceneObject& image = Part("Complete", row);
        auto& view = AddRead<PlaneSlotRewardView>(row);
        view.completeImage = &image.Add<engine::ui::SpriteImage>();
        view.completeSprite = SpriteField{{}, complete};
        view.rewards.view = ListTemplate(row, "Stacks");
        return &view;
    }
    // A loading plane whose slots ask for the given amounts of wood (0: loaded), one reward row per
    // slot.
    void Loading(const std::vector<std::vector<std::int32_t>>& amounts) {
        // The outer list is the slots, the inner one the stacks of a slot: {{2, 0}, {3}} is a slot
        // with one stack left to load and one loaded, then a slot with a single stack of 3.
        plane.endTime = korv::Timestamp(clock.now + 3600);
        // Emplacing again discards the previous slots and rewards, so cases in a loop can call
        // this repeatedly.
        plane.slots.emplace();
        plane.slotRewards.emplace();
        for (const auto& slotAmounts : amounts) {
            auto slot = std::make_shared<modules::Plane::Slot>();
            for (std::int32_t amount : slotAmounts) slot->requiredItems.push_back(ItemStack::Item(wood.get(), amount));
            plane.slots->push_back(slot);
            // Pushed together with its slot, which keeps the two lists the same length.
            plane.slotRewards->push_back({ItemStack::Money(100)});
        }
    }
    void Open() {
        (void)PlaneScreen::Show();
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
    }
    // One flag per row in display order. A row counts as marked only when its override is the
    // complete sprite itself.
    std::vector<bool> Marked(SimpleList<PlaneSlotRewardView>& rows) {
        std::vector<bool> marked;
        for (PlaneSlotRewardView* row : rows.Elements()) marked.push_back(row->completeImage->overrideSprite == complete.get());
        return marked;
    }
    static bool IsKey(const korv::localization::LStringPtr& text, const korv::localization::Lkey<>& key) {
        // An unset text and a text of another kind both give null from the cast, so they count as
        // a mismatch and do not crash the test.
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(text.get());
        return shown != nullptr && shown->SameKey(key);
    }

    TestGameClock clock{profile, 100000};
    modules::Plane plane;
    std::shared_ptr<configs::ItemData> wood = MakeItem<configs::ItemData>(0x4001, "wood");
    std::shared_ptr<configs::ItemData> ticket = MakeItem<configs::ItemData>(0x4002, "ticket");
    std::shared_ptr<configs::PlaneData> data = MakeItem<configs::PlaneData>(0x4003, "plane");
    std::shared_ptr<configs::GlobalConfigs> global = MakeItem<configs::GlobalConfigs>(0x4004, "global");
    configs::testing::LoadedConfigs loaded{{wood}};
    std::shared_ptr<engine::render::Sprite> inactive = std::make_shared<engine::render::Sprite>();
    std::shared_ptr<engine::render::Sprite> complete = std::make_shared<engine::render::Sprite>();
    PlaneScreen* screen = nullptr;
};

TEST_F(PlaneScreenTest, WithNothingLoadedTheSendButtonIsInactiveAndATapExplains) {
    // No amount is 0, so not a single stack is loaded and there is nothing to send.
    Loading({{2, 3}, {2, 3}, {2, 3}});
    Open();
    EXPECT_FALSE(screen->canSend);
    EXPECT_EQ(screen->sendButton->Owner().Get<engine::ui::SpriteImage>()->overrideSprite, inactive.get());
    EXPECT_FALSE(screen->sendPanel->ActiveSelf());
    screen->OnSendButtonClick();
    world.Frames(2);
    EXPECT_FALSE(screen->sendPanel->ActiveSelf()) << "the panel stays closed";
    ASSERT_EQ(RecordingTextTooltip::shown.size(), 1u);
    EXPECT_TRUE(IsKey(RecordingTextTooltip::shown[0], PlaneScreen::PlaneNotReady));
}

// After the timeout the redraw first starts the next plane (cash 0) and draws once it came.
TEST_F(PlaneScreenTest, OpeningAfterTheTimeoutStartsThePlaneBeforeDrawing) {
    Loading({{2}, {2}, {2}});
    // The timeout is 5 * 3600 = 18000 seconds, so the end time 100000 - 18001 = 81999 is one
    // second past it.
    plane.endTime = korv::Timestamp(clock.now - 5 * 3600 - 1);
    Open();
    const auto starts = Sent<modules::Plane::Start>();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->cash, 0);
    EXPECT_EQ(screen->rewards.itemsCount(), 0) << "nothing is drawn while the start is awaited";
    // Set before the answer, because the redraw that follows reads it. With the old time the plane
    // would look timed out again; the last check confirms that no second start was sent.
    plane.endTime = korv::Timestamp(clock.now + 3600);
    Succeed();
    EXPECT_EQ(screen->rewards.itemsCount(), 3);
    EXPECT_EQ(Sent<modules::Plane::Start>().size(), 1u);
}

// The first c rows are marked, c the number of completed slots, whichever slots they are.
TEST_F(PlaneScreenTest, APartlyLoadedPlaneAsksToConfirmAndMarksTheFirstCompletedRows) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> amounts;
        std::vector<bool> marked;
    };
    // In the first case only the last slot has all its stacks at 0, so the count is 1 and row 0 is
    // marked, not row 2. In the third a single loaded stack is enough to send, but no slot is
    // complete and no row is marked.
    const std::vector<Case> cases = {
        {"the last slot completed", {{2, 0}, {3}, {0, 0}}, {true, false, false}},
        {"the first two completed", {{0}, {0, 0}, {1}}, {true, true, false}},
        {"one stack loaded, no slot completed", {{0, 4}, {3}, {1}}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loading(c.amounts);
        Open();
        EXPECT_TRUE(screen->canSend);
        // No override means the button is back to its normal sprite.
        EXPECT_EQ(screen->sendButton->Owner().Get<engine::ui::SpriteImage>()->overrideSprite, nullptr);
        EXPECT_FALSE(screen->sendPanel->ActiveSelf());
        screen->OnSendButtonClick();
        EXPECT_TRUE(screen->sendPanel->ActiveSelf());
        EXPECT_TRUE(IsKey(screen->sendHeader->text(), PlaneScreen::LoadNotFullText));
        // The text keeps its key and its number apart, so both are checked without depending on a
        // translation. The number is 18000 / 3600 = 5.
        const auto* warning = dynamic_cast<const korv::localization::LParamString<std::int32_t>*>(screen->timeoutText->text().get());
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->source().SameKey(PlaneScreen::PlaneTimeoutText));
        EXPECT_EQ(warning->data(), 5) << "hours = timeout / 3600";
        EXPECT_EQ(Marked(screen->sendRewards), c.marked);
        EXPECT_EQ(Marked(screen->rewards), c.marked);
        screen->Close();
        world.Frames(60);
    }
}

TEST_F(PlaneScreenTest, AFullPlaneOpensTheSendPanelByItself) {
    // Every stack is at 0, so all three slots are complete and the panel opens without a tap.
    Loading({{0}, {0, 0}, {0}});
    Open();
    EXPECT_TRUE(screen->sendPanel->ActiveSelf());
    EXPECT_TRUE(IsKey(screen->sendHeader->text(), PlaneScreen::LoadFullText));
    EXPECT_EQ(Marked(screen->sendRewards), (std::vector<bool>{true, true, true}));
}

// Without a speed-up item the help tooltip of the item opens and nothing is sent; with one, the
// start asks the module to take the item (cash -1).
TEST_F(PlaneScreenTest, TheSpeedUpItemIsExplainedWhenNotHeld) {
    Loading({{2}, {2}, {2}});
    // One minute past the end is far inside the 5-hour timeout, so opening sends no start of its
    // own, and the empty check below concerns the tap alone.
    plane.endTime = korv::Timestamp(clock.now - 60);
    Open();
    screen->SpeedupForItemClick();
    world.Frames(2);
    EXPECT_TRUE(Sent<modules::Plane::Start>().empty());
    ASSERT_EQ(RecordingItemTooltip::shown.size(), 1u);
    // The ticket is what the fixture set as the speed-up item for PlaneCooldown, so the tooltip
    // explains the item the player lacks.
    EXPECT_EQ(RecordingItemTooltip::shown[0].item(), ticket);

    // Now the same tap finds one ticket and goes on to the request.
    profile.inventory.items.Set(ticket, 1);
    screen->SpeedupForItemClick();
    const auto starts = Sent<modules::Plane::Start>();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->cash, -1);
    EXPECT_TRUE(world.controller->locked());
    Refuse("refused");
    EXPECT_FALSE(world.controller->locked());
}

// The load tooltip: what the load pays, where to get a short item, and the load itself (a
// refused one keeps the tooltip open).
TEST_F(PlaneScreenTest, TheLoadTooltipPaysByTheItemsOrderValuesAndLoadsIntoItsSlot) {
    // The values are per unit, so a stack of 3 pays 3 * 7 = 21 money and 3 * 2 = 6 experience.
    wood->orderMoney = 7;
    wood->orderExp = 2;
    engine::core::SceneObject& templ = world.gui.Object("PlaneItemTooltip", &canvas);
    // The template stays inactive, so it is not visible itself and only serves as the source for
    // the opened tooltip.
    templ.SetActive(false);
    templ.Add<engine::ui::UiRect>();
    engine::core::SceneObject& show = Part("Show", templ);
    engine::core::SceneObject& load = Part("Load", templ);
    load.Add<engine::ui::Button>();
    ItemStackView* pays = ListTemplate(templ, "Pays");
    auto& tooltip = AddRead<PlaneItemTooltip>(templ);
    tooltip.showButton = &show;
    tooltip.loadButton = load.Get<engine::ui::Button>();
    tooltip.rewardsList.view = pays;
    // Registered by hand, and the fixture's destructor does not erase this type, so the test has
    // to remove it at its end.
    GUIProvider::LoadedUIElements()[typeid(PlaneItemTooltip)] = &tooltip;
    Loading({{3}, {3}, {3}});
    Open();
    // One wood held against three asked for is a shortage, which is when the tooltip offers to
    // show where to get the item.
    profile.inventory.items.Set(wood, 1);

    PlaneItemTooltip* shown = nullptr;
    auto promise = PlaneItemTooltip::Show(ItemStack::Item(wood.get(), 3), 1, canvas.Get<engine::ui::UiRect>());
    // The tooltip is looked up only after some frames, which give it time to open.
    world.Frames(3);
    shown = ToolTipLike::GetCurrent<PlaneItemTooltip>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Shown(shown->rewardsList), (std::vector<ItemStack>{ItemStack::Money(21), ItemStack::Experience(6)}));
    EXPECT_TRUE(shown->showButton->ActiveSelf()) << "one held of three";

    // The tooltip is already open; raising the stock to 3 lets the tap go through to the load
    // request.
    profile.inventory.items.Set(wood, 3);
    shown->OnSendButtonClick();
    const auto loads = Sent<modules::Plane::CompleteOrder>();
    ASSERT_EQ(loads.size(), 1u);
    // The slot id is the 1 given to Show, not a position worked out from the item, since all three
    // slots ask for the same wood.
    EXPECT_EQ(loads[0]->slotId, 1);
    EXPECT_EQ(loads[0]->item, wood->itemId);
    EXPECT_TRUE(world.controller->locked());
    Refuse("refused");
    EXPECT_FALSE(world.controller->locked());
    EXPECT_TRUE(shown->opened()) << "a refused load keeps the tooltip open";
    GUIProvider::LoadedUIElements().erase(typeid(PlaneItemTooltip));
}

TEST_F(PlaneScreenTest, MoreSlotsThanViewsBindTheLastViewAgain) {
    // The fourth slot has four stacks and the others one, so the item count tells which slot a
    // view was bound to last. View 2 is bound to slot 2 and then to slot 3, and ends with 4 items.
    Loading({{1}, {1}, {1}, {0, 0, 0, 0}});
    Open();
    EXPECT_EQ(screen->slots[2]->items.itemsCount(), 4) << "the fourth slot is drawn in the last view";
    EXPECT_EQ(screen->slots[1]->items.itemsCount(), 1);
}

}  // namespace
}  // namespace tamrows::client::testing
