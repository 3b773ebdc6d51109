/*
 * Plays recorded lab offers through their screen and checks what is left on it once the replay has
 * run, been skipped or been cut short. A test writes the starting energy, step, tube points and
 * tube steps with Record, and Open then shows the screen on that record. The assertions read the
 * tube fills, the two bars and the reserved cash, along with the requests the screen sent. Each
 * case builds its own LabWorld, so recorded progress does not carry over.
 */
#include "client/features/commerce/offer_screens/lab_offer_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/lab_world.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/lab_offer.h"

namespace tamrows::client::testing {
namespace {

using Lab = configs::LabOffer;
using Tube = Lab::LabOfferTubeType;

TEST(LabOfferScreen, TheReplayPoursEachTakenStepIntoItsTubeAndEmptiesFullOnes) {
    // The energy, step, points and steps go to Record; the remaining fields are what must hold
    // after the replay. With 3 energy no step is affordable, so interacts is false and no request
    // may go out.
    const struct {
        const char* name;
        std::int32_t energy, step;
        std::vector<std::int32_t> points, steps;
        bool interacts;
        float tube1, tube2;  // fills after the replay
        bool tube2Completed;
        float energyBar;
        float mainBar;
    } cases[] = {
        // 6, then 12 of 10: emptied (3 cash and 4 main points fly), refilled with 2 of the next step.
        {"two steps into tube 1", 10, 0, {0, 0, 0}, {0, 0, 0}, true, LabWorld::Shown(0.2f), 0, false, 0, LabWorld::Shown(4.0f / 4)},
        {"no complete step animates only the energy bar", 3, 0, {0, 0, 0}, {0, 0, 0}, false, 0, 0, false, LabWorld::Shown(0.6f), 0},
        // Tube 2's only step fills: its completed mark shows and it gets no refill.
        {"the last step of a tube", 5, 2, {2, 0, 0}, {1, 0, 0}, true, LabWorld::Shown(0.2f), 1, true, 0, LabWorld::Shown(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabWorld lab;
        lab.Record(c.energy, c.step, c.points, c.steps);
        lab.Open();
        EXPECT_EQ(lab.Interactions().size(), c.interacts ? 1u : 0u);
        EXPECT_TRUE(lab.screen->IsFullyOpened());
        EXPECT_NEAR(lab.Fill(0), c.tube1, 1e-3);
        EXPECT_NEAR(lab.Fill(1), c.tube2, 1e-3);
        EXPECT_EQ(lab.Completed(1), c.tube2Completed);
        // Tube 2 shows either its rewards or its completed mark, so one flag drives both
        // expectations.
        EXPECT_EQ(lab.RewardsShown(1), !c.tube2Completed);
        EXPECT_FALSE(lab.Completed(0));
        EXPECT_NEAR(lab.screen->energyProgress.anchorValue(), c.energyBar, 1e-3);
        EXPECT_NEAR(lab.screen->mainProgress.anchorValue(), c.mainBar, 1e-3);
        // Every reward reserved for flying icons was handed to them or released.
        EXPECT_EQ(ResourceFakeSystem::Instance()->GetReserved(configs::ItemStack::Cash(1)), 0);
        lab.screen->Close();
        lab.w.flow.world.Frames(10);
    }
}

TEST(LabOfferScreen, TheLastEnergyStepTakesTheMainPrizeEndsTheOfferAndCloses) {
    LabWorld lab;
    // Three steps are already taken and the 5 energy completes the last one, so a single
    // interaction has to lead to both the end request and the closing.
    lab.Record(5, 3, {2, 0, 0}, {1, 1, 0});
    lab.Open();
    ASSERT_EQ(lab.Interactions().size(), 1u);
    const auto ends = lab.w.flow.world.Sent<modules::Offers::EndOffer>();
    // A fatal check, because ends[0] below would read past the end of an empty list.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->offer, lab.lab);
    EXPECT_EQ(ends[0]->lastChance, configs::LastChanceMode::NoLastChance);
    EXPECT_EQ(lab.screen->state(), UIScreen<>::State::None) << "the lab screen closes";
    EXPECT_TRUE(lab.screen->completed);
    EXPECT_NEAR(lab.screen->mainProgress.anchorValue(), 1, 1e-3);
}

TEST(LabOfferScreen, AnEndedOfferTakesItsStepsWithoutAnimationsOrButtons) {
    LabWorld lab;
    lab.Record(10, 0, {0, 0, 0}, {0, 0, 0}, true);
    // Read before Open, so the exact comparison at the end shows that opening left the tube's fill
    // alone.
    const float untouched = lab.Fill(0);
    lab.Open();
    EXPECT_EQ(lab.Interactions().size(), 1u);
    EXPECT_FALSE(lab.screen->activeGO->ActiveSelf());
    EXPECT_TRUE(lab.screen->inactiveGO->ActiveSelf());
    EXPECT_FALSE(lab.screen->closeButton->ActiveSelf());
    EXPECT_FALSE(lab.screen->helpButton->ActiveSelf());
    EXPECT_TRUE(lab.screen->finisRewardsPlate->ActiveSelf()) << "the plate lists what was taken";
    EXPECT_EQ(lab.Fill(0), untouched) << "no replay draws the tubes";
}

TEST(LabOfferScreen, ClosingMidReplayStopsItAndReleasesTheReservation) {
    LabWorld lab;
    lab.Record(10, 0, {0, 0, 0}, {0, 0, 0});
    // The short run stops inside the replay: the request is already sent, but the cash is still
    // reserved.
    lab.Open(10);
    ASSERT_EQ(lab.Interactions().size(), 1u);
    ASSERT_GT(ResourceFakeSystem::Instance()->GetReserved(configs::ItemStack::Cash(1)), 0) << "the rewards wait for their icons";
    const float energyBar = lab.screen->energyProgress.anchorValue();
    lab.screen->Close();
    // A replay that outlived the close would have 900 frames to move the fill and the bar, so
    // unchanged values mean that it stopped.
    lab.w.flow.world.Frames(900);
    EXPECT_EQ(lab.screen->state(), UIScreen<>::State::None);
    EXPECT_EQ(lab.Fill(0), 0) << "the tube never filled";
    EXPECT_EQ(lab.screen->energyProgress.anchorValue(), energyBar) << "the energy bar stopped where it was";
    EXPECT_EQ(ResourceFakeSystem::Instance()->GetReserved(configs::ItemStack::Cash(1)), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
