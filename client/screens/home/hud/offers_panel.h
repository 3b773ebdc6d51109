#pragma once

#include <functional>
#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/carousel_view.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

// One of the main screen's two offer carousels: side icons of temporary events taking turns.
class OfferCarousel final : public CarouselView<std::shared_ptr<ITemporaryEvent>, SideBarIconView> {};
BOOST_DESCRIBE_STRUCT(OfferCarousel, (), (a, b, swapAB, swapBA, swapDelay, initialDelay, counterGroup, counter))

// A side icon in an offer screen's row of offers, with its selection mark.
class OffersPanelView final : public SideBarIconView, public ISelectable {
public:
    engine::core::ObjectRef<engine::core::SceneObject> selectionView;

    // `selectionView` is active (false without one).
    bool selected() const override;
    void SetSelected(bool value) override;
    // Nothing when selected, or when the view lies in an offer screen whose active offer is its
    // event; else the side icon's click, and then, inside a screen that is not the main screen,
    // that screen closes under a screen lock held until it has closed.
    void OnPointerClick(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(OffersPanelView, (SideBarIconView), (selectionView))

// The row of offer icons inside offer screens: refreshed on the frame after it is enabled, it lists
// the visible events of the focus event's list and selects the focus event.
class OffersPanel final : public engine::core::Component {
public:
    SimpleList<OffersPanelView> list;
    SimpleSelectionGroup<OffersPanelView> selected;

    // Hides the list's template.
    void OnCreated() override;
    // Schedules RefreshNextFrame for the next frame.
    void OnEnabled() override;
    // The focus event (the enclosing offer screen's active offer, else the last interacted event,
    // else none) names the list target (OfferCarouselMain without one); the visible events of that
    // target fill `list`, and the focus event's last place among them is selected and scrolled to
    // (nothing selected when it is not there).
    void RefreshNextFrame();
};
BOOST_DESCRIBE_STRUCT(OffersPanel, (), (list))


}  // namespace tamrows::client
