#pragma once

#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/text_input.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The screen of the partner return promotion (the active partner campaign). While the current
// step asks for the player's action (and its window has not ended) it sends the player to the
// stage's partner page and takes the promo code the partner gives out; a valid code advances the
// campaign, shows the gift and closes the screen. Otherwise it shows the countdown to the next
// action window. The first stage has parts of its own. The buttons are bound to the operations
// in the screen's scene. Main thread.
class PartnerOfferScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> RewardTooltipTitle = "Награды";
    static inline korv::localization::Lkey<> WrongPromoCode = "Промокод не найден или больше недействителен";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<engine::core::SceneObject> notActivatedParent;
    engine::core::ObjectRef<engine::core::SceneObject> activatedParent;
    engine::core::ObjectRef<engine::core::SceneObject> firstGiftParent;
    engine::core::ObjectRef<engine::core::SceneObject> otherGiftParent;
    engine::core::ObjectRef<engine::core::SceneObject> firstDescription;
    engine::core::ObjectRef<engine::core::SceneObject> otherDescription;
    engine::core::ObjectRef<engine::ui::TextInput> promocodeInput;
    engine::core::ObjectRef<engine::core::SceneObject> activateButton;
    engine::core::ObjectRef<engine::core::SceneObject> applyPromoButton;
    engine::core::ObjectRef<engine::core::SceneObject> okWaitButton;
    engine::core::ObjectRef<engine::core::SceneObject> hintButton;
    engine::core::ObjectRef<LText> timerTextActive;
    engine::core::ObjectRef<LText> timerTextNotActive;
    FullScreenHelpPage helpPage;
    // Pictures of the scene (each may be missing): the campaign's icon and the current stage's
    // first gift.
    engine::core::ObjectRef<engine::ui::SpriteImage> partnerPicture;
    engine::core::ObjectRef<engine::ui::SpriteImage> firstGiftPicture;
    engine::core::ObjectRef<engine::ui::SpriteImage> otherGiftPicture;

    static GUIPromise<PartnerOfferScreen> Show();
    // Once no automatic popup is showing: opens the screen; completes when it closes.
    static korv::Task<void> ShowWhenFree();
    // The screen is the top screen.
    static bool OnTop();
    // The stage's address with the player's profile id in place of "{0}" (every one of them).
    static std::string TargetUrl(const configs::BaseReturnBonusData::ReturnBonusStage& stage);

    // Follows the ComebackBonus module while open (its first run is at once).
    korv::Task<void> OnOpen() override;
    // Stops following the module, then closes.
    void Close() override;

    // The two states (action requested or waiting), the first-stage or later-stage parts and the
    // two countdowns to the end of the action window (or to the next one); the requested state's
    // countdown runs this again when it ends.
    void UpdateState();
    // Opens the stage's partner page (with the analytics event "YandexOfferOpenUrl") while the
    // action is requested.
    void OnGotoUrlClicked();
    // Sends the entered code while the action is requested: a code that awards shows the gift and
    // closes the screen; one that awards nothing, or a failed request, shows WrongPromoCode at the
    // input and keeps the screen. A blank code sends nothing.
    korv::Task<void> OnApplyPromocodeClicked();
    // The scene's binding of the apply button: OnApplyPromocodeClicked, not awaited.
    void ApplyPromocode();
    // The current stage's gift in a reward tooltip above the hint button; nothing without a stage.
    void OnHintClicked();
    void OnHelpClicked();
    void OnCloseRequested();

    BOOST_DESCRIBE_CLASS(PartnerOfferScreen, (),
                         (notActivatedParent, activatedParent, firstGiftParent, otherGiftParent, firstDescription, otherDescription,
                          promocodeInput, activateButton, applyPromoButton, okWaitButton, hintButton, timerTextActive,
                          timerTextNotActive, helpPage, partnerPicture, firstGiftPicture, otherGiftPicture),
                         (), ())

private:
    bool ActionRequested() const;
    void SetButtonsInteractable(bool interactable);

    korv::Subscription moduleChanged_;
    // An operation on the two action buttons runs: the scene's click handlers call in even while
    // the buttons are not interactable, so the operations keep to this themselves.
    bool busy_ = false;
};

}  // namespace tamrows::client
