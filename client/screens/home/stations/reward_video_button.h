#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "engine/ui/controls.h"
#include "shared/framework/core/event.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class AdvertisementData;
}

namespace tamrows::client {

// The button that plays a rewarded video of a placement. A plain button until the advertising
// fills it: it keeps the placement and raises `onRewarded` only when the advertising reports the
// end of a view (never, while no advertising is installed). Main thread.
class RewardVideoButton : public engine::ui::Button {
public:
    // The texts of the no-ad notice: the ads front's box when no rewarded ad is ready, and the
    // native apology of a device kept from ads.
    static inline korv::localization::Lkey<> NoRewardTitle = "Нет рекламы!";
    static inline korv::localization::Lkey<> NoRewardMessage = "Попробуйте позже, возможно появится!";
    static korv::localization::StaticKeyClass KeyClass();

    // Raised with true when a view ended with its reward granted, false otherwise.
    korv::Event<bool> onRewarded;

    void SetData(std::shared_ptr<configs::AdvertisementData> placement) { placement_ = std::move(placement); }
    const std::shared_ptr<configs::AdvertisementData>& placement() const { return placement_; }

private:
    std::shared_ptr<configs::AdvertisementData> placement_;
};
BOOST_DESCRIBE_STRUCT(RewardVideoButton, (engine::ui::Button), ())

}  // namespace tamrows::client
