#include "client/widgets/widget_types.h"

#include "client/widgets/popups/popup_types.h"
#include "client/widgets/tooltips/tooltip_types.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/blueprint_view_types.h"
#include "client/widgets/award_item_view.h"
#include "client/widgets/card_view.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/energy_widget.h"
#include "client/widgets/fame_widget.h"
#include "client/widgets/hud_widgets.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/rewards_teaser_reward_view.h"
#include "client/widgets/speech_bubble.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/world_views.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

void RegisterGuiWidgetTypes(engine::content::ContentTypes& types) {
    types.Component<SimpleItemView>("SimpleItemView");
    types.Component<ItemStackView>("ItemStackView");
    types.Component<ItemStackViewWithTooltip>("ItemStackViewWithTooltip");
    types.Component<ItemStackViewChecked>("ItemStackViewChecked");
    types.Component<ItemStackViewHelp>("ItemStackViewHelp");
    types.Component<ItemStackViewWithPurchase>("ItemStackViewWithPurchase");
    types.Component<ItemStackListView>("ItemStackListView");
    types.Component<CashButton>("CashButton");
    types.Component<CashWidget>("CashWidget");
    types.Invokable<CashWidget>("OnClick", &CashWidget::OnClick);
    types.Component<MoneyWidget>("MoneyWidget");
    types.Invokable<MoneyWidget>("OnClick", &MoneyWidget::OnClick);
    types.Component<WebTokensWidget>("WebTokensWidget");
    types.Component<LevelWidget>("LevelWidget");
    types.Invokable<LevelWidget>("OnClick", &LevelWidget::OnClick);
    types.Component<EnergyWidget>("EnergyWidget");
    types.Invokable<EnergyWidget>("ShowEnergyBank", &EnergyWidget::ShowEnergyBank);
    types.Component<CheckBoxProgressBarElement>("CheckBoxProgressBarElement");
    types.Component<FameWidget>("FameWidget");
    types.Invokable<FameWidget>("FameLevelRewardClick", &FameWidget::FameLevelRewardClick);
    types.Component<RewardsTeaserRewardView>("RewardsTeaserRewardView");
    types.Invokable<RewardsTeaserRewardView>("PreviewClick", &RewardsTeaserRewardView::PreviewClick);
    types.Component<AwardItemView>("AwardItemView");
    types.Component<AvatarView>("AvatarView");
    types.Component<CardView>("CardView");
    types.Component<PlaceholderImage>("PlaceholderImage");
    types.Component<WorldIconView>("WorldIconView");
    types.Component<TooltipIcons>("TooltipIcons");
    types.Component<WorldStageView>("WorldStageView");
    types.Component<SpeechBubble>("SpeechBubble");
    types.Component<MiniBubble>("MiniBubble");
    RegisterTooltipTypes(types);
    RegisterPopupTypes(types);
    RegisterBlueprintViewTypes(types);
}

}  // namespace tamrows::client
