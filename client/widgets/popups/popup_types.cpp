/*
 * Ties the names that authored content uses to the popup classes and to the member functions that
 * can be called on them. RegisterPopupTypes adds two kinds of entry to the ContentTypes it is
 * given: a component entry that makes a class known by name, and an invokable entry that makes one
 * of its methods callable by name. The names are plain strings, so renaming a class or method in
 * C++ leaves the authored name as it is.
 */
#include "client/widgets/popups/popup_types.h"

#include "client/widgets/popups/energy_marathon_notification.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/widgets/popups/not_enough_for_chests_screen.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/popups/progress_view.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/cash_button.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

void RegisterPopupTypes(engine::content::ContentTypes& types) {
    // Their buy buttons are wired when they are created.
    types.Component<NotEnoughResourcesPopup>("NotEnoughResourcesPopup");
    types.Component<NotEnoughForChestsScreen>("NotEnoughForChestsScreen");
    // The show animation's end event and the template's lock check on opening.
    types.Component<RewardScreen>("RewardScreen");
    // SetData also runs AnimationComplete, from the callback it gives the animation or directly
    // when there is none.
    types.Invokable<RewardScreen>("AnimationComplete", &RewardScreen::AnimationComplete);
    types.Invokable<RewardScreen>("DoLockedScreenChecks", &RewardScreen::DoLockedScreenChecks);
    types.Component<MainScreenNotificationViewGenericProgress>("MainScreenNotificationViewGenericProgress");
    types.Component<ResourceCount>("ResourceCount");
    types.Component<EnergyMarathonNotificationView>("EnergyMarathonNotificationView");
    types.Invokable<EnergyMarathonNotificationView>("ShowHint", &EnergyMarathonNotificationView::ShowHint);
    // The authored name differs from the member here: content says ShowHelpScreen, the code runs
    // ShowHelpScreenClick. GiftView's two entries below drop the Click ending in the same way.
    types.Invokable<EnergyMarathonNotificationView>("ShowHelpScreen", &EnergyMarathonNotificationView::ShowHelpScreenClick);
    types.Invokable<EnergyMarathonNotificationView>("CloseWithAnim", &EnergyMarathonNotificationView::CloseWithAnim);
    types.Component<FullScreenHelpScreen>("FullScreenHelpScreen");
    types.Component<GiftsScreen>("GiftsScreen");
    types.Component<GiftView>("GiftView");
    types.Invokable<GiftView>("PlaceDecor", &GiftView::PlaceDecorClick);
    types.Invokable<GiftView>("MoveToHome", &GiftView::MoveToHomeClick);
    types.Component<ProgressView>("ProgressView");
    types.Invokable<ProgressView>("ScrollToNextAward", &ProgressView::ScrollToNextAward);
    // No invokable is needed for the element, since its taps arrive through PointerClickReceiver.
    types.Component<ProgressViewElement>("ProgressViewElement");
}

}  // namespace tamrows::client
