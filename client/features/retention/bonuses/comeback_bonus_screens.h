#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The comeback reward: the rewards the module holds for a returning player. However the screen
// closes (its collect button, the back key), the close collects them (ComebackBonus.
// CollectComebackBonus) and flies the awarded stacks to the HUD; a refused collection flies
// nothing. Main thread.
class ComebackBonusScreen : public UIScreen<> {
public:
    ItemStackList bonusList;
    engine::core::ObjectRef<engine::core::SceneObject> collectButton;

    static GUIPromise<ComebackBonusScreen> Show();

    void OnCreated() override;
    void Refresh() override;
    korv::Task<void> OnClose() override;

    BOOST_DESCRIBE_CLASS(ComebackBonusScreen, (), (bonusList, collectButton), (), ())

private:
    ButtonClickListener collect_;
};

// The come-back-tomorrow gift: the time left until it can be claimed (the timer hides and the
// collect button enables by itself once it can), a hint tooltip and the collect button. Every
// close claims the gift first (a claim before its time awards nothing), so a close after the
// collect button sends a second claim, which the rule ignores. Main thread.
class ComeBackTomorrowScreen : public UIScreen<> {
public:
    engine::core::ObjectRef<LText> timerText;
    engine::core::ObjectRef<engine::core::SceneObject> cantClaimImage;
    engine::core::ObjectRef<engine::core::SceneObject> canClaimImage;
    engine::core::ObjectRef<engine::core::SceneObject> collectButton;
    engine::core::ObjectRef<engine::core::SceneObject> hintButton;
    engine::core::ObjectRef<engine::core::SceneObject> timerParent;
    // The gift's pictures in the two states (each may be missing): the config's icon.
    engine::core::ObjectRef<engine::ui::SpriteImage> readyPicture;
    engine::core::ObjectRef<engine::ui::SpriteImage> waitingPicture;

    static GUIPromise<ComeBackTomorrowScreen> Show();
    // Once no automatic popup is showing: opens the screen; completes when it closes.
    static korv::Task<void> ShowWhenFree();
    // The screen is the top screen.
    static bool OnTop();
    // Claims the gift (ComebackBonus.ClaimComeBackTomorrow) and flies what it awards to the HUD.
    static korv::Task<void> Claim();

    void OnCreated() override;
    // The timer while the gift cannot be claimed (counting down to the claim time, refreshing again
    // once it is reached), the collect button and the two pictures by whether it can be claimed.
    void Refresh() override;
    // Starts a claim, then closes.
    void Close() override;
    // The config's hint in a tooltip above the hint button.
    void OnHintClicked();
    // The collect button: not interactable while the claim runs, then the screen closes.
    korv::Task<void> OnCollectClicked();

    BOOST_DESCRIBE_CLASS(ComeBackTomorrowScreen, (),
                         (timerText, cantClaimImage, canClaimImage, collectButton, hintButton, timerParent, readyPicture,
                          waitingPicture),
                         (), ())

private:
    ButtonClickListener collect_;
    ButtonClickListener hint_;
};

}  // namespace tamrows::client
