#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/expeditions/gift_nodes.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ExpeditionTimerGift;

// The main screen's side icon of a running timed gift: the time left to the gift's time with the
// waiting mark, or the ready mark once that time has passed (set when the icon is given its
// gift). A tap opens the gift screen. Spawned by the gift's node behaviour as a special icon.
// Main thread.
class TimerGiftHudIcon : public CustomizableMainScreenIcon, public IDataView<std::shared_ptr<ExpeditionTimerGift>> {
public:
    // Authored: the time left, the mark shown while counting down, the mark shown once ready.
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::core::SceneObject> wait;
    engine::core::ObjectRef<engine::core::SceneObject> complete;
    // The gift shown.
    std::shared_ptr<ExpeditionTimerGift> data;

    // Keeps the gift; `wait` shown and `complete` hidden while its time has not passed, the
    // opposite after; the self-updating time left to it.
    void SetData(std::shared_ptr<ExpeditionTimerGift> gift) override;
    using IDataView<std::shared_ptr<ExpeditionTimerGift>>::SetData;
    // The gift screen of the gift's node (nothing without a gift).
    void OnPointerClick(engine::ui::PointerData& pointer) override;

    BOOST_DESCRIBE_CLASS(TimerGiftHudIcon, (CustomizableMainScreenIcon), (timer, wait, complete), (), ())
};

// The screen of a timed gift: its countdown and waiting description until the gift's time, then
// the take-reward button and the ready description; it refreshes itself when the time comes. It
// leads the player to the gift on the map and shows the gift's rewards in a tooltip. A gift
// without a record (not started) shows neither the countdown nor the take-reward button.
// Main thread.
class TimerGiftScreen : public UIScreen<> {
public:
    // Authored: the time left (its parent holds the countdown), the take-reward button (it leads
    // to the gift, which is taken on the map), the rectangle the reward tooltip stands over (a tap
    // on it shows the rewards), the two descriptions.
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::ui::Button> takeRewardButton;
    engine::core::ObjectRef<engine::ui::UiRect> showButton;
    engine::core::ObjectRef<LText> descText;
    engine::core::ObjectRef<LText> descCompleteText;
    // The gift shown.
    std::shared_ptr<configs::ENodeTimerGift> node;

    // Opens the screen for the gift (no skin).
    static GUIPromise<TimerGiftScreen> Show(std::shared_ptr<configs::ENodeTimerGift> gift);
    void SetData(std::shared_ptr<configs::ENodeTimerGift> gift) { node = std::move(gift); }

    // Listens to the take-reward button and the reward rectangle.
    void OnCreated() override;
    // The base; then from the node's record: before its time the countdown (the refresh armed at
    // the time) and the waiting description, after it the take-reward button and the ready
    // description; without a record neither the countdown nor the button.
    void Refresh() override;
    // Points at the gift's map object, switching to its scene first when needed (no warning).
    void OnShowTimerGiftClick();
    // The tooltip of the gift's award over `showButton`, above it, with the award icon.
    void OnShowRewardClick();

    BOOST_DESCRIBE_CLASS(TimerGiftScreen, (), (timer, takeRewardButton, showButton, descText, descCompleteText), (), ())

private:
    ButtonClickListener takeClick_, rewardClick_;
};

// The gift icon's and screen's component types and invokables.
void RegisterTimerGiftScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
