#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/quest_tutorials.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/home/plane.h"

namespace tamrows::client {

// One stack a plane slot asks for: `empty` while it still waits to be loaded, `full` once loaded.
// A click on a waiting stack opens the load tooltip for it and its slot. Main thread.
class PlaneItem : public ItemStackViewWithTooltip {
public:
    engine::core::ObjectRef<engine::core::SceneObject> full;
    engine::core::ObjectRef<engine::core::SceneObject> empty;

    std::int32_t slotId() const { return slotId_; }
    using ItemStackViewWithTooltip::SetData;
    // The base binding, the loaded marks and the slot of the nearest PlaneSlotView above.
    void SetData(configs::ItemStack stack) override;
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(PlaneItem, (ItemStackViewWithTooltip), (full, empty), (), ())

private:
    std::int32_t slotId_ = 0;
};

// One cargo slot of the plane: its stacks and, until all are loaded, "loaded / asked". Main thread.
class PlaneSlotView : public engine::core::Component {
public:
    engine::core::ObjectRef<LText> completedCount;
    engine::core::ObjectRef<engine::ui::SpriteImage> completedImage;
    SpriteField completeSprite;
    SimpleList<PlaneItem> items;
    // The slot's index in the module, set on the layout.
    std::int32_t slotId = 0;

    void SetData(const modules::Plane::Slot& slot);
    // Empties the slot (the waiting phase).
    void Clear();
    void OnCreated() override { items.InitOnCreate(); }

    BOOST_DESCRIBE_CLASS(PlaneSlotView, (), (completedCount, completedImage, completeSprite, items, slotId), (), ())
};

// One reward row of the plane: its stacks, marked when the row is earned. Main thread.
class PlaneSlotRewardView : public engine::core::Component,
                            public IDataView<std::pair<std::vector<configs::ItemStack>, bool>> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> completeImage;
    SpriteField completeSprite;
    ItemStackList rewards;

    using IDataView<std::pair<std::vector<configs::ItemStack>, bool>>::SetData;
    void SetData(std::pair<std::vector<configs::ItemStack>, bool> row) override;
    void OnCreated() override { rewards.InitOnCreate(); }

    BOOST_DESCRIBE_CLASS(PlaneSlotRewardView, (), (completeImage, completeSprite, rewards), (), ())
};

// The tooltip that loads one stack into one slot: what the load pays (coins and experience by the
// item's order values), the load button and, while the player holds too little, where to get it.
// Main thread.
class PlaneItemTooltip : public GlobalToolTip, public IDataView<std::pair<configs::ItemStack, std::int32_t>> {
public:
    static inline korv::localization::Lkey<> LoadText = "Загрузить";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<ItemStackViewWithTooltip> itemView;
    ItemStackList rewardsList;
    engine::core::ObjectRef<engine::core::SceneObject> showButton;
    engine::core::ObjectRef<LText> loadText;
    engine::core::ObjectRef<engine::ui::Button> loadButton;
    configs::ItemStack item;
    std::int32_t slot = 0;
    std::shared_ptr<TutorialHint> tutorial;

    // Opens the tooltip for the stack of slot `slotId` at the target, in its authored position.
    static GUIPromise<PlaneItemTooltip> Show(const configs::ItemStack& stack, std::int32_t slotId, engine::ui::UiRect* target);

    using IDataView<std::pair<configs::ItemStack, std::int32_t>>::SetData;
    void SetData(std::pair<configs::ItemStack, std::int32_t> data) override;
    // Loads the stack: the shortage check, then Plane.CompleteOrder under the screen lock; the
    // payment flies from the plane item and the tooltip closes.
    void OnSendButtonClick();
    korv::Task<void> Load();
    // Closes and runs the hint to where the item is obtained.
    void OnShowButtonClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PlaneItemTooltip, (GlobalToolTip), (itemView, rewardsList, showButton, loadText, loadButton), (), ())

private:
    ButtonClickListener loadClick_, showClick_;
};

// The plane: its slots while it loads, the countdown to its leaving or to the next plane, the
// reward rows with the earned ones marked, the send panel and the ways to bring the next plane
// early. It keeps no state of the plane itself: it redraws from the Plane module on opening, on
// every change of the module while active and when its refresh timer fires; a plane whose time
// has come is started by the redraw. Main thread.
class PlaneScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> LoadFullText = "Самолет готов к отправке!";
    static inline korv::localization::Lkey<> LoadNotFullText = "Отправить самолёт?";
    static inline korv::localization::Lkey<> PlaneNotReady = "Выполните хотя бы один заказ, что бы отправить самолет";
    static inline korv::localization::Lkey<std::int32_t> PlaneTimeoutText =
        "Остались пустые отсеки! А следущий рейс только через [hours] часов.";
    static korv::localization::StaticKeyClass KeyClass();

    std::vector<engine::core::ObjectRef<PlaneSlotView>> slots;
    SimpleList<PlaneSlotRewardView> rewards;
    SimpleList<PlaneSlotRewardView> sendRewards;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::ui::Button> sendButton;
    SpriteField inactiveButtonSprite;
    engine::core::ObjectRef<engine::core::SceneObject> activePlate, inactivePlate;
    engine::core::ObjectRef<LText> sendHeader, timeoutText;
    engine::core::ObjectRef<engine::core::SceneObject> sendPanel;
    engine::core::ObjectRef<engine::core::SceneObject> continueLoadingButton, fullText, notFullText, confirmSendingText;
    ItemStackList nextOrderList;
    engine::core::ObjectRef<CashButton> callPlaneButton;
    engine::core::ObjectRef<ItemStackView> speedUpItemView;
    engine::core::ObjectRef<engine::ui::SpriteImage> pilotIcon;
    SpriteField pilotNotReady;
    engine::core::ObjectRef<LText> timeLeftText, timeLeftWaitPlaneText;
    engine::core::ObjectRef<engine::ui::Button> confirmSendButton, speedupItemButton, speedupItemHelpButton;
    bool canSend = false;
    std::shared_ptr<configs::ItemData> speedupItem;

    // Opens the plane screen.
    static GUIPromise<PlaneScreen> Show();
    // The Plane module of the current profile.
    static modules::Plane& plane();

    bool fadeTopScreen() const override { return true; }

    // Opens the send panel when some stack is loaded, else the PlaneNotReady tooltip over the
    // send button.
    void OnSendButtonClick();
    // Sends the plane: the screen closes first, then Plane.Send under the screen lock; the rewards
    // fly from the screen.
    void SendPlane();
    // Brings the next plane for the cash shown on callPlaneButton (checked by the button).
    void CallPlane();
    // Brings the next plane for one speed-up item; without one, explains the item instead.
    void SpeedupForItemClick();
    void OnSpeedUpItemHelpClick();
    // Opens or closes the send panel with its fade (one panel routine at a time).
    void SetActiveSendPanel(bool active);

    // The redraw as a flow: starts a plane whose time has come, then draws.
    korv::Task<void> RefreshFlow();
    korv::Task<void> Send();
    korv::Task<void> StartPlane(std::int32_t cash);

    void OnCreated() override;
    void Refresh() override;
    void Close() override;

    BOOST_DESCRIBE_CLASS(PlaneScreen, (),
                         (slots, rewards, sendRewards, timer, sendButton, inactiveButtonSprite, activePlate, inactivePlate,
                          sendHeader, timeoutText, sendPanel, continueLoadingButton, fullText, notFullText,
                          confirmSendingText, nextOrderList, callPlaneButton, speedUpItemView, pilotIcon, pilotNotReady,
                          timeLeftText, timeLeftWaitPlaneText, confirmSendButton, speedupItemButton, speedupItemHelpButton),
                         (), ())

private:
    void Draw();
    void StopPanelRoutine();
    engine::loop::RoutineTask PanelRoutine(bool active, float seconds);

    engine::loop::RoutineHandle panelRoutine_;
    // A start sent by a redraw is still awaited: later redraws send no second one.
    bool starting_ = false;
    ButtonClickListener sendClick_, confirmClick_, continueClick_, callClick_, itemClick_, itemHelpClick_;
};

// Registers the plane screen's component types and invokables, and its static keys.
void RegisterPlaneScreenTypes(engine::content::ContentTypes& types);
void RegisterPlaneScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
