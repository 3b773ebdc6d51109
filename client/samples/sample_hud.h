#pragma once

#include <vector>

#include <boost/describe.hpp>

#include "client/gui/core/ui_screen.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/popups/progress_view.h"
#include "client/widgets/progress_bar.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

// The sample of the HUD widgets, authored in its scene: the cash, money, web-token, level, energy
// and fame counters (they follow the player's profile themselves), one stack view per count mode,
// the tooltip, checked, hint and purchase views, an item list, one bar per caption format, a box
// row, an award track of three goals, and a priced and a free cash button. Opening it fills the
// views, bars, track and buttons with sample values (the stack views and the track only with a
// current profile, whose balance gives the stacks' icons). Its scene is listed in the singletons catalogue.
class SampleHud final : public UIScreen<> {
public:
    std::vector<engine::core::ObjectRef<ItemStackView>> views;
    engine::core::ObjectRef<ItemStackViewWithTooltip> tooltipView;
    engine::core::ObjectRef<ItemStackViewChecked> checkedView;
    engine::core::ObjectRef<ItemStackViewHelp> helpView;
    engine::core::ObjectRef<ItemStackViewWithPurchase> purchaseView;
    engine::core::ObjectRef<ItemStackListView> items;
    std::vector<ProgressBar> bars;
    CheckBoxProgressBar boxes;
    engine::core::ObjectRef<CashButton> cashButton;
    engine::core::ObjectRef<CashButton> freeButton;
    engine::core::ObjectRef<ProgressView> track;

    // The track's goals: money, cash and experience at the scores 10, 20 and 30, of which the
    // sample reaches two (a score of 20).
    static std::vector<configs::GameEventScoreAward> TrackGoals();
    static constexpr std::int32_t kTrackScore = 20;

    // Shows the sample values.
    void Fill();
    void OnEnabled() override;
};
BOOST_DESCRIBE_STRUCT(SampleHud, (),
                      (views, tooltipView, checkedView, helpView, purchaseView, items, bars, boxes, cashButton, freeButton,
                       track))

// Registers the HUD sample's screen type; RegisterGuiSampleTypes calls it.
void RegisterSampleHudTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
