#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/offers/lab_offer.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class LabActiveOffer;

// The lab offer's HUD icon: the number of energy steps ready to take (a badge while there is
// one), the time left, a pair of progress banners each time that number rises, and a tap that
// opens the lab screen. The lab client offer spawns it and refreshes it after each of its own
// refreshes. Main thread.
class LabOfferMainIcon : public CustomizableMainScreenIcon, public IDataView<std::shared_ptr<LabActiveOffer>> {
public:
    // Its parent object is the badge of ready awards.
    engine::core::ObjectRef<LText> countText;
    engine::core::ObjectRef<LText> timer;
    std::shared_ptr<configs::LabOffer> labOffer;
    // The ready awards counted at the last refresh; -1 until the first.
    std::int32_t awardCount = -1;

    // The offer's config (none when it is no lab offer) and its time left, then Refresh.
    void SetData(std::shared_ptr<LabActiveOffer> data) override;
    // Badge and count; when the count rose since a refresh before (never at the first), the
    // banners of the step just completed (checked) and of the next one (new; a zero step past the
    // last).
    void Refresh() override;
    // Resets the count to 0 (so the next ready award is announced again) and opens the lab screen.
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(LabOfferMainIcon, (CustomizableMainScreenIcon), (countText, timer), (), ())
};

// Registers the offers' own HUD icon components (the lab's, the energy marathon's and the piggy
// bank's two forms), the
// templates the global content's special main-screen icons hold.
void RegisterOfferHudIconTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
