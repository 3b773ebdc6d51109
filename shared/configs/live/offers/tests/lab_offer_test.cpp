#include "shared/configs/live/offers/lab_offer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;
using Tube = LabOffer::LabOfferTubeType;

LabOffer::LabOfferStep EnergyStep(Tube tube, std::int32_t points, std::int32_t energy) {
    LabOffer::LabOfferStep step;
    step.type = tube;
    step.rewardCount = points;
    step.energyToSpend = energy;
    return step;
}

// A tube whose steps need the given points, step i paying 100 x (i + 1) soft currency.
LabOffer::LabOfferTubeEntry TubeOf(std::vector<std::int32_t> totals) {
    LabOffer::LabOfferTubeEntry tube;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        LabOffer::LabOfferTubeStep step;
        step.totalPoints = totals[i];
        step.reward = {ItemStack::Money(100 * static_cast<std::int32_t>(i + 1))};
        tube.steps.push_back(step);
    }
    return tube;
}

class LabOfferTest : public ::testing::Test {
protected:
    // Energy steps of 10, 10 and 20 into tube 1, each adding 7 points to steps of 5, 5 and 5; the
    // main reward pays 1000.
    void SetUp() override {
        LabOffer::LabOfferSegment segment;
        segment.energySteps = {EnergyStep(Tube::TubePoints1, 7, 10), EnergyStep(Tube::TubePoints1, 7, 10),
                               EnergyStep(Tube::TubePoints1, 7, 20)};
        segment.tubeSteps = {TubeOf({5, 5, 5}), TubeOf({}), TubeOf({})};
        segment.mainReward = {ItemStack::Money(1000)};
        offer->segments = {Dependency<LabOffer::LabOfferSegment>(0, segment)};
        world.Load({offer});
        OfferInfo& state = record();
        state.ends = world.now() + Duration::Days(1);
        offer->OnStart(state);
    }
    OfferInfo& record() { return world.offers().RecordOf(*offer); }
    LabOffer::LabOfferProgress& progress() { return *record().data.TryGetPtr<LabOffer::LabOfferProgress>(); }
    // Hands an energy spending of that source to the offer; answers the changed flag.
    bool Spend(const TransactionSource& source, std::int32_t energy) {
        bool changed = false;
        offer->Event(Inventory::ItemStackSpending{TransactionInfo(&source), ItemStack::Energy(EnergyType::Normal, energy)},
                     record(), changed);
        return changed;
    }
    std::int32_t Interact() {
        const std::int32_t before = world.profile->inventory.money();
        offer->OnInteract(record(), InteractWithOffer{offer, 0});
        return world.profile->inventory.money() - before;
    }

    OfferWorld world;
    std::shared_ptr<LabOffer> offer = MakeItem<LabOffer>(0xA00, "lab");
};

// 35 energy from obstacles takes the steps of 10 and 10 and keeps 15; each adds 7 points to a tube
// step of 5, paying it and keeping 2 (then 4); 5 more energy take the last step and the main prize.
TEST_F(LabOfferTest, EnergyStepsFillTubesAndKeepTheRest) {
    EXPECT_FALSE(Spend(TransactionSource::Buy, 50)) << "only obstacle clearing counts";
    EXPECT_TRUE(Spend(TransactionSource::ClearObstacle, 35));
    std::int32_t count = 0;
    EXPECT_TRUE(offer->CanTakeAward(count));
    EXPECT_EQ(count, 2);
    std::optional<LabOffer::LabOfferStep> current;
    std::optional<LabOffer::LabOfferStep> next;
    offer->GetTooltipRewards(current, next);
    ASSERT_TRUE(current && next);
    EXPECT_EQ(next->energyToSpend, 20);

    EXPECT_EQ(Interact(), 100 + 200);
    EXPECT_EQ(progress().energyPoints, 15);
    EXPECT_EQ(progress().energyStep, 2);
    EXPECT_EQ(progress().pointsByTube, (std::vector<std::int32_t>{4, 0, 0}));
    EXPECT_EQ(progress().stepByTube, (std::vector<std::int32_t>{2, 0, 0}));
    EXPECT_FALSE(offer->CanTakeAward(count));
    EXPECT_EQ(Interact(), 0);

    Spend(TransactionSource::ClearObstacle, 5);
    EXPECT_EQ(Interact(), 300 + 1000);
    EXPECT_TRUE(offer->LastRewardTaken());
    Spend(TransactionSource::ClearObstacle, 50);
    EXPECT_EQ(Interact(), 0) << "the main prize pays once";
    EXPECT_EQ(record().state, OfferState::Active);
}

// A segment whose energy steps would read a tube step its tube lacks, or feed a missing tube, is
// refused at load with a warning and never used: its players find nothing to take.
TEST_F(LabOfferTest, SegmentsWhoseTubesCannotTakeTheirStepsAreRefused) {
    struct Case {
        std::vector<LabOffer::LabOfferStep> steps;
        std::vector<LabOffer::LabOfferTubeEntry> tubes;
        bool refused;
    };
    const Case cases[] = {
        {{EnergyStep(Tube::TubePoints1, 5, 1), EnergyStep(Tube::TubePoints1, 5, 1)}, {TubeOf({5, 5})}, false},
        {{EnergyStep(Tube::TubePoints1, 5, 1), EnergyStep(Tube::TubePoints1, 5, 1)}, {TubeOf({5})}, true},
        {{EnergyStep(Tube::TubePoints1, 2, 1), EnergyStep(Tube::TubePoints1, 2, 1)}, {TubeOf({5})}, false},
        {{EnergyStep(Tube::TubePoints3, 1, 1)}, {TubeOf({5}), TubeOf({5})}, true},
        {{}, {}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        LabOffer::LabOfferSegment segment;
        segment.energySteps = cases[i].steps;
        segment.tubeSteps = cases[i].tubes;
        auto lab = MakeItem<LabOffer>(0xA01, "checked");
        lab->segments = {Dependency<LabOffer::LabOfferSegment>(0, segment)};
        auto logger = std::make_shared<korv::MemoryLogger>();
        korv::Logger::SetCurrent(logger);
        lab->Init();
        korv::Logger::SetCurrent(nullptr);
        EXPECT_EQ(lab->IsRefused(0), cases[i].refused);
        std::size_t warnings = 0;
        for (const auto& entry : logger->Entries()) {
            warnings += entry.level == korv::MemoryLogger::Level::Warning &&
                        entry.text.find("[LabOffer] ") != std::string::npos;
        }
        EXPECT_EQ(warnings, cases[i].refused ? 1u : 0u);
    }

    // The started offer's own segment refused: energy stays untaken.
    offer->segments[0].value.tubeSteps = {TubeOf({5})};
    offer->Init();
    Spend(TransactionSource::ClearObstacle, 100);
    std::int32_t count = 0;
    EXPECT_FALSE(offer->CanTakeAward(count));
    EXPECT_EQ(Interact(), 0);
    EXPECT_EQ(progress().energyPoints, 100);
}

}  // namespace
}  // namespace tamrows::configs::testing
