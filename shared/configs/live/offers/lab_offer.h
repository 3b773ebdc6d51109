#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/inventory.h"
#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs {

// A free offer that turns energy spent on clearing obstacles into prizes: energy steps pour points
// into three tubes, each paying its tube steps, and the end of the energy steps pays the main
// reward.
// Its Special stacks only show main-prize points in tube rewards: awarding them stores nothing.
class LabOffer : public CalendarOffer, public ISpecialReward, public IOfferEventObserver<Inventory::ItemStackSpending> {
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

    // Refuses a segment whose energy steps would feed a missing tube or read a tube step past the
    // end of its tube's list: it is reported as a warning with the offer's name and never used (a
    // player of its group finds nothing to take). Then the base initialisation.
    void Init() override;
    // Whether Init refused the segment at that position.
    bool IsRefused(std::size_t segment) const { return segment < refused_.size() && refused_[segment]; }
    // While the current profile's record is Active, the segment in force at its group (an empty
    // segment when every key is above it); an empty segment otherwise.
    const LabOfferSegment& GetSegment() const;
    // The segment in force at the record's group; an empty one when every key is above it.
    const LabOfferSegment& GetSegment(const OfferInfo& state) const;
    // With an Active record, a progress and a next energy step the collected energy covers: true,
    // `count` = the consecutive steps from energyStep the energy pays for (at least 1). Else false.
    bool CanTakeAward(std::int32_t& count) const;
    // Unless CanTakeAward(n): both none. Otherwise `current` = the energy step at energyStep + n -
    // 1 and `next` = the one at energyStep + n (none past the end).
    void GetTooltipRewards(std::optional<LabOfferStep>& current, std::optional<LabOfferStep>& next) const;
    // Active, with a progress, and every energy step taken.
    bool LastRewardTaken() const;
    // The icon of a tube's points; null for a type without one.
    std::shared_ptr<Icon> GetTubePointsIcon(LabOfferTubeType type) const;
    // Both 0 unless Active with a progress. A tube step is worth the amount of the first stack of
    // its reward naming a lab offer; `total` sums every tube step, `current` each tube's steps
    // already filled.
    void GetMainPrizePoints(std::int32_t& current, std::int32_t& total) const;

    // Takes energy steps while the collected energy pays for the next one: each pours its points
    // into its tube, which pays at most one tube step (source LabOffer, no item) and keeps the
    // rest; the last energy step pays mainReward. No base call.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // group = the payment settings' purchase group, a new progress, on sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    // True; nothing is stored.
    bool Award(std::int32_t, const TransactionInfo&, std::int32_t&) override { return true; }
    void Spend(std::int32_t, const TransactionInfo&, std::int32_t&) override {}
    std::int32_t resourceCount() const override { return 0; }
    std::shared_ptr<Icon> resourceIcon() const override { return mainPointsIcon; }
    korv::localization::Lkey<> resourceName() const override { return {}; }
    korv::localization::Lkey<> resourceDescription() const override { return {}; }
    SpecialRewardType type() const override { return SpecialRewardType::Special; }
    // Energy spent on clearing obstacles (source ClearObstacle) is collected into energyPoints
    // and sets `changed`; other spending counts nothing.
    void Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const override;

    BOOST_DESCRIBE_NESTED_ENUM(LabOfferTubeType, TubePoints1, TubePoints2, TubePoints3)
    BOOST_DESCRIBE_CLASS(LabOffer, (CalendarOffer), (mainPointsIcon, secondaryPointsIcons, segments), (), ())

private:
    // Run time, by segment position: refused by Init.
    std::vector<bool> refused_;
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::LabOffer::LabOfferProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<tamrows::configs::LabOffer::LabOfferSegment>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LabOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LabOffer::LabOfferSegment)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LabOffer::LabOfferStep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LabOffer::LabOfferTubeEntry)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LabOffer::LabOfferTubeStep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LabOffer::LabOfferTubeType)
