/*
 * Drives the mountain of gifts through its node behaviour, the pile on the scene and the screen
 * that sells its steps. The record's p is one walk up and back: it counts the steps bought, then
 * the steps collected from the top down, and after the last one the pile is gone. Tests put a
 * record in with SetRecord, tap or click, check what waits unanswered, then play or answer it. An
 * answer moves the module's record, and tests that follow the screen further hand it to the
 * behaviour again. Static screen and request state is reset for each world.
 */
#include "client/features/expeditions/map_objects/mountain_of_gifts_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_pile_of_gifts_behaviour.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_screen.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/user_global.h"
#include "client/kernel/utils.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/world_views.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "engine/physics/shapes.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::ENodeMountainOfGifts;
using configs::ItemStack;

const korv::Guid kStageGuid = korv::Guid::Parse("00000000-0000-0000-0000-000000000f41");
const korv::Guid kCompletedGuid = korv::Guid::Parse("00000000-0000-0000-0000-000000000f42");

// Step i of three: views "view i", a price of 2(i + 1) coins, an instant reward of 5(i + 1) cash
// and a full reward of 100(i + 1) cash.
ENodeMountainOfGifts::Step Step(std::int32_t i) {
    // The amounts differ from step to step and between the two rewards, so a changed balance tells
    // which step was charged or paid: step 0 costs 2 coins and pays 5 cash at once, while
    // collecting step 1 pays 200 cash.
    ENodeMountainOfGifts::Step step;
    step.stateView = "view " + std::to_string(i);
    step.price = std::vector<ItemStack>{ItemStack::Money(2 * (i + 1))};
    step.instantReward = ItemStack::Cash(5 * (i + 1));
    step.completeReward = {ItemStack::Cash(100 * (i + 1))};
    return step;
}

// The label's text as "<key source> <argument>" for a one-argument key, else its text.
std::string KeyTextOf(const engine::core::ObjectRef<LText>& label) {
    using Param = korv::localization::LParamString<int>;
    // A missing label gives an empty string. A label with no text gives "other", because a
    // dynamic_cast of a null pointer is null again.
    if (label.Get() == nullptr) return "";
    const auto* text = dynamic_cast<const Param*>(label->text().get());
    if (text == nullptr) return "other";
    return text->source().placeholder() + " " + std::to_string(text->data());
}

std::string TextOf(const engine::core::ObjectRef<LText>& label) {
    if (label.Get() == nullptr || label->text() == nullptr) return "";
    return label->text()->Text().value_or("");
}

// The expedition world with a three-step mountain of gifts on the lagoon object 3 ("Pile", a
// tappable object at the screen centre), the overhead stage marker and "completed" mark of the
// global content, and the mountain's screen with one step template; requests wait until played
// (PlayAll) or answered (AnswerNext).
class MountainWorld {
public:
    // Starts by resetting static state that an earlier test may have left. The marker templates
    // and the screen are built before the pile is attached and activated, so they are in place
    // when the pile first needs its overhead.
    MountainWorld() : node(configs::testing::MakeNode<ENodeMountainOfGifts>(1, "mountain")), pile(w.entities.Entity("Pile", SceneId{3})) {
        AutoScreens::ResetAll();
        Utils::ResetRequestedFlags();
        // No shortage check is under way (the mark counts from the first initialisation).
        UserGlobal::EnsureEnoughInProgress = -1;
        node->steps = {Step(0), Step(1), Step(2)};
        node->competeIcon = std::make_shared<Icon>();
        node->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 3);
        w.Run({node});
        BuildOverheads();
        BuildScreen();
        pile.radius = 1;
        pile.Owner().localPosition = w.AlongRay({960, 540}, 100);
        pile.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
        w.entities.Attach(pile);
        pile.Owner().SetActive(true);
        w.Frames(2);
    }
    ~MountainWorld() {
        AutoScreens::ResetAll();
        UserGlobal::EnsureEnoughInProgress = 0;
    }

    // A node behaviour over the loaded scene, so the pile carries its map object.
    std::shared_ptr<ExpeditionMountainOfGiftsBehaviour> Bind() {
        // SceneChanged has to come before Object() is used, as that is what gives the pile its map
        // object. Callers hold the returned pointer in a local to keep the behaviour alive.
        auto bound = std::make_shared<ExpeditionMountainOfGiftsBehaviour>(node);
        bound->SceneChanged(*w.entities.scene);
        return bound;
    }
    MountainOfGiftsExpeditionEntityBehaviour* Object() const { return pile.GetBehaviour<MountainOfGiftsExpeditionEntityBehaviour>(); }
    // Stores a record at p (none: no record) and hands it to the behaviour.
    void SetRecord(ExpeditionMountainOfGiftsBehaviour& behaviour, std::optional<std::int32_t> p) {
        // Without p nothing is stored and the behaviour is told of a null record, which it takes
        // as the start of the walk. With p the module's record is copied, so fields other than p
        // carry over, and the copy goes to both the module and the behaviour to keep them in step.
        // A played answer moves on from the module's record.
        std::shared_ptr<configs::ExpeditionNodeProgress> record;
        if (p.has_value()) {
            record = std::make_shared<configs::ExpeditionNodeProgress>(w.Record(*node));
            record->p = *p;
            w.running->progress.Set(node->fileId, record);
        }
        behaviour.UpdateProgress(record);
    }
    void SetMoney(std::int32_t count) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        w.profile.inventory.NotifyChanges();
    }
    std::int32_t Cash() { return w.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count; }
    // "stage <n>", "completed", "icons" or "none": what stands over the pile.
    std::string Overhead() const {
        engine::core::Component* content = pile.ui().content();
        if (content == nullptr) return "none";
        // The stage marker is known by its type, but the completed template has nothing but a
        // rectangle, so that mark is told by its object's name. Comparing rfind from 0 with 0 is a
        // prefix test, so whatever follows "Completed" in the name doesn't matter.
        if (auto* stage = dynamic_cast<WorldStageView*>(content)) return "stage " + TextOf(stage->stage);
        if (content->Owner().name.rfind("Completed", 0) == 0) return "completed";
        return NodeWorld::Overhead(pile);
    }
    // The node behaviour bound at record p with `money` coins in hand and the screen opened for
    // the pile (the screen is on top once this returns, or the test has failed).
    std::shared_ptr<ExpeditionMountainOfGiftsBehaviour> BindAndOpen(std::int32_t p, std::int32_t money) {
        auto bound = Bind();
        SetRecord(*bound, p);
        SetMoney(money);
        (void)MountainOfGiftsScreen::Show(*Object());
        w.Frames(5);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and can't be used
        // in a function that returns one.
        EXPECT_EQ(Open(), screen);
        return bound;
    }
    MountainOfGiftsScreen* Open() const { return w.entities.screens->GetTopScreen<MountainOfGiftsScreen>(); }
    bool ScreenLocked() const { return w.entities.screens->locked(); }
    std::size_t Completions() const { return w.Sent<modules::Expedition::CompleteNode>().size(); }
    // The p each record change in the module left, read back from the module.
    std::int32_t RecordP() { return w.Record(*node).p; }

    // Declared first because pile refers to an entity inside it: members are initialised in the
    // order of declaration and destroyed in reverse.
    ExpeditionWorld w;
    std::shared_ptr<ENodeMountainOfGifts> node;
    EntityController& pile;
    MountainOfGiftsScreen* screen = nullptr;

private:
    void BuildOverheads() {
        engine::core::ObjectTable& table = w.entities.world.table();
        engine::core::SceneObject& stage = table.Create("Stage template");
        // Templates stay inactive, so that what shows over the pile is a copy and not the template
        // itself.
        stage.SetActive(false);
        WorldStageView& view = AddRead<WorldStageView>(stage);
        view.stage = &table.Create("Number", &stage).Add<LText>();
        engine::core::SceneObject& completed = table.Create("Completed template");
        completed.SetActive(false);
        completed.Add<engine::ui::UiRect>();
        GlobalContent* content = GlobalContent::Loaded();
        content->iconStageUpgrade = ObjectTemplateReference(kStageGuid);
        content->completedView = ObjectTemplateReference(kCompletedGuid);
        w.AddTemplate(kStageGuid, stage);
        w.AddTemplate(kCompletedGuid, completed);
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = w.entities.world.table().Create(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    void BuildScreen() {
        // Builds the screen as a tree of named parts and wires its fields by hand. There is one
        // row only: the list uses it as the template for its elements, so a mountain of three
        // steps shows three. The price template sits under a parent of its own, where further
        // price views are added beside it.
        screen = &ReadScreen<MountainOfGiftsScreen>(w.entities.world.table(), "MountainOfGiftsScreen",
                                                    [this](MountainOfGiftsScreen& s, engine::core::SceneObject& o) {
            s.timer = &Part("Timer", o).Add<LText>();
            engine::core::SceneObject& steps = Part("Steps", o);
            engine::core::SceneObject& row = Part("Step", steps);
            auto& element = AddRead<MountainOfGiftsElementView>(row);
            engine::core::SceneObject& prices = Part("Prices", row);
            engine::core::SceneObject& price = Part("Price", prices);
            auto& priceView = AddRead<ItemStackView>(price);
            priceView.count = &Part("Count", price).Add<LText>();
            element.priceTemplate = &priceView;
            element.instantRewardAmount = &Part("Instant", row).Add<LText>();
            element.stageText = &Part("Stage", row).Add<LText>();
            element.doneState = &Part("Done", row);
            element.activeState = &Part("Active", row);
            element.lockState = &Part("Locked", row);
            element.gold = {&Part("Gold", row)};
            element.nonGold = {&Part("Plain", row)};
            engine::core::SceneObject& button = Part("Upgrade", row);
            button.Add<engine::ui::Button>();
            element.upgradeButton = &button;
            s.list.view = &element;
        });
    }
};

TEST(MountainOfGifts, TheWalksPositionChoosesTheStepTheViewTheOverheadAndWhetherThePileSpawns) {
    struct Case {
        std::optional<std::int32_t> p;
        std::int32_t step;
        bool collecting;
        std::optional<std::string> view;
        std::string overhead;
        bool spawns;
    };
    // With three steps, p 0 to 2 climb at step p and p 3 to 5 collect at step 5 - p, so p 4
    // collects step 1. While climbing, the view is that of the last step bought, p - 1, with view
    // 0 also shown at p 0, and the marker counts from one: p 2 gives view 1 and stage 3. At p 6
    // the step is -1, the walk is over, and there is no view and no spawn. No record behaves as p
    // 0.
    const std::vector<Case> cases = {
        {std::nullopt, 0, false, "view 0", "stage 1", true},
        {0, 0, false, "view 0", "stage 1", true},
        {1, 1, false, "view 0", "stage 2", true},
        {2, 2, false, "view 1", "stage 3", true},
        {3, 2, true, "view 2", "icons", true},
        {4, 1, true, "view 1", "icons", true},
        {5, 0, true, "view 0", "icons", true},
        {6, -1, true, std::nullopt, "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.has_value() ? "p " + std::to_string(*c.p) : "no record");
        MountainWorld m;
        const auto bound = m.Bind();
        m.SetRecord(*bound, c.p);
        MountainOfGiftsExpeditionEntityBehaviour* object = m.Object();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetCurrentStep(), std::make_pair(c.step, c.collecting));
        EXPECT_EQ(object->GetOverriddenViewState(), c.view);
        EXPECT_EQ(object->shouldSpawn(), c.spawns);
        EXPECT_EQ(object->objectState(), configs::AttractorObjectState::None);
        if (c.spawns) {
            EXPECT_EQ(m.Overhead(), c.overhead);
        }
    }
}

TEST(MountainOfGifts, WhileClimbingTheWholePriceInHandShowsTheCompletedMarkInsteadOfTheStage) {
    MountainWorld m;
    const auto bound = m.Bind();
    m.SetRecord(*bound, 1);
    // At p 1 the climbing step is 1, priced at 4 coins: 3 falls one short and keeps the stage
    // marker, while 4 is the exact price and already counts as enough.
    m.SetMoney(3);
    m.pile.UpdateState();
    EXPECT_EQ(m.Overhead(), "stage 2");
    m.SetMoney(4);
    m.pile.UpdateState();
    EXPECT_EQ(m.Overhead(), "completed");
}

TEST(MountainOfGifts, ATapOpensTheScreenWhileClimbingAndCollectsOneGiftAtATimeWhileCollecting) {
    MountainWorld m;
    const auto bound = m.Bind();
    m.SetRecord(*bound, 1);
    m.w.TapCentre();
    m.w.Frames(3);
    ASSERT_EQ(m.Open(), m.screen);
    EXPECT_EQ(m.Completions(), 0u) << "the screen buys, the tap does not";
    // The screen is closed first, so that the check below can tell whether the collecting tap
    // opened it again.
    m.screen->Close();
    m.w.Frames(3);

    // p 4 is the collecting pass at step 1. Both taps come before any answer, so the second must
    // be dropped; otherwise the step's reward would be asked for twice.
    m.SetRecord(*bound, 4);
    m.w.TapCentre();
    m.w.Frames(2);
    m.w.TapCentre();
    m.w.Frames(2);
    ASSERT_EQ(m.Completions(), 1u) << "the second tap comes while the first collection is unanswered";
    const auto* sent = m.w.Sent<modules::Expedition::CompleteNode>().front();
    EXPECT_EQ(sent->p, 0);
    EXPECT_NE(m.Open(), m.screen) << "collecting opens no screen";
    const std::int32_t before = m.Cash();
    m.w.PlayAll();
    EXPECT_EQ(m.Cash() - before, 200) << "step 1's full reward";
    EXPECT_EQ(m.RecordP(), 5);
}

TEST(MountainOfGifts, BuyingAStepSendsItUnderTheScreenLockAndRedrawsTheScreen) {
    MountainWorld m;
    const auto bound = m.BindAndOpen(0, 10);
    ASSERT_EQ(m.screen->list.Elements().size(), 3u);
    EXPECT_EQ(m.screen->activeStep, 0);
    m.screen->list.Elements()[0]->UpgradeClick();
    m.w.Frames(2);
    ASSERT_EQ(m.Completions(), 1u);
    EXPECT_TRUE(m.ScreenLocked()) << "locked while the purchase is under way";
    const std::int32_t cash = m.Cash();
    m.w.PlayAll();
    // PlayAll moves the record in the module; handing it to the behaviour is what lets the screen
    // refresh to step 1.
    m.SetRecord(*bound, m.RecordP());
    m.w.Frames(2);
    EXPECT_FALSE(m.ScreenLocked());
    EXPECT_EQ(m.RecordP(), 1);
    EXPECT_EQ(m.w.profile.inventory.money(), 8) << "step 0's price paid";
    EXPECT_EQ(m.Cash() - cash, 5) << "step 0's instant reward";
    EXPECT_EQ(m.screen->activeStep, 1);
    EXPECT_EQ(m.Open(), m.screen);
}

TEST(MountainOfGifts, AFailedOrRefusedPurchaseReleasesTheLockAndChangesNothing) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "failed");
        MountainWorld m;
        const auto bound = m.BindAndOpen(0, 10);
        // Declared outside the if, so the task is still held when the click comes. Collecting
        // first keeps the node busy, and the purchase then finds a request under way and is turned
        // down.
        korv::Task<void> occupying = korv::Task<void>::Completed();
        if (refused) occupying = bound->CollectReward(m.Object());
        const std::size_t before = m.Completions();
        m.screen->list.Elements()[0]->UpgradeClick();
        m.w.Frames(2);
        if (refused) {
            EXPECT_EQ(m.Completions(), before) << "only the request already under way";
        } else {
            ASSERT_EQ(m.Completions(), 1u);
            EXPECT_TRUE(m.ScreenLocked());
            // The argument true makes the answer a failure: the lock is released, but the price of
            // 2 is not taken and the view stays at step 0.
            m.w.AnswerNext(true);
            m.w.Frames(2);
        }
        EXPECT_FALSE(m.ScreenLocked());
        EXPECT_EQ(m.w.profile.inventory.money(), 10);
        EXPECT_EQ(m.Object()->GetOverriddenViewState(), std::optional<std::string>("view 0"));
        EXPECT_EQ(m.Open(), m.screen) << "the screen keeps showing what the module holds";
    }
}

TEST(MountainOfGifts, TheScreenClosesWhenItsRefreshFindsTheCollectingPass) {
    MountainWorld m;
    // p 2 is the last climbing step, priced at 6 of the 10 coins. Buying it makes p 3, where
    // nothing is left to sell, so the refresh closes the screen instead of drawing a step.
    const auto bound = m.BindAndOpen(2, 10);
    m.screen->list.Elements()[2]->UpgradeClick();
    m.w.Frames(2);
    m.w.PlayAll();
    m.SetRecord(*bound, m.RecordP());
    m.w.Frames(5);
    EXPECT_EQ(m.RecordP(), 3);
    EXPECT_NE(m.Open(), m.screen) << "the last step bought: the walk turns to collecting";
}

TEST(MountainOfGifts, TheTimerCountsDownToTheExpeditionsCloseAndTheScreenClosesThen) {
    {
        // In a scope of its own, so that its destructor has reset the shared static state before
        // the next world sets it again.
        MountainWorld m;
        const auto bound = m.BindAndOpen(0, 0);
        EXPECT_EQ(m.screen->timer->text(), nullptr) << "no active expedition: no time shown";
    }
    MountainWorld m;
    m.w.running->closeTimer = korv::Timestamp(m.w.clock.now + 600);
    m.w.Start({m.w.data});
    const auto bound = m.BindAndOpen(0, 0);
    ASSERT_NE(m.screen->timer->text(), nullptr);
    EXPECT_NE(dynamic_cast<LTimeLeft*>(m.screen->timer->text().get()), nullptr);
    // 599 stops just short of the close time, set 600 ahead, and 2 more go just past it, so the
    // pair checks both sides without relying on the exact moment.
    m.w.Advance(599);
    EXPECT_EQ(m.Open(), m.screen);
    m.w.Advance(2);
    EXPECT_NE(m.Open(), m.screen) << "closed at the expedition's close time";
}

TEST(MountainOfGifts, EachElementShowsItsStepAgainstTheClimbingStepAndOnlyTheLastIsGold) {
    MountainWorld m;
    // At p 1 step 0 is bought, step 1 is for sale and step 2 is still to come, which gives the
    // marks in order. No coins are needed to open the screen.
    const auto bound = m.BindAndOpen(1, 0);
    const std::vector<MountainOfGiftsElementView*> elements = m.screen->list.Elements();
    ASSERT_EQ(elements.size(), 3u);
    const std::vector<std::string> marks = {"done", "active", "locked"};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        const MountainOfGiftsElementView& e = *elements[i];
        // This picks the first state that is on and would hide a second one; the sum of the three
        // flags below catches that, as exactly one may be active.
        const std::string mark = e.doneState->ActiveSelf() ? "done" : e.activeState->ActiveSelf() ? "active" : "locked";
        EXPECT_EQ(mark, marks[i]);
        EXPECT_EQ(e.doneState->ActiveSelf() + e.activeState->ActiveSelf() + e.lockState->ActiveSelf(), 1);
        EXPECT_EQ(e.gold[0]->ActiveSelf(), i == 2);
        EXPECT_EQ(e.nonGold[0]->ActiveSelf(), i != 2);
        // The key is compared together with its argument: for i = 1 the reward label gives "Сразу
        // +[count] 10" and the stage label "Этап [0] 2".
        EXPECT_EQ(KeyTextOf(e.instantRewardAmount), "Сразу +[count] " + std::to_string(5 * (i + 1)));
        EXPECT_EQ(KeyTextOf(e.stageText), "Этап [0] " + std::to_string(i + 1));
        ASSERT_EQ(e.priceElements.size(), 1u);
        EXPECT_EQ(e.priceElements[0]->stack(), ItemStack::Money(2 * static_cast<std::int32_t>(i + 1)));
    }
}

TEST(MountainOfGifts, APriceListShorterThanBeforeDestroysTheSurplusViewsAndKeepsTheTemplate) {
    MountainWorld m;
    const auto bound = m.BindAndOpen(0, 0);
    MountainOfGiftsElementView& element = *m.screen->list.Elements().at(0);
    // A plain pointer is enough for the template, which SetData reuses and keeps. The copies are
    // watched through ObjectRef below, which reads as null once its object is destroyed.
    ItemStackView* templ = element.priceTemplate.Get();
    ENodeMountainOfGifts::Step wide = Step(0);
    // Three prices: the template itself shows the first, and two copies are made for the others.
    wide.price = std::vector<ItemStack>{ItemStack::Money(1), ItemStack::Cash(2), ItemStack::Money(3)};
    element.SetData(wide, 0);
    ASSERT_EQ(element.priceElements.size(), 3u);
    EXPECT_EQ(element.priceElements[0].Get(), templ);
    const engine::core::ObjectRef<ItemStackView> second = element.priceElements[1];
    const engine::core::ObjectRef<ItemStackView> third = element.priceElements[2];
    EXPECT_EQ(second->Owner().Parent(), templ->Owner().Parent()) << "copies stand beside the template";
    EXPECT_EQ(third->stack(), ItemStack::Money(3));

    ENodeMountainOfGifts::Step narrow = Step(0);
    // With one price left, the template is filled again with the new stack and both copies go. The
    // frames give their destruction time to take effect before the references are read.
    narrow.price = std::vector<ItemStack>{ItemStack::Cash(7)};
    element.SetData(narrow, 0);
    m.w.Frames(2);
    ASSERT_EQ(element.priceElements.size(), 1u);
    EXPECT_EQ(element.priceElements[0].Get(), templ);
    EXPECT_EQ(templ->stack(), ItemStack::Cash(7));
    EXPECT_EQ(second.Get(), nullptr) << "destroyed";
    EXPECT_EQ(third.Get(), nullptr) << "destroyed";

    ENodeMountainOfGifts::Step free = Step(0);
    // Even a step with no price must not destroy the template: without it the next priced step
    // would have nothing to show or copy.
    free.price = std::nullopt;
    element.SetData(free, 0);
    m.w.Frames(2);
    EXPECT_TRUE(element.priceElements.empty());
    ASSERT_NE(element.priceTemplate.Get(), nullptr) << "the template is kept";
    EXPECT_FALSE(templ->Owner().ActiveSelf()) << "and hidden";
    element.SetData(Step(1), 0);
    ASSERT_EQ(element.priceElements.size(), 1u);
    EXPECT_TRUE(templ->Owner().ActiveSelf());
}

// A tutorial popup that does nothing when shown.
class TutorialPopup final : public IShowLaterScreen {
public:
    korv::Task<void> ShowScreen() override { return korv::Task<void>::Completed(); }
    std::int32_t screenPriority() const override { return 0; }
};

TEST(MountainOfGifts, TheTutorialIsOfferedOnceForTheProfileAndNotWithoutTutorials) {
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "tutorials installed" : "no tutorials");
        MountainWorld m;
        int made = 0;
        if (installed) {
            // The factory is set only in the second pass; the first checks a client without
            // tutorials. It counts its calls in a local by reference, so it is good only for this
            // pass of the loop.
            ExpeditionServices::Current().mountainOfGiftsTutorial = [&made](MountainOfGiftsExpeditionEntityBehaviour&) {
                ++made;
                return std::make_shared<TutorialPopup>();
            };
        }
        const auto first = m.Bind();
        m.SetRecord(*first, 0);
        // The pile spawned when bound; a later spawn.
        m.Object()->OnSpawn();
        const std::size_t flags = m.w.Sent<ProfileExtra::SetFlagRequest>().size();
        // Offered: shown at once when the queue is free, else queued.
        const auto offered = std::count_if(AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(),
                                           [](const auto& screen) { return dynamic_cast<TutorialPopup*>(screen.get()) != nullptr; }) +
                             (dynamic_cast<TutorialPopup*>(AutoScreens::activeScreen.get()) != nullptr ? 1 : 0);
        EXPECT_EQ(offered, installed ? 1 : 0);
        EXPECT_EQ(made > 1, installed) << "each spawn asks for the tutorial; the flag lets one through";
        EXPECT_EQ(flags, installed ? 1u : 0u) << "the flag is spent only on a tutorial that can show";
        if (installed) {
            const auto* flag = m.w.Sent<ProfileExtra::SetFlagRequest>().front();
            EXPECT_EQ(flag->flag, ProfileFlag::MountainOfGiftsTutorial);
            EXPECT_TRUE(flag->value);
        }
    }
}

TEST(MountainOfGifts, ThePileAndTheMountainNodesGetTheirOwnBehavioursAndThePileSendsNothing) {
    MountainWorld m;
    auto pileNode = configs::testing::MakeNode<configs::ENodePileOfGifts>(2, "pile");
    // A failed cast gives null, so the casts check which behaviour the factory makes for each of
    // the two node types.
    const auto pileBehaviour = std::dynamic_pointer_cast<ExpeditionPileOfGiftsBehaviour>(ActiveExpedition::FactoryBehaviour(pileNode));
    ASSERT_NE(pileBehaviour, nullptr);
    EXPECT_EQ(pileBehaviour->node(), pileNode);
    pileBehaviour->UpdateProgress(nullptr);
    pileBehaviour->UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    EXPECT_TRUE(pileBehaviour->IsActivated());
    EXPECT_TRUE(m.w.sender->sent.empty());
    const auto mountain = std::dynamic_pointer_cast<ExpeditionMountainOfGiftsBehaviour>(ActiveExpedition::FactoryBehaviour(m.node));
    ASSERT_NE(mountain, nullptr);
    EXPECT_FALSE(mountain->started());
    // An empty record is enough to start the mountain; before a record arrives it is not started.
    mountain->UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    EXPECT_TRUE(mountain->started());
}

}  // namespace
}  // namespace tamrows::client::testing
