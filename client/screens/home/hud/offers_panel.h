#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/carousel_view.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/screens/home/hud/side_bar_icon_view.h"

namespace tamrows::client {

// One of the main screen's two offer carousels: side icons of temporary events taking turns.
class OfferCarousel final : public CarouselView<std::shared_ptr<ITemporaryEvent>, SideBarIconView> {};
BOOST_DESCRIBE_STRUCT(OfferCarousel, (), ())

// A side icon in an offer screen's row of offers, with its selection mark.
class OffersPanelView final : public SideBarIconView {
public:
    engine::core::ObjectRef<engine::core::SceneObject> selectionView;

    bool selected() const;
    void SetSelected(bool value);
    void OnPointerClick(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(OffersPanelView, (SideBarIconView), (selectionView))

// The row of offer icons inside offer screens: refreshed on the frame after it is enabled, it lists
// the visible events of the focus event's list and selects the focus event.
class OffersPanel final : public engine::core::Component {
public:
    SimpleList<OffersPanelView> list;

    void OnEnabled() override;
    void RefreshNextFrame();
};
BOOST_DESCRIBE_STRUCT(OffersPanel, (), (list))

}  // namespace tamrows::client
