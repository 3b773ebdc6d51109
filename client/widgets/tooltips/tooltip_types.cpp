/*
 * Ties the tooltip, popup and floating widget classes to the names under which the content system
 * knows them, and ties three button methods to action names. It keeps no state of its own:
 * everything goes into the registry passed in.
 */
#include "client/widgets/tooltips/tooltip_types.h"

#include "client/widgets/popups/inline_popup.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/entity_cost_tooltip.h"
#include "client/widgets/tooltips/floating_icon.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/widgets/tooltips/list_tooltips.h"
#include "client/widgets/tooltips/power_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/widgets/tooltips/timer_tooltip.h"
#include "client/widgets/cash_button.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

void RegisterTooltipTypes(engine::content::ContentTypes& types) {
    // The names are plain literals equal to the class names. Renaming a class does not change its
    // literal, so the registered name stays as it was.
    types.Component<TextTooltip>("TextTooltip");
    // The compiler checks the member pointer but not the string beside it, so a renamed method
    // needs its action name looked at separately.
    types.Invokable<TextTooltip>("ButtonClick", &TextTooltip::ButtonClick);
    types.Component<QuestResourcesTooltip>("QuestResourcesTooltip");
    types.Invokable<QuestResourcesTooltip>("MoveToButtonClick", &QuestResourcesTooltip::MoveToButtonClick);
    types.Component<InlineTooltip>("InlineTooltip");
    types.Component<RewardTooltip>("RewardTooltip");
    types.Component<InlinePopup>("InlinePopup");
    // Its buy and hint buttons are wired when it is created.
    types.Component<ItemStackTooltip>("ItemStackTooltip");
    // Spelled with a capital T in "Tip", in the class and the literal alike, unlike its
    // neighbours.
    types.Component<AwardToolTip>("AwardToolTip");
    types.Component<ChargedDecorTooltip>("ChargedDecorTooltip");
    types.Component<PowerTooltip>("PowerTooltip");
    types.Component<FloatingIcon>("FloatingIcon");
    types.Component<FloatingText>("FloatingText");
    types.Component<EntityCostTooltip>("EntityCostTooltip");
    types.Component<TimerTooltip>("TimerTooltip");
    types.Component<TimerIcons>("TimerIcons");
    types.Component<PermanentTimerEntityUi>("PermanentTimerEntityUi");
    types.Invokable<PowerTooltip>("OnGetPowerButtonClick", &PowerTooltip::OnGetPowerButtonClick);
}

}  // namespace tamrows::client
