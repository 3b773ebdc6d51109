/*
 * Opens item, award, decor, quest and reward tooltips over a staged canvas and checks their
 * contents, their buttons and the purchase they start. The fixture registers template tooltips,
 * sets stock through the profile and holds back server answers, so that a test decides when a
 * purchase succeeds or fails. A usual run sets the stock, opens a tooltip on the target, reads it
 * back as the current one, then taps it by its path on the canvas. Economy balance, resource
 * system, screens and the tutorial hook are global, so they must be put back after use.
 */
#include "client/widgets/tooltips/item_stack_tooltip.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/text/ltime_left.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/list_tooltips.h"
#include "client/widgets/tooltips/tests/support/tooltip_stage.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/fame_widget.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/tests/support/widget_world.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using engine::core::SceneObject;
using engine::ui::UiRect;

// A stage over a profile with an Inventory (100 cash), the reservations, one Money costing one
// cash, and templates of the item stack and the award tooltip over the canvas; "Target" is tapped.
class ItemStackTooltipTest : public ::testing::Test {
protected:
    ItemStackTooltipTest() {
        IEconomyBalance::SetCurrent(balance);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        // With no confirmation asked for, a tap on the buy button leads straight to the request.
        UserGlobal::Screens().cashSpendConfirmEnabled = [] { return false; };
        // Requests are not carried out on the spot: they are recorded in sent and wait in pending
        // until the test fails or answers them. The lock and the purchasing state could not be
        // observed otherwise.
        stage.world.sender->runLocally = false;
        SetCount(configs::CurrencyType::Cash, 100);

        // The object names matter, since taps find their goal by path, as in Canvas/Stack
        // tip/Panel/Buy.
        SceneObject& tip = stage.Stretched("Stack tip", stage.canvas);
        SceneObject& panel = stage.Rect("Panel", {0, 0}, {300, 200}, &tip);
        auto& templ = stage.AddRead<ItemStackTooltip>(tip);
        templ.tooltip = panel.Get<UiRect>();
        templ.nameText = &Label("Name", panel);
        templ.description = &Label("Description", panel);
        templ.showText = &Label("Hint", panel);
        // The two buttons sit 200 apart and are 60 wide, so a tap on one cannot land on the other.
        SceneObject& show = stage.Rect("Show", {-100, -60}, {60, 30}, &panel);
        show.Add<engine::ui::Button>();
        templ.show = &show;
        templ.showButtonText = &Label("Caption", show);
        SceneObject& buy = stage.Rect("Buy", {100, -60}, {60, 30}, &panel);
        auto& price = buy.Add<CashButton>();
        price.amount = &Label("Price", buy);
        templ.buy = &price;
        stage.UseTemplate(templ);

        SceneObject& awardTip = stage.Stretched("Award tip", stage.canvas);
        SceneObject& awardPanel = stage.Rect("Panel", {0, 0}, {300, 200}, &awardTip);
        auto& award = stage.AddRead<AwardToolTip>(awardTip);
        award.tooltip = awardPanel.Get<UiRect>();
        award.message = &Label("Message", awardPanel);
        award.awardsList.view = &stage.Rect("Element", {0, 0}, {40, 40}, &awardPanel, false).Add<ItemStackView>();
        stage.UseTemplate(award);

        target = stage.Rect("Target", {0, -300}, {100, 100}).Get<UiRect>();
    }
    // Undoes the global set-up while the members are still alive, since a destructor's body runs
    // before its members are destroyed.
    ~ItemStackTooltipTest() override {
        ResourceFakeSystem::Instance()->Dispose();
        UserGlobal::Screens() = ShortageScreens();
        IEconomyBalance::SetCurrent(nullptr);
    }

    LText& Label(const char* name, SceneObject& parent) {
        return stage.Rect(name, {0, 0}, {50, 20}, &parent, false).Add<LText>();
    }
    // Writes the count straight into the inventory, then notifies, so that anything already
    // listening sees the new stock. Call it before Open when the tooltip is to start from that
    // stock.
    void SetCount(configs::CurrencyType type, std::int32_t count) {
        profile.inventory.CurrencyOf(type).count = count;
        profile.inventory.NotifyChanges();
    }
    // Show itself hands nothing back here, so the tooltip is fetched as the current one of its
    // type. Callers check for null before using it.
    ItemStackTooltip* Open(ItemStack stack, ItemStackSemantics semantics) {
        ItemStackTooltip::Show(stack, target, semantics);
        return ToolTipLike::GetCurrent<ItemStackTooltip>();
    }
    // Reads the button object's own active flag, which says nothing about whether its parents are
    // active.
    static bool Shown(const engine::core::ObjectRef<CashButton>& button) { return button->Owner().ActiveSelf(); }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    TooltipStage stage;
    WidgetProfile profile;
    UiRect* target = nullptr;
};

// The missing amount is offered for its cash cost; enough in stock, or an award, shows no buy.
TEST_F(ItemStackTooltipTest, OffersTheMissingAmountForItsCashCost) {
    struct Case {
        const char* name;
        std::int32_t inStock;
        ItemStack stack;
        ItemStackSemantics semantics;
        // What the stock lacks: 5 needed with 2 in stock leaves 3, and at one cash apiece that
        // costs 3. Where nothing is missing it is ItemStack::None.
        ItemStack missing;
        std::int32_t cost;  // 0: no buy button
    };
    const Case cases[] = {
        {"5 needed, 2 in stock", 2, ItemStack::Money(5), ItemStackSemantics::Requirement, ItemStack::Money(3), 3},
        {"5 needed, 5 in stock", 5, ItemStack::Money(5), ItemStackSemantics::Requirement, ItemStack::None, 0},
        // As a view in Amount mode opens it: amount 0, award semantics, no buy and no hint.
        {"an award of amount 0", 2, ItemStack::Money(0), ItemStackSemantics::Award, ItemStack::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCount(configs::CurrencyType::Money, c.inStock);
        ItemStackTooltip* tip = Open(c.stack, c.semantics);
        ASSERT_NE(tip, nullptr);
        // The amount has to match as well as the kind: the tooltip keeps the full 5 in stack and
        // only the 3 in missingStack.
        EXPECT_TRUE(tip->stack.EqualWithAmount(c.stack));
        EXPECT_TRUE(tip->missingStack.EqualWithAmount(c.missing));
        EXPECT_EQ(Shown(tip->buy), c.cost > 0);
        if (c.cost > 0) {
            EXPECT_EQ(tip->buy->cash(), c.cost);
            EXPECT_EQ(tip->buy->amount->text()->Text(), std::to_string(c.cost));
        }
        EXPECT_FALSE(tip->show->ActiveSelf()) << "no hint for money";
        EXPECT_FALSE(tip->showText->Owner().ActiveSelf());
        ASSERT_NE(tip->nameText->text(), nullptr);
        // The tooltip is removed and a frame run, so that the next case opens its own and does not
        // read this one back.
        engine::core::Destroy(&tip->Owner());
        stage.Frames();
    }
}

// A tap on a view in Amount mode opens the stack with amount 0 as an award: no buy, no hint.
TEST_F(ItemStackTooltipTest, AnAmountViewsTooltipIsAnAwardOfAmountZero) {
    // A hint is on offer for every stack here. Without it, the checks for a hidden hint would pass
    // even if the tooltip did ask for one.
    QuestTutorials::getTutorial = [](const ItemStack&) {
        struct Hint final : TutorialHint {
            HintRun Run(GameScene*) override { return HintRun::Nothing(); }
        };
        return std::make_shared<Hint>();
    };
    // 2 in stock against the view's 5 would be a shortage of 3 under requirement semantics, so a
    // missing buy button shows that the award path was taken.
    SetCount(configs::CurrencyType::Money, 2);
    SceneObject& object = stage.Rect("View", {300, -300}, {100, 100});
    // The object stays inactive until the mode is set, so the view wakes up already in Amount
    // mode.
    object.SetActive(false);
    auto& view = object.Add<ItemStackViewWithTooltip>();
    view.mode = ItemStackView::ViewMode::Amount;
    object.SetActive(true);
    view.SetData(ItemStack::Money(5));
    stage.Tap("Canvas/View");
    // Cleared before the first assertion: a failing ASSERT leaves the test at once, and the static
    // hook would then reach the tests that follow.
    QuestTutorials::getTutorial = nullptr;
    ItemStackTooltip* tip = ToolTipLike::GetCurrent<ItemStackTooltip>();
    ASSERT_NE(tip, nullptr);
    // The view holds 5, yet the tooltip receives 0: the amount is dropped on the way.
    EXPECT_TRUE(tip->stack.EqualWithAmount(ItemStack::Money(0)));
    EXPECT_EQ(tip->target(), object.Get<UiRect>());
    EXPECT_FALSE(Shown(tip->buy));
    EXPECT_FALSE(tip->show->ActiveSelf());
    EXPECT_FALSE(tip->showText->Owner().ActiveSelf());
    EXPECT_EQ(tip->tutorial, nullptr);
}

// A double tap sends one Inventory.Buy; a refused buy releases the lock and leaves the tooltip
// as it was; a later tap buys and closes it.
TEST_F(ItemStackTooltipTest, ADoubleTapBuysOnceAndARefusedBuyLeavesTheTooltipAsItWas) {
    SetCount(configs::CurrencyType::Money, 2);
    ItemStackTooltip* tip = Open(ItemStack::Money(5), ItemStackSemantics::Requirement);
    ASSERT_NE(tip, nullptr);
    // Follows the tooltip's life: it turns false once the tooltip is destroyed, which is how the
    // end of the test sees that it has closed.
    const engine::core::ObjectRef<ItemStackTooltip> alive(tip);
    engine::host::testing::InputScript script(stage.world.host());
    // Two taps three frames apart, then a direct call to Purchase that goes past the button. All
    // three fall while the first request is unanswered, so only that one may be sent.
    script.TapOn("Canvas/Stack tip/Panel/Buy").Then(3).TapOn("Canvas/Stack tip/Panel/Buy").Then(3);
    script.Run();
    (void)tip->Purchase();
    ASSERT_EQ(stage.world.sender->sent.size(), 1u) << "one Inventory.Buy for a double tap and a third call";
    const auto* buy = dynamic_cast<const Inventory::Buy*>(stage.world.sender->sent[0].get());
    ASSERT_NE(buy, nullptr);
    ASSERT_EQ(buy->stacks.size(), 1u);
    // The request carries the missing 3, not the 5 that the tooltip was opened with.
    EXPECT_TRUE(buy->stacks[0].EqualWithAmount(ItemStack::Money(3)));
    // Both hold from the sending until the answer: the tooltip's own flag turns away repeated
    // purchases, and the controller is locked meanwhile.
    EXPECT_TRUE(tip->purchasing());
    EXPECT_TRUE(stage.controller->locked());

    // Taken off the queue by hand, because AnswerRequests further down is to answer the second
    // request alone. The copy keeps the request usable after the pop.
    auto refused = stage.world.sender->pending.front();
    stage.world.sender->pending.pop_front();
    refused->Failure(std::make_exception_ptr(std::runtime_error("Buy refused")));
    stage.Frames();
    EXPECT_FALSE(stage.controller->locked());
    ASSERT_TRUE(alive);
    EXPECT_FALSE(tip->purchasing());
    // After a refusal the tooltip must be fit for another try: not closing, button still shown,
    // the same 3 missing and the selection still on it.
    EXPECT_FALSE(tip->closing);
    EXPECT_TRUE(Shown(tip->buy));
    EXPECT_TRUE(tip->missingStack.EqualWithAmount(ItemStack::Money(3)));
    EXPECT_EQ(stage.Selected(), &tip->Owner());
    EXPECT_TRUE(stage.world.Logged("Buy refused"));

    // This tap proves that the refusal cleared the purchasing flag. The sent list keeps the
    // refused request too, so the second one makes the size 2.
    stage.Tap("Canvas/Stack tip/Panel/Buy");
    ASSERT_EQ(stage.world.sender->sent.size(), 2u);
    stage.world.AnswerRequests();
    stage.Frames(2);
    EXPECT_FALSE(stage.controller->locked());
    EXPECT_FALSE(alive);
}

// A hint shows its line and button; the button closes the tooltip, then runs the hint.
TEST_F(ItemStackTooltipTest, TheHintButtonClosesAndRunsTheHint) {
    class CountingHint final : public TutorialHint {
    public:
        int runs = 0;
        HintRun Run(GameScene*) override {
            ++runs;
            return HintRun::Untracked();
        }
    };
    // The lambda below holds the same hint by shared pointer, so runs counts on the object that
    // the tooltip was given.
    auto hint = std::make_shared<CountingHint>();
    hint->message = korv::localization::LString::FromText("Grow it");
    hint->buttonText = korv::localization::LString::FromText("Show");
    QuestTutorials::getTutorial = [hint](const ItemStack&) { return hint; };
    ItemStackTooltip* tip = Open(ItemStack::Money(5), ItemStackSemantics::Requirement);
    // The hook is needed only while the tooltip opens. The later tap still runs the hint, so the
    // tooltip has kept it.
    QuestTutorials::getTutorial = nullptr;
    ASSERT_NE(tip, nullptr);
    const engine::core::ObjectRef<ItemStackTooltip> alive(tip);
    EXPECT_TRUE(tip->show->ActiveSelf());
    EXPECT_EQ(tip->showText->text()->Text(), "Grow it");
    EXPECT_EQ(tip->showButtonText->text()->Text(), "Show");
    stage.Tap("Canvas/Stack tip/Panel/Show");
    stage.Frames();
    // Exactly one run, and the tooltip is gone as well: the tap must do both.
    EXPECT_EQ(hint->runs, 1);
    EXPECT_FALSE(alive);
}

// A drop table with a message opens an award tooltip with the message alone; the fame widget's
// reward click shows the next level's rewards below its rewards object.
TEST_F(ItemStackTooltipTest, DropTablesAndFameRewardsOpenTheAwardTooltip) {
    auto table = configs::testing::MakeItem<configs::FixedChest>(0x901, "table");
    // The table does have a reward, so the empty list checked below comes from the message taking
    // its place, not from an empty table.
    table->rewards = {ItemStack::Money(7)};
    auto rules = configs::testing::MakeItem<configs::RelationsData>(0x902, "relations");
    // Two levels, with only index 1 filled: the widget on a fresh Relations is expected to list
    // this entry as the next level.
    rules->fameLevels.resize(2);
    rules->fameLevels[1].fame = 20;
    rules->fameLevels[1].reachRewards = {ItemStack::Money(4), ItemStack::Cash(1)};
    configs::testing::LoadedConfigs loaded({table, rules});

    const auto message = korv::localization::LString::FromText("Surprise");
    ItemStackTooltip::Show(ItemStack::Chest(table.get(), 1), target, ItemStackSemantics::Award, nullptr,
                           TooltipPosition::Bottom, message);
    AwardToolTip* award = ToolTipLike::GetCurrent<AwardToolTip>();
    ASSERT_NE(award, nullptr);
    // Bottom was passed to Show, yet the award tooltip opens at the top: this route does not hand
    // the caller's position on.
    EXPECT_EQ(award->position, TooltipPosition::Top);
    EXPECT_EQ(award->message->text(), message);
    EXPECT_EQ(award->awardsList.itemsCount(), 0);
    engine::core::Destroy(&award->Owner());
    stage.Frames();

    modules::Relations relations;
    profile.Add(relations);
    SceneObject& rewards = stage.Rect("Rewards", {300, 300}, {80, 80});
    SceneObject& widgetObject = stage.Rect("Fame", {0, 300}, {80, 80}, nullptr, false);
    // Kept inactive until nextLevelRewards is set, because the widget should not wake up without
    // the object its tooltip is anchored to.
    widgetObject.SetActive(false);
    auto& widget = widgetObject.Add<FameWidget>();
    widget.nextLevelRewards = &rewards;
    widgetObject.SetActive(true);
    widget.FameLevelRewardClick();
    award = ToolTipLike::GetCurrent<AwardToolTip>();
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->target(), rewards.Get<UiRect>());
    EXPECT_EQ(award->position, TooltipPosition::Bottom);
    // No message comes with the fame rewards, so the label's whole object is switched off and the
    // list stands alone, the reverse of the drop table above.
    EXPECT_FALSE(award->message->Owner().ActiveSelf());
    ASSERT_EQ(award->awardsList.itemsCount(), 2);
    EXPECT_TRUE(award->awardsList.GetElement(0)->stack().EqualWithAmount(ItemStack::Money(4)));
}

// A decor reward opens the charged decor tooltip: its first charge reward, its icon when asked,
// and the general description without charges.
TEST_F(ItemStackTooltipTest, ADecorRewardOpensTheChargedDecorTooltip) {
    SceneObject& tip = stage.Stretched("Decor tip", stage.canvas);
    SceneObject& panel = stage.Rect("Panel", {0, 0}, {300, 200}, &tip);
    auto& templ = stage.AddRead<ChargedDecorTooltip>(tip);
    templ.tooltip = panel.Get<UiRect>();
    templ.icon = &stage.Rect("Icon", {0, 80}, {40, 40}, &panel, false).Add<engine::ui::SpriteImage>();
    SceneObject& holder = stage.Rect("Rewards", {0, 0}, {200, 50}, &panel, false);
    templ.awardList.view = &stage.Rect("Element", {0, 0}, {40, 40}, &holder, false).Add<ItemStackView>();
    templ.timeText = &Label("Time", panel);
    stage.UseTemplate(templ);

    auto decor = configs::testing::MakeItem<configs::PlayerDecorData>(0x903, "decor");
    // Two rewards per charge, while the tooltip is expected to list one, the Money(2) at the
    // front.
    decor->chargeRewards = {ItemStack::Money(2), ItemStack::Cash(1)};
    decor->chargeCooldown = korv::Duration::Seconds(60);
    configs::testing::LoadedConfigs loaded({decor});
    struct Case {
        std::int32_t charges;
        bool showIcon;
        const char* key;
    };
    // The keys are the source texts, compared before any translation. In the second, [0] is the
    // time between rewards, [1] the number of charges and [2] a text.
    const Case cases[] = {{0, false, "Чудесный декор для твоей фермы"}, {3, true, "[2] приносит награду каждые [0] всего [1] раз"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charges);
        // Changed on the one loaded decor object between cases, so the tooltip has to read the
        // charges each time it opens.
        decor->charges = c.charges;
        // Two entrances lead to the same decor tooltip: the item route shows the icon, while the
        // award route with false as its last argument hides it.
        if (c.showIcon) {
            ItemStackTooltip::Show(ItemStack::Special(decor.get(), 1), target, ItemStackSemantics::Award);
        } else {
            AwardToolTip::Show({ItemStack::Special(decor.get(), 1)}, nullptr, target, TooltipPosition::Top, nullptr, false);
        }
        auto* shown = ToolTipLike::GetCurrent<ChargedDecorTooltip>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->icon->Owner().ActiveSelf(), c.showIcon);
        EXPECT_TRUE(shown->awardList.container()->ActiveSelf());
        ASSERT_EQ(shown->awardList.itemsCount(), 1);
        EXPECT_TRUE(shown->awardList.GetElement(0)->stack().EqualWithAmount(ItemStack::Money(2)));
        ASSERT_NE(shown->timeText->text()->keySource(), nullptr);
        EXPECT_EQ(shown->timeText->text()->keySource()->debugValue(), c.key);
        if (c.charges > 0) {
            using Args = std::tuple<korv::localization::LStringPtr, int, korv::localization::LStringPtr>;
            // The cast succeeds only if the argument types match the tuple exactly, in order;
            // another number type or order would give null here.
            const auto* time = dynamic_cast<const korv::localization::LParamString<Args>*>(shown->timeText->text().get());
            ASSERT_NE(time, nullptr);
            // The duration arrives as a text of its own, so it is compared with the formatted form
            // of the same 60 seconds.
            EXPECT_EQ(std::get<0>(time->data())->Text(), LDuration(korv::Duration::Seconds(60)).Text());
            EXPECT_EQ(std::get<1>(time->data()), 3);
        }
        engine::core::Destroy(&shown->Owner());
        stage.Frames();
    }
}

// The quest-resources tooltip lists its stacks at the template's position and answers true from
// its move-to button; the reward tooltip's dictionary form gives each stack its amount.
TEST_F(ItemStackTooltipTest, QuestResourcesAndRewardTooltipsListTheirStacks) {
    SceneObject& tip = stage.Stretched("Quest tip", stage.canvas);
    SceneObject& panel = stage.Rect("Panel", {0, 0}, {300, 200}, &tip);
    auto& templ = stage.AddRead<QuestResourcesTooltip>(tip);
    templ.tooltip = panel.Get<UiRect>();
    // Show below is given no position, so Left can only have come from the template.
    templ.position = TooltipPosition::Left;
    templ.title = &Label("Title", panel);
    templ.message = &Label("Message", panel);
    templ.resourcesList.view = &stage.Rect("Element", {0, 0}, {40, 40}, &panel, false).Add<ItemStackView>();
    stage.UseTemplate(templ);
    QuestResourcesTooltip* quest = QuestResourcesTooltip::Show(korv::localization::LString::FromText("Needs"),
                                                               korv::localization::LString::FromText("Bring these"),
                                                               {ItemStack::Money(3), ItemStack::Cash(2)}, target)
                                       .result.Get();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->position, TooltipPosition::Left);
    EXPECT_EQ(quest->title->text()->Text(), "Needs");
    ASSERT_EQ(quest->resourcesList.itemsCount(), 2);
    EXPECT_TRUE(quest->resourcesList.GetElement(1)->stack().EqualWithAmount(ItemStack::Cash(2)));
    // The task is taken before the click, since the click closes the tooltip. The answer is then
    // read from the task, without touching a tooltip that may be gone.
    auto answer = quest->ToTask();
    quest->MoveToButtonClick();
    stage.Frames();
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.GetResult());

    SceneObject& object = stage.Rect("Rewards tip", {0, 0}, {300, 100});
    // This one needs no template: it lives on a scene object, and Show is called on that very
    // instance, activating and selecting it.
    auto& rewards = object.Add<RewardTooltip>();
    rewards.rewardsList.view = &stage.Rect("Element", {0, 0}, {40, 40}, &object, false).Add<ItemStackView>();
    // The number in the pair sets the amount in place of the stack's own: Money(1) with 40 is
    // listed as 40, not 41.
    rewards.Show(std::vector<std::pair<ItemStack, std::int32_t>>{{ItemStack::Money(1), 40}});
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(stage.Selected(), &object);
    ASSERT_EQ(rewards.rewardsList.itemsCount(), 1);
    EXPECT_TRUE(rewards.rewardsList.GetElement(0)->stack().EqualWithAmount(ItemStack::Money(40)));
}

}  // namespace
}  // namespace tamrows::client::testing
