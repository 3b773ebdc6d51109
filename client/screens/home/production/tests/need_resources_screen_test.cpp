/*
 * Checks the three views that ask a player for resources: the plain screen, the build screen with
 * its delivery rows, and the tooltip that hangs on a world object. They all take the same shared
 * data object, which carries the list in and the confirmation back out through its purchased flag.
 * The fixture builds the widgets by hand, and a test then sets the inventory, shows a view, runs
 * frames and clicks. The build tests add a node that records deliveries and drive purchases by
 * answering the requests the world has captured. The tooltip template and the world object
 * services are static state, so the fixture clears them when it ends.
 */
#include "client/screens/home/production/need_resources_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/tests/support/fake_need_resources.h"
#include "client/screens/home/production/tests/support/production_world.h"
#include "client/world/world_controller.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/economy/inventory.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// A label without a text and a text without a value both come back as an empty string, so a test
// can compare without checking for null first.
std::string TextOf(const engine::core::ObjectRef<LText>& label) {
    return label->text() ? label->text()->Text().value_or("") : std::string();
}

// The plain screen, the build screen and the tooltip template built as their scene files hold
// them, over a plank (2 cash a unit) and a nail, and one world object.
class NeedResourcesTest : public ::testing::Test {
protected:
    NeedResourcesTest() {
        // The two prices differ, so a total shows which item was counted: 3 missing planks cost 6,
        // 3 nails would cost 3.
        plank->cashCost = 2;
        nail->cashCost = 1;
        w.world.configs->Reload({w.world.home, w.world.lagoon, plank, nail});
        screen = &w.Screen<NeedResourcesScreen>("NeedResourcesScreen", [this](NeedResourcesScreen& s, engine::core::SceneObject& o) {
            s.fade = &w.Fade(o);
            engine::core::SceneObject& list = w.Part(o, "Resources");
            s.resourceList.view = &AddRead<ItemStackViewWithTooltip>(w.Part(list, "Resource"));
            s.buildButton = &w.Part(o, "Build");
            s.buildButton->Add<engine::ui::Button>();
            s.header = &w.Label(o, "Header");
            s.stepText = &w.Label(o, "Step");
            s.buildText = &w.Label(o, "BuildText");
            s.durationWidget = &w.Part(o, "Duration");
            s.durationText = &w.Label(*s.durationWidget, "Time");
        });
        build = &w.Screen<NeedResourcesBuildScreen>("NeedResourcesBuildScreen", [this](NeedResourcesBuildScreen& s,
                                                                                     engine::core::SceneObject& o) {
            engine::core::SceneObject& list = w.Part(o, "Resources");
            engine::core::SceneObject& row = w.Part(list, "Row");
            engine::core::SceneObject& target = w.Part(row, "Target");
            engine::core::SceneObject& check = w.Part(row, "Check");
            engine::core::SceneObject& allocate = w.Part(row, "Allocate");
            allocate.Add<engine::ui::Button>();
            engine::core::SceneObject& purchase = w.Part(row, "Purchase");
            auto& purchaseButton = purchase.Add<CashButton>();
            purchaseButton.amount = &w.Label(purchase, "Price");
            auto& bg = row.Add<engine::ui::SpriteImage>();
            auto& outline = row.Add<engine::ui::OutlineEffect>();
            NeedResourcesBuildResource& r = AddRead<NeedResourcesBuildResource>(row);
            r.target = &target.Add<ItemStackViewHelp>();
            r.caption = &w.Label(row, "Caption");
            r.check = &check;
            r.allocate = &allocate;
            r.purchase = &purchaseButton;
            r.bg = &bg;
            r.outline = &outline;
            // The fixture sets this one colour itself, and the delivery test compares a delivered
            // row's background with it. The outline colours keep the view's own defaults.
            r.colorAllocated = {0, 1, 0, 1};
            s.resourceList.view = &r;
            s.header = &w.Label(o, "Header");
            s.stepText = &w.Label(o, "Step");
            s.durationWidget = &w.Part(o, "Duration");
            s.durationText = &w.Label(*s.durationWidget, "Time");
            s.buildText = &w.Label(o, "BuildText");
            engine::core::SceneObject& buyAll = w.Part(o, "BuyAll");
            auto& buyAllButton = buyAll.Add<CashButton>();
            buyAllButton.amount = &w.Label(buyAll, "Price");
            s.buyAllButton = &buyAllButton;
            s.buildButton = &w.Part(o, "Build");
            s.buildButton->Add<engine::ui::Button>();
            s.finalRewardGroup = &w.Part(o, "Final");
            engine::core::SceneObject& rewards = w.Part(*s.finalRewardGroup, "Rewards");
            s.finalRewards.view = &AddRead<ItemStackView>(w.Part(rewards, "Reward"));
        });
        engine::core::SceneObject& templ = w.world.table().Create("NeedResourcesTooltip");
        // The template stays inactive, and TooltipOn looks at active children only.
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>();
        tooltipTemplate = &templ.Add<NeedResourcesTooltip>();
        engine::core::SceneObject& list = w.Part(templ, "Resources");
        tooltipTemplate->resourceList.view = &w.Part(list, "Resource").Add<ItemStackView>();
        tooltipTemplate->buildButton = &w.Part(templ, "Build");
        tooltipTemplate->buildButton->Add<engine::ui::Button>();
        tooltipTemplate->stepText = &w.Label(templ, "Step");
        tooltipTemplate->buildText = &w.Label(templ, "BuildText");
        tooltipTemplate->durationWidget = &w.Part(templ, "Duration");
        tooltipTemplate->durationText = &w.Label(*tooltipTemplate->durationWidget, "Time");
        // The registry is keyed by type and holds a plain pointer into this fixture's world, so
        // the entry mustn't outlive the fixture.
        GUIProvider::LoadedUIElements()[typeid(NeedResourcesTooltip)] = tooltipTemplate;
        entity = &w.Entity("Hut", 5);
        w.Attach(*entity);
    }
    // Both calls undo static state before the members go: the registry would otherwise keep a
    // pointer to a destroyed template, and installed services would carry over into the next test.
    ~NeedResourcesTest() override {
        GUIProvider::LoadedUIElements().erase(typeid(NeedResourcesTooltip));
        WorldObjectServices::Reset();
    }
    // The count is written before the change is announced, so whoever listens reads the new
    // number.
    void Hold(const std::shared_ptr<configs::ItemData>& item, std::int32_t count) {
        w.profile.inventory.items.Set(item, count);
        w.profile.inventory.NotifyChanges();
    }
    // Every call makes a new object, so two Shows can be told apart by pointer and each has its
    // own purchased flag. A null entity stands for a request that belongs to no world object.
    std::shared_ptr<NeedResourcesData> Data(std::vector<ItemStack> list, EntityController* on) {
        auto data = std::make_shared<NeedResourcesData>();
        data->list = std::move(list);
        data->buttonText = "Build";
        data->entity = on;
        return data;
    }
    // Gives null both when the object has no UI container yet and when the container holds no
    // active tooltip. More than one active tooltip fails the test, but the first is still returned
    // so that the caller can go on.
    NeedResourcesTooltip* TooltipOn(EntityController& on) {
        WorldUIRoot* container = on.ui().GetContainerIfExists();
        if (container == nullptr) return nullptr;
        std::vector<NeedResourcesTooltip*> found;
        for (engine::core::SceneObject* child : container->Owner().Children()) {
            if (auto* tooltip = child->Get<NeedResourcesTooltip>(); tooltip != nullptr && child->ActiveSelf()) found.push_back(tooltip);
        }
        EXPECT_LE(found.size(), 1u) << "one tooltip per object";
        return found.empty() ? nullptr : found[0];
    }
    WorldCameraController& camera() { return w.world.controller->cameraController; }

    // The world comes first so that it exists before the pointers below are filled from it. The
    // screens, the template and the entity are borrowed from it, while the items are shared.
    ProductionWorld w;
    std::shared_ptr<configs::ItemData> plank = configs::testing::MakeItem<configs::ItemData>(0x7201, "plank");
    std::shared_ptr<configs::ItemData> nail = configs::testing::MakeItem<configs::ItemData>(0x7202, "nail");
    NeedResourcesScreen* screen = nullptr;
    NeedResourcesBuildScreen* build = nullptr;
    NeedResourcesTooltip* tooltipTemplate = nullptr;
    EntityController* entity = nullptr;
};

// Without an object the screen names nothing and leaves the camera and the overlay alone; with
// one it glides to size 4. Either way a confirmation with everything held closes it with true.
TEST_F(NeedResourcesTest, TheScreenWorksWithOrWithoutAnObjectAndMovesTheCameraOnlyForOne) {
    Hold(plank, 5);
    // The round without an object goes first, so it meets a camera that no earlier round has
    // moved.
    for (const bool withEntity : {false, true}) {
        SCOPED_TRACE(withEntity ? "with an object" : "without an object");
        // The hole is cleared in each round, so the check below sees only what this Show has done.
        screen->fade->hole.reset();
        auto data = Data({ItemStack::Item(plank.get(), 2)}, withEntity ? entity : nullptr);
        const GUIPromise<NeedResourcesScreen> shown = NeedResourcesScreen::Show(data);
        w.Frames(2);
        ASSERT_TRUE(screen->visible());
        EXPECT_EQ(screen->fade->hole.has_value(), withEntity);
        EXPECT_EQ(camera().hasControlRoutine(), withEntity);
        if (!withEntity) {
            EXPECT_EQ(TextOf(screen->header), "");
        }
        EXPECT_TRUE(screen->buildButton->Get<engine::ui::Button>()->interactable);
        ASSERT_EQ(screen->resourceList.Elements().size(), 1u);
        if (withEntity) {
            // The glide takes time, so the camera is left to settle before its size is read.
            w.SettleCamera();
            EXPECT_NEAR(camera().size(), 4, 1e-4f);
        }
        // With 5 planks held and 2 asked for, the click needs no purchase: it marks the data, sets
        // the result and closes the screen by itself.
        screen->DoBuildClick();
        w.Pass();
        EXPECT_TRUE(data->purchased);
        EXPECT_TRUE(screen->result);
        EXPECT_EQ(screen->state(), UIScreen<>::State::None);
    }
}

// A stack that can neither be held nor bought disables the confirm button.
TEST_F(NeedResourcesTest, AnItemNotForSaleAndNotHeldDisablesTheConfirmButton) {
    // A price of zero means the item can't be bought. No nails are held either, so the one that is
    // asked for can't be covered in any way.
    nail->cashCost = 0;
    (void)NeedResourcesScreen::Show(Data({ItemStack::Item(nail.get(), 1)}, nullptr));
    w.Frames(2);
    EXPECT_FALSE(screen->buildButton->Get<engine::ui::Button>()->interactable);
    screen->Close();
    w.Pass();
}

// The screen shows the duration group for any non-zero duration, the tooltip only for a positive
// one.
TEST_F(NeedResourcesTest, TheDurationGroupFollowsTheDurationOnBothViews) {
    struct Case {
        std::int32_t seconds;
        bool onScreen;
        bool onTooltip;
    };
    // Only -30 seconds tells the two rules apart: zero hides the group on both views and 90 shows
    // it on both.
    for (const Case& c : {Case{0, false, false}, Case{-30, true, false}, Case{90, true, true}}) {
        SCOPED_TRACE(c.seconds);
        auto data = Data({ItemStack::Item(plank.get(), 1)}, entity);
        data->duration = korv::Duration(c.seconds);
        // The data is bound without opening the screen, since the group's state follows from
        // SetData alone.
        screen->SetData(data);
        EXPECT_EQ(screen->durationWidget->ActiveSelf(), c.onScreen);
        (void)NeedResourcesTooltip::Show(data);
        w.Frames(2);
        // All rounds use the same object, so from the second one on this also checks that no extra
        // tooltip has piled up.
        NeedResourcesTooltip* tooltip = TooltipOn(*entity);
        ASSERT_NE(tooltip, nullptr);
        EXPECT_EQ(tooltip->durationWidget->ActiveSelf(), c.onTooltip);
        EXPECT_EQ(tooltip->stepText->Owner().ActiveSelf(), false) << "no step text";
    }
}

// A second Show for the same object re-binds the one tooltip; confirming marks only the last data.
TEST_F(NeedResourcesTest, ShowingTheTooltipTwiceKeepsOneBoundToTheLastData) {
    Hold(plank, 5);
    // The two requests differ in amount and in identity, and the pointer comparison below shows
    // which one the tooltip holds.
    auto first = Data({ItemStack::Item(plank.get(), 1)}, entity);
    auto second = Data({ItemStack::Item(plank.get(), 2)}, entity);
    (void)NeedResourcesTooltip::Show(first);
    w.Frames(2);
    const GUIPromise<NeedResourcesTooltip> shown = NeedResourcesTooltip::Show(second);
    w.Frames(2);
    NeedResourcesTooltip* tooltip = TooltipOn(*entity);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->data, second);
    // Five planks cover the second request's two, so the click confirms at once, and only on the
    // data bound at that moment.
    tooltip->BuildClick();
    w.Frames(3);
    EXPECT_TRUE(second->purchased);
    EXPECT_FALSE(first->purchased);
}

// The world objects' resources-needed slot opens the tooltip and answers whether the player
// confirmed.
TEST_F(NeedResourcesTest, TheWorldObjectsSlotAnswersTheTooltipsConfirmation) {
    // Fills the service slot that is called below; the fixture's destructor resets it.
    InstallNeedResourcesServices();
    Hold(plank, 5);
    korv::Task<bool> answer = WorldObjectServices::Current().showNeedResources({ItemStack::Item(plank.get(), 1)}, "Clear", *entity);
    w.Frames(3);
    NeedResourcesTooltip* tooltip = TooltipOn(*entity);
    ASSERT_NE(tooltip, nullptr);
    // The task must still be pending here, because the answer is the player's choice and nobody
    // has clicked yet.
    EXPECT_FALSE(answer.IsCompleted());
    tooltip->BuildClick();
    // The click has to pass from the tooltip to the waiting slot before the task completes, so a
    // few frames are run.
    w.Frames(5);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.GetResult());
}

// Build screen ------------------------------------------------------------------------------------

class NeedResourcesBuildTest : public NeedResourcesTest {
protected:
    // The data is kept in the fixture so that a test can read its purchased flag after the screen
    // has closed. Every Open makes a new one but shares the same node, so deliveries and the
    // node's step carry over within a test.
    void Open(std::vector<ItemStack> list) {
        data = Data(std::move(list), entity);
        data->node = &node;
        (void)NeedResourcesBuildScreen::Show(data);
        w.Frames(2);
        ASSERT_TRUE(build->visible());
    }
    // Looks the row up afresh on each call, in the order of the requested list. An index past the
    // end throws instead of reading out of bounds.
    NeedResourcesBuildResource& Row(std::size_t i) { return *build->resourceList.Elements().at(i); }
    // A price that was never set reads as an empty string.
    static std::string Price(const CashButton& button) { return button.amount->text() ? button.amount->text()->Text().value_or("") : ""; }

    FakeNeedResources node;
    std::shared_ptr<NeedResourcesData> data;
};

// Short by 3 planks at 2 cash each: that row offers the purchase for 6 with the not-enough
// outline, the buy-all shows 6 and the build button hides; with everything held every row offers
// its delivery and the build button shows.
TEST_F(NeedResourcesBuildTest, RowsAndButtonsFollowWhatIsMissing) {
    struct Case {
        const char* name;
        std::int32_t planks;
        bool buyAll;
        std::string price;
        bool rowBuys;
    };
    // In the short case 5 - 2 = 3 planks are missing, at 2 each. The nails are fully held and add
    // nothing, so one price serves both the row and the buy-all button.
    for (const Case& c : {Case{"short by 3", 2, true, "6", true}, Case{"all held", 5, false, "", false}}) {
        SCOPED_TRACE(c.name);
        Hold(plank, c.planks);
        Hold(nail, 4);
        Open({ItemStack::Item(plank.get(), 5), ItemStack::Item(nail.get(), 4)});
        EXPECT_EQ(build->buyAllButton->Owner().ActiveSelf(), c.buyAll);
        if (c.buyAll) {
            EXPECT_EQ(Price(*build->buyAllButton), c.price);
        }
        // The two buttons exclude each other: building is offered only once nothing is left to
        // buy.
        EXPECT_EQ(build->buildButton->ActiveSelf(), !c.buyAll);
        NeedResourcesBuildResource& planks = Row(0);
        EXPECT_EQ(planks.purchase->Owner().ActiveSelf(), c.rowBuys);
        EXPECT_EQ(planks.allocate->ActiveSelf(), !c.rowBuys);
        if (c.rowBuys) {
            EXPECT_EQ(Price(*planks.purchase), c.price);
            // The row keeps the shortfall of 3, not the full 5 that it asks for.
            EXPECT_TRUE(planks.missing.EqualWithAmount(ItemStack::Item(plank.get(), 3)));
        }
        EXPECT_EQ(planks.outline->outlineColor, c.rowBuys ? planks.outlineNotEnoughColor : planks.outlineEnoughColor);
        EXPECT_TRUE(Row(1).allocate->ActiveSelf()) << "the nails are held";
        EXPECT_FALSE(Row(1).check->ActiveSelf());
        // The screen is closed between rounds, so the next Open starts from a closed one with its
        // own data.
        build->Close();
        w.Pass();
    }
}

// Delivering row i asks the node for index i once and refreshes: the row shows as delivered
// whatever the inventory holds; a move of the node to its next step closes the screen with false.
TEST_F(NeedResourcesBuildTest, DeliveringARowAsksTheNodeOnceAndTheNextStepClosesTheScreen) {
    Hold(plank, 5);
    Hold(nail, 4);
    Open({ItemStack::Item(plank.get(), 5), ItemStack::Item(nail.get(), 4)});
    // The second row is used because its index 1 can't be mistaken for a default of zero.
    Row(1).Allocate();
    w.Frames(2);
    EXPECT_EQ(node.delivered, (std::vector<std::int32_t>{1}));
    // The delivery has finished by now, and the screens must accept input again.
    EXPECT_FALSE(w.screens->locked());
    EXPECT_TRUE(build->IsAllocated(1));
    EXPECT_TRUE(Row(1).check->ActiveSelf());
    EXPECT_FALSE(Row(1).allocate->ActiveSelf());
    EXPECT_EQ(Row(1).bg->color, Row(1).colorAllocated);
    // A delivered row needs no count any more and shows the bare icon, while the row still open
    // keeps its required amount.
    EXPECT_EQ(Row(1).target->mode, ItemStackView::ViewMode::Icon);
    EXPECT_EQ(Row(0).target->mode, ItemStackView::ViewMode::Required);
    // Moving the node changes nothing on screen by itself. The next Refresh finds that the step is
    // no longer the one it opened for and closes without a confirmation.
    node.step = 1;
    build->Refresh();
    w.Pass();
    EXPECT_EQ(build->state(), UIScreen<>::State::None);
    EXPECT_FALSE(build->result);
}

// A double tap on buy-all sends one purchase; its success builds. A failed row purchase releases
// the lock and delivers nothing.
TEST_F(NeedResourcesBuildTest, BuyAllSendsOnePurchaseAndAFailedBuyDeliversNothing) {
    Hold(plank, 2);
    Open({ItemStack::Item(plank.get(), 5)});
    Row(0).PurchaseClick();
    w.Frames(2);
    ASSERT_EQ(w.Sent<Inventory::Buy>().size(), 1u);
    // The lock holds for as long as the purchase is unanswered.
    EXPECT_TRUE(w.screens->locked());
    // Passing true makes the answer a failure; the call without an argument further down is the
    // success.
    w.AnswerNext(true);
    w.Frames(2);
    EXPECT_FALSE(w.screens->locked());
    EXPECT_TRUE(node.delivered.empty());
    // A failed purchase leaves the screen open, so the player can try again, as the next part
    // does.
    EXPECT_TRUE(build->visible());

    build->BuyAllClick();
    // The second click comes before any frame has run, while the first purchase is still under
    // way.
    build->BuyAllClick();
    w.Frames(2);
    const std::vector<Inventory::Buy*> sent = w.Sent<Inventory::Buy>();
    // The record keeps earlier requests: the failed row purchase is entry 0 and the buy-all is
    // entry 1, so a second buy-all would make three.
    ASSERT_EQ(sent.size(), 2u) << "the double tap sent one";
    ASSERT_EQ(sent[1]->stacks.size(), 1u);
    // Only the missing 5 - 2 = 3 planks are bought, not the full requirement.
    EXPECT_TRUE(sent[1]->stacks[0].EqualWithAmount(ItemStack::Item(plank.get(), 3)));
    w.AnswerNext();
    w.Pass();
    EXPECT_FALSE(w.screens->locked());
    // No build click was made: the successful purchase confirms the request and closes the screen
    // with true.
    EXPECT_TRUE(data->purchased);
    EXPECT_TRUE(build->result);
    EXPECT_EQ(build->state(), UIScreen<>::State::None);
}

// The node's last step rewards show in the final group; without any the group hides.
TEST_F(NeedResourcesBuildTest, TheFinalRewardGroupShowsTheLastStepsRewards) {
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded);
        std::vector<configs::ENodeResourceStep> steps(2);
        if (rewarded) steps[1].rewards = {ItemStack::Money(50)};
        // The first step has a reward in both rounds. The group must show 50 and not 5 when the
        // last step has one, and must hide when only the first does.
        steps[0].rewards = {ItemStack::Money(5)};
        // The steps are set before Open, so the screen finds them when it is shown.
        node.config->SetSteps(steps);
        Hold(plank, 5);
        Open({ItemStack::Item(plank.get(), 1)});
        EXPECT_EQ(build->finalRewardGroup->ActiveSelf(), rewarded);
        if (rewarded) {
            ASSERT_EQ(build->finalRewards.Elements().size(), 1u);
            EXPECT_TRUE(build->finalRewards.Elements()[0]->stack().EqualWithAmount(ItemStack::Money(50)));
        }
        build->Close();
        w.Pass();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
