/*
 * Checks how the sequential offer screen follows the step stored in the offer's record. The
 * fixture builds a three-step offer and a screen with one view per step, and Open writes a fresh
 * record at a chosen step before showing it. Tests then either change the step and raise the
 * change by hand, or tap the take button and let the stage play or refuse the sent interaction.
 * The step views, the two transitions, the lock and the record are what they compare. A screen is
 * closed before it is opened again within one test.
 */
#include "client/features/commerce/offer_screens/sequential_offer_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using modules::Offers;
using ClipPtr = std::shared_ptr<const engine::anim::Clip>;

// Builds a quarter-second clip, long enough to be seen playing over several frames and short
// enough to end well within the second that CountTransitions runs.
ClipPtr Transition(std::string name) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = std::move(name);
    clip->length = 0.25f;
    // The keys rise from 0 to 1 over 0.25 seconds, a slope of 1 / 0.25 = 4, which is also the
    // tangent given, so the motion is linear and ends with the clip.
    clip->curves.push_back({"", engine::anim::ClipProperty::PositionX, engine::math::Curve({{0, 0, 4, 4}, {0.25f, 1, 4, 4}})});
    return clip;
}

// A sequential offer of three steps (a package, a package, a free step of 20 money), its screen
// built as its scene is (three step views with their active and completed looks, a purchase pair
// and a take button each, and the two transitions on one animation component), and the offer's
// record at the step the test asks for.
class SequentialOfferScreenTest : public ::testing::Test {
protected:
    SequentialOfferScreenTest() {
        offer = configs::testing::MakeItem<configs::SequentialOffer>(0x7b10, "Sequential");
        offer->repeatLast = 0;
        configs::InfinityOfferVariant variant;
        // Indices 0 and 1 are paid and the free reward below takes index 2; together they form one
        // run of steps without a gap.
        for (std::int32_t index : {0, 1}) {
            configs::LiveOfferPurchase row;
            row.index = index;
            row.purchaseId = "sequential." + std::to_string(index);
            row.pricepoint = s.w.flow.small;
            row.rewards = {configs::ItemStack::Cash(5 + index)};
            variant.purchases.push_back(row);
        }
        configs::LiveOfferFreeReward free;
        free.index = 2;
        free.rewards = {configs::ItemStack::Money(20)};
        variant.freeRewards = {free};
        configs::LiveOffer<configs::InfinityOfferVariant>::Version version;
        // Open writes the same version number into the record, so the two must be changed
        // together.
        version.version = 1;
        version.segments = {variant};
        offer->versions = {version};
        s.Load({offer});

        engine::core::ObjectTable& table = s.table();
        screen = &ReadScreen<SequentialLiveOfferScreen>(table, "SequentialLiveOfferScreen", [&](SequentialLiveOfferScreen& o, engine::core::SceneObject& root) {
            root.Add<engine::ui::UiRect>();
            animations = &root.Add<UIAnimations>();
            // Both clips sit on one component and the screen's two animation fields refer to them
            // by clip, so the same pointers have to be used in both places.
            animations->animations = {first, second};
            o.firstAnimation = {animations, first};
            o.secondAnimation = {animations, second};
            for (int i = 0; i < 3; ++i) {
                engine::core::SceneObject& step = table.Create("Step " + std::to_string(i), &root);
                auto& view = step.Add<SequentialLiveOfferItemView>();
                view.active = &table.Create("Active", &step);
                view.completed = &table.Create("Completed", &step);
                view.purchaseButton = &s.Pair(step);
                engine::core::SceneObject& take = table.Create("Take", &step);
                take.Add<engine::ui::UiRect>();
                view.takeButton = &take.Add<engine::ui::Button>();
                // Views are added in step order, so position i in the screen's list is step i,
                // which View(i) relies on.
                o.offers.push_back(&view);
            }
        });
    }

    std::shared_ptr<configs::OfferInfo> Open(std::int32_t step) {
        record = s.w.Record(offer, configs::OfferState::Active, s.w.In(600));
        record->version = 1;
        // For this offer the record's variant holds the current step, counted from 0.
        record->variant = step;
        (void)SequentialLiveOfferScreen::Show(offer);
        s.Frames();
        return record;
    }
    SequentialLiveOfferItemView& View(int i) { return *screen->offers[static_cast<std::size_t>(i)]; }
    void Tap(engine::ui::Button& button) {
        engine::ui::PointerData data;
        data.button = engine::ui::PointerButton::Left;
        button.OnPointerClick(data);
        s.Frames(2);
    }
    // Runs a second of frames, counting the starts of each transition.
    void CountTransitions(int& firstPlays, int& secondPlays) {
        // Counts rising edges: a transition seen as idle, playing, playing, idle adds one, not
        // two. Sampling comes before each frame is run, so a transition already playing on entry
        // is counted too.
        bool firstWas = false, secondWas = false;
        for (int frame = 0; frame < 60; ++frame) {
            const bool firstNow = screen->firstAnimation.IsPlaying();
            const bool secondNow = screen->secondAnimation.IsPlaying();
            firstPlays += firstNow && !firstWas ? 1 : 0;
            secondPlays += secondNow && !secondWas ? 1 : 0;
            firstWas = firstNow;
            secondWas = secondNow;
            s.Frames(1);
        }
    }

    OfferScreenStage s;
    // Initialized before the constructor body runs, which hands these clips to the animation
    // component and the screen.
    ClipPtr first = Transition("first"), second = Transition("second");
    std::shared_ptr<configs::SequentialOffer> offer;
    std::shared_ptr<configs::OfferInfo> record;
    SequentialLiveOfferScreen* screen = nullptr;
    UIAnimations* animations = nullptr;
};

TEST_F(SequentialOfferScreenTest, EachStepChangeFromTheFirstTwoStepsPlaysItsTransitionOnceAndMovesTheActionableStep) {
    const struct {
        const char* name;
        std::int32_t from, to;
        int firstPlays, secondPlays;
    } cases[] = {
        {"buying step 1", 0, 1, 1, 0},
        {"buying step 2", 1, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.from);
        ASSERT_TRUE(screen->IsFullyOpened());
        // The purchase's patch advances the step; the module raises its change more than once.
        record->variant = c.to;
        s.w.Changed();
        // The repeated change carries the same step, so the expected count of one shows that it
        // does not start the transition again.
        s.w.Changed();
        int firstPlays = 0, secondPlays = 0;
        CountTransitions(firstPlays, secondPlays);
        EXPECT_EQ(firstPlays, c.firstPlays);
        EXPECT_EQ(secondPlays, c.secondPlays);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(View(i).completed->ActiveSelf(), i < c.to);
            // The active look covers the current step and those after it, while isActive marks the
            // current one alone. At step 1, view 0 is completed, views 1 and 2 look active, and
            // only view 1 can be acted on.
            EXPECT_EQ(View(i).active->ActiveSelf(), i >= c.to);
            EXPECT_EQ(View(i).isActive, i == c.to);
            const bool paid = i < 2;
            // The kind of step decides which button exists on screen; whether that button works
            // depends on the step being current.
            EXPECT_EQ(View(i).purchaseButton->Owner().ActiveSelf(), paid);
            EXPECT_EQ(View(i).takeButton->Owner().ActiveSelf(), !paid);
            if (paid) {
                EXPECT_EQ(View(i).purchaseButton->purchasable(), i == c.to);
            } else {
                EXPECT_EQ(View(i).takeButton->interactable, i == c.to);
            }
        }
        screen->Close();
        s.Frames();
    }
}

TEST_F(SequentialOfferScreenTest, AFreeStepNotCurrentCannotBeTakenAndTheLastStepTakenClosesTheScreen) {
    // Step 1 is current, so the free step 2 is still ahead and its button is disabled.
    Open(1);
    Tap(*View(2).takeButton);
    EXPECT_EQ(s.SentCount<Offers::InteractWithOffer>(), 0u) << "a later free step takes nothing";
    EXPECT_FALSE(View(2).takeButton->interactable);
    screen->Close();
    s.Frames();

    Open(2);
    const std::int32_t moneyBefore = s.w.flow.profile.inventory.money();
    Tap(*View(2).takeButton);
    // The earlier tap sent nothing, so the count over the whole test is one here.
    ASSERT_EQ(s.SentCount<Offers::InteractWithOffer>(), 1u);
    EXPECT_TRUE(s.Locked());
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    EXPECT_EQ(s.w.flow.profile.inventory.money(), moneyBefore + 20);
    EXPECT_EQ(record->state, configs::OfferState::Completed);
    // Completion is written to the record by the played interaction; the change is then raised by
    // hand so that the screen refreshes and finds no step left.
    s.w.Changed();
    s.Frames();
    EXPECT_TRUE(screen->IsCompleted()) << "the refresh of the last step closes the screen";
}

TEST_F(SequentialOfferScreenTest, ARefusedTakeReleasesTheLockAndLeavesTheStep) {
    Open(2);
    Tap(*View(2).takeButton);
    ASSERT_EQ(s.SentCount<Offers::InteractWithOffer>(), 1u);
    s.Refuse<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    EXPECT_TRUE(screen->IsFullyOpened());
    // The step has not moved, so the same free reward can be tapped again after the refusal.
    EXPECT_EQ(record->variant, 2);
    EXPECT_TRUE(View(2).takeButton->interactable);
    screen->Close();
    s.Frames();
}

}  // namespace
}  // namespace tamrows::client::testing
