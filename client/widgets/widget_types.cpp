/*
 * Registers the widget classes along two separate paths: component types and their callable
 * methods go to a content registry passed in by the caller, and the static keys of some classes go
 * to the reflection framework. RegisterGuiWidgetTypes works directly on its argument and passes
 * the same registry on to the tooltip, popup and blueprint functions. RegisterWidgetLibrary only
 * hands over RegisterWidgetReflection as a callback, which fills a registrar through KeysOf. The
 * paths share no state and neither replaces the other: LevelWidget is listed in both.
 */
#include "client/widgets/offerwall_widget.h"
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
#include "client/widgets/popups/energy_marathon_notification.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/power_tooltip.h"
#include "engine/content/field_reader.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

// The names are strings written by hand beside the C++ types, so renaming a class leaves its
// registered name as it was and the compiler does not notice the difference. There is no
// once-guard here: every call registers the whole set on the registry it is given.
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
    // A method name belongs to the class in the template argument, which is why CashWidget,
    // MoneyWidget and LevelWidget can each register their own OnClick.
    types.Invokable<CashWidget>("OnClick", &CashWidget::OnClick);
    types.Component<MoneyWidget>("MoneyWidget");
    types.Invokable<MoneyWidget>("OnClick", &MoneyWidget::OnClick);
    types.Component<WebTokensWidget>("WebTokensWidget");
    types.Component<LevelWidget>("LevelWidget");
    types.Invokable<LevelWidget>("OnClick", &LevelWidget::OnClick);
    types.Component<TamrowerPointsWidget>("TamrowerPointsWidget");
    types.Component<EnergyWidget>("EnergyWidget");
    types.Invokable<EnergyWidget>("ShowEnergyBank", &EnergyWidget::ShowEnergyBank);
    types.Component<CheckBoxProgressBarElement>("CheckBoxProgressBarElement");
    types.Component<FameWidget>("FameWidget");
    types.Invokable<FameWidget>("FameLevelRewardClick", &FameWidget::FameLevelRewardClick);
    types.Invokable<FameWidget>("FameLevelHelp", &FameWidget::FameLevelHelp);
    types.Component<OfferwallWidget>("OfferwallWidget");
    types.Invokable<OfferwallWidget>("ShowOfferwall", &OfferwallWidget::ShowOfferwall);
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
    // The same registry goes on to these three, so one call to this function covers their types as
    // well.
    RegisterTooltipTypes(types);
    RegisterPopupTypes(types);
    RegisterBlueprintViewTypes(types);
}

namespace {

// T needs a member KeyClass whose address can be taken; a class without one fails to compile at
// its KeysOf call instead of being left out silently.
template <class T>
void KeysOf(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<T>(name, fullName).StaticKeys(korv::localization::StaticLocalization::PassOver(&T::KeyClass));
}

// Nothing is discovered automatically: a class with a KeyClass gets its keys from this library
// only if it has a line here. The full name must be spelled with its namespace by hand.
void RegisterWidgetReflection(korv::TypeRegistrar& registrar) {
    KeysOf<LevelWidget>(registrar, "LevelWidget", "tamrows::client::LevelWidget");
    KeysOf<EnergyMarathonNotificationView>(registrar, "EnergyMarathonNotificationView",
                                           "tamrows::client::EnergyMarathonNotificationView");
    KeysOf<NotEnoughResourcesPopup>(registrar, "NotEnoughResourcesPopup", "tamrows::client::NotEnoughResourcesPopup");
    KeysOf<RewardScreen>(registrar, "RewardScreen", "tamrows::client::RewardScreen");
    KeysOf<FullScreenHelpScreen>(registrar, "FullScreenHelpScreen", "tamrows::client::FullScreenHelpScreen");
    KeysOf<PowerTooltip>(registrar, "PowerTooltip", "tamrows::client::PowerTooltip");
    KeysOf<ChargedDecorTooltip>(registrar, "ChargedDecorTooltip", "tamrows::client::ChargedDecorTooltip");
}

}  // namespace

void RegisterWidgetLibrary() {
    // The initializer of a function-local static runs on the first call only, and C++ makes
    // concurrent first callers wait for it. If RegisterLibrary throws, the static stays
    // uninitialized and the next call tries again. The lambda returns true just to give the static
    // a value.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Widgets", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterWidgetReflection);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
