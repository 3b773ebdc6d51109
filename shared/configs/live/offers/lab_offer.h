#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// A free offer that turns energy spent on clearing obstacles into prizes: energy steps pour points
// into three tubes, each paying its tube steps, and the end of the energy steps pays the main
// reward.
class LabOffer : public CalendarOffer {
public:
    enum class LabOfferTubeType : std::int32_t { TubePoints1 = 0, TubePoints2 = 1, TubePoints3 = 2 };

    // One energy step: the tube it feeds, the points it adds and the energy it needs.
    class LabOfferStep {
    public:
        LabOfferTubeType type = LabOfferTubeType::TubePoints1;
        std::int32_t rewardCount = 0;
        std::int32_t energyToSpend = 0;

        BOOST_DESCRIBE_CLASS(LabOfferStep, (), (type, rewardCount, energyToSpend), (), ())
    };

    // One tube step: the points that fill it and its reward.
    class LabOfferTubeStep {
    public:
        std::int32_t totalPoints = 0;
        std::vector<ItemStack> reward;

        BOOST_DESCRIBE_CLASS(LabOfferTubeStep, (), (totalPoints, reward), (), ())
    };

    // The steps of one tube.
    class LabOfferTubeEntry {
    public:
        std::vector<LabOfferTubeStep> steps;

        BOOST_DESCRIBE_CLASS(LabOfferTubeEntry, (), (steps), (), ())
    };

    // The configuration of a purchase group.
    class LabOfferSegment {
    public:
        // In the order the player takes them.
        std::vector<LabOfferStep> energySteps;
        // One per tube type, by type.
        std::vector<LabOfferTubeEntry> tubeSteps;
        std::vector<ItemStack> mainReward;

        BOOST_DESCRIBE_CLASS(LabOfferSegment, (), (energySteps, tubeSteps, mainReward), (), ())
    };

    // The player's progress, kept in the offer record.
    class LabOfferProgress {
    public:
        // Energy collected and not yet used.
        std::int32_t energyPoints = 0;
        // The next energy step.
        std::int32_t energyStep = 0;
        // The points in each tube's current step.
        std::vector<std::int32_t> pointsByTube = std::vector<std::int32_t>(3, 0);
        // Each tube's current step.
        std::vector<std::int32_t> stepByTube = std::vector<std::int32_t>(3, 0);

        BOOST_DESCRIBE_CLASS(LabOfferProgress, (), (energyPoints, energyStep, pointsByTube, stepByTube), (), ())
    };

    // The icon of the main prize points.
    std::shared_ptr<Icon> mainPointsIcon;
    // The icon of each tube's points, by tube type.
    std::vector<std::shared_ptr<Icon>> secondaryPointsIcons;
    // Configurations keyed by purchase group.
    std::vector<Dependency<LabOfferSegment>> segments;

    BOOST_DESCRIBE_NESTED_ENUM(LabOfferTubeType, TubePoints1, TubePoints2, TubePoints3)
    BOOST_DESCRIBE_CLASS(LabOffer, (CalendarOffer), (mainPointsIcon, secondaryPointsIcons, segments), (), ())
};

}  // namespace tamrows::configs
