#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <boost/describe.hpp>

#include "client/gui/core/ui_blueprint.h"
// The button brings the texts, the config references and the placement records it shows.
#include "client/screens/home/stations/reward_video_button.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_table.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

class LTimeLeft;

// The screen that holds rewarded-video teasers (the bank, which implements it above the
// placements): it refills its lists when a teaser's offer ends or was used.
class IAdsTeaserOwner {
public:
    virtual ~IAdsTeaserOwner() = default;
    // Builds the screen's lists again from the current state.
    virtual void FillLists() = 0;

    // The implementing component's table identity (engine::core::TableEntry's), so that the
    // teaser keeps a weak reference to it.
    virtual engine::core::ObjectTable& Table() const = 0;
    virtual std::uint32_t Slot() const = 0;
    virtual std::uint32_t Generation() const = 0;
};

// A teaser card of one teaser placement on the bank screen: its rewards, the time left in its show
// window and a reward-video button. It shows only while the placement's record is available; a
// watched ad refreshes the teasers (AdsPlacementSystem::RefreshTeasers) and the card, and a card
// whose window ended hides itself and has its owner refill the lists. A placement without a show
// window stays as long as it is available. Main thread.
class RewardedVideoTeaser : public BoundView<IAdsTeaserOwner> {
public:
    // Authored parts.
    ConfigRef<configs::AdvertisementData> data;
    engine::core::ObjectRef<LText> timer;
    ItemStackList rewards;
    engine::core::ObjectRef<RewardVideoButton> videoButton;

    RewardedVideoTeaser() = default;
    RewardedVideoTeaser(const RewardedVideoTeaser& other);

    // Active exactly while the show window's end is ahead, then the owner refills its lists.
    void Refresh();
    // The video button's outcome: a watched ad refreshes the teasers, then the card.
    void WatchAd(bool isOk);

    // Creation binds the button to the placement and listens to its outcome; each enabling
    // deactivates a card whose placement is not available now, else shows the time left, the
    // rewards and refreshes the button.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(RewardedVideoTeaser, (), (data, timer, rewards, videoButton), (), ())

private:
    std::shared_ptr<modules::AdvertisementProgress> Record() const;
    // The end of the placement's show window; none without a record or a window.
    std::optional<korv::Timestamp> WindowEnd() const;

    korv::Subscription watched_;
    std::shared_ptr<LTimeLeft> timeLeft_;
};

// The entry card of the ad roulette: locked with the time until the roulette placement's next show
// while its record is not available, active with an attention mark while it is; without a record it
// keeps its look. Follows the placement updates while enabled. Main thread.
class RoulettePlacementTeaser : public engine::core::Component {
public:
    // Authored parts.
    engine::core::ObjectRef<engine::core::SceneObject> notification;
    engine::core::ObjectRef<engine::core::SceneObject> active;
    engine::core::ObjectRef<engine::core::SceneObject> locked;
    engine::core::ObjectRef<LText> timer;

    RoulettePlacementTeaser() = default;
    RoulettePlacementTeaser(const RoulettePlacementTeaser& other);

    // The ads configuration's roulette placement (none without one).
    std::shared_ptr<configs::AdvertisementData> placement() const;
    void Refresh();

    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(RoulettePlacementTeaser, (), (notification, active, locked, timer), (), ())

private:
    korv::Subscription updates_;
};

}  // namespace tamrows::client
