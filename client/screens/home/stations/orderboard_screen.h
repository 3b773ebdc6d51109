#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/audio_clip.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_list.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_group.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {

class OrderboardScreen;

// One slot of the order board's progress strip towards the next special order. Main thread.
class OrderProgressItemView : public engine::core::Component {
public:
    UIAnimationReference animations;
    engine::core::ObjectRef<engine::ui::SpriteImage> image;

    void SetSprite(const engine::render::Sprite* sprite);
    // Plays the check-in animation.
    void PlayChekIn();

    BOOST_DESCRIBE_CLASS(OrderProgressItemView, (), (animations, image), (), ())
};

// The card of one order on the board, a member of the screen's selection group: the order's
// rewards and kind while it is ready, the cooldown mark while it waits. A tap selects it on the
// owning screen. Main thread.
class OrderView : public TouchReactionButton,
                  public engine::ui::PointerClickReceiver,
                  public ISelectable,
                  public IDataView<std::shared_ptr<Order>> {
public:
    // The selected card's background turn: -3 degrees about the axis facing the viewer.
    static const engine::math::Quaternion Rotated;

    std::shared_ptr<Order> order;
    std::vector<SpriteField> orderTypeBg;
    std::vector<engine::math::Color> textColor;
    engine::core::ObjectRef<engine::ui::SpriteImage> questMarker;
    engine::core::ObjectRef<engine::core::SceneObject> adsMarker;
    engine::core::ObjectRef<engine::ui::SpriteImage> backgroundImage;
    engine::core::ObjectRef<engine::ui::SpriteImage> wait;
    engine::core::ObjectRef<engine::ui::SpriteImage> selection;
    engine::core::ObjectRef<engine::ui::SpriteImage> completable;
    ItemStackList rewards;
    // Played from code only (the scene format has no audio clip fields).
    AssetReference<AudioClip> selectAudio;
    UIAnimationReference newOrderRegularAnim;
    UIAnimationReference newOrderSpecialAnim;
    engine::core::ObjectRef<engine::ui::UiGroup> canvasGroup;

    // The screen the card belongs to (the nearest among its parents); null outside one.
    OrderboardScreen* owner();
    // Binds the card to an order (see the screen's comment for the look by kind and cooldown).
    void SetData(std::shared_ptr<Order> value) override;
    using IDataView<std::shared_ptr<Order>>::SetData;
    // The selection frame is shown; setting it turns the background to Rotated (or back).
    bool selected() const override;
    void SetSelected(bool value) override;
    // Plays the special or the regular new-order animation from the resting pose.
    void PlayNewOrderAnimation();
    // Stops both new-order animations and poses the card at their start.
    void ResetNewOrderAnimation();
    // Selects the card on its screen, then plays selectAudio.
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(OrderView, (TouchReactionButton),
                         (orderTypeBg, textColor, questMarker, adsMarker, backgroundImage, wait, selection, completable,
                          rewards, newOrderRegularAnim, newOrderSpecialAnim, canvasGroup),
                         (), ())

private:
    std::optional<engine::math::Quaternion> rotation_;
    engine::core::ObjectRef<OrderboardScreen> owner_;
};

// The order board: the row of order cards of the Orderboard module, the detail card of the
// selected order with collect, delete and speed-up, and the progress strip towards the next special
// order. It keeps no state of the board itself: it redraws from the module on opening, on every
// change of the Orderboard and Expedition modules while active, when its refresh timer fires (the
// earliest cooldown end or the next speed-up price change) and on ChangeCardInformation. Main thread.
class OrderboardScreen : public UIScreen<> {
public:
    SimpleList<OrderView> orders;
    engine::core::ObjectRef<engine::core::SceneObject> cardStateActive;
    engine::core::ObjectRef<engine::core::SceneObject> specialProgressGroup;
    engine::core::ObjectRef<engine::ui::SpriteImage> cardBackground;
    engine::core::ObjectRef<engine::ui::SpriteImage> cardBackgroundHeader;
    engine::core::ObjectRef<engine::ui::SpriteImage> cardBackgroundQuestIcon;
    ItemStackList activeRewards;
    ItemStackList activeCost;
    engine::core::ObjectRef<engine::ui::Button> collectButton;
    engine::core::ObjectRef<engine::ui::Button> deleteButton;
    engine::core::ObjectRef<engine::core::SceneObject> selectOrderMessage;
    engine::core::ObjectRef<engine::core::SceneObject> content;
    engine::core::ObjectRef<engine::core::SceneObject> adsCard;
    ItemStackList adsRewards;
    engine::core::ObjectRef<RewardVideoButton> adsButton;
    engine::core::ObjectRef<engine::core::SceneObject> cardStateCooldown;
    engine::core::ObjectRef<CashButton> speedupCashButton;
    std::vector<SpriteField> cardBackgroundSprites;
    std::vector<engine::math::Color> cardBackgroundHeaderColors;
    SpriteField progressComplete, progressNotComplete, progressNotCompleteGold;
    std::vector<engine::core::ObjectRef<OrderProgressItemView>> progress;
    engine::core::ObjectRef<engine::ui::SpriteImage> progressSpecial;
    std::int32_t speedupCash = 0;
    engine::core::ObjectRef<LText> speedupTimeLeft;
    AssetReference<AudioClip> sendAudio;
    UIAnimationReference changeCardAnim;
    UIAnimationReference changeCardAfterSendAnim;
    SimpleSelectionGroup<OrderView> selectedOrderCard;
    std::int32_t selectedOrderId = -1;
    std::int32_t progressIndex = 0;
    std::vector<std::shared_ptr<Order>> lastOrders;

    // Opens the board.
    static GUIPromise<OrderboardScreen> Show();

    bool safeToPushAutoScreen() const override { return true; }

    // Makes the card the selected one, plays changeCardAnim and redraws.
    void SelectOrder(OrderView* card);
    bool IsOrderSelected(const OrderView* card) const { return card != nullptr && selectedOrderCard.selected() == card; }
    // The selected card's order; null without one.
    std::shared_ptr<Order> selectedOrder() const;
    // Redraws the screen (the card-change animations call it when the detail card switches).
    void ChangeCardInformation() { Refresh(); }
    // The collect, delete and speed-up buttons: each starts its flow and returns at once.
    void ConfirmCurrentClick();
    void CancelCurrentClick();
    void SpeedupOrderClick();
    // The ads card's rewarded video ended: when granted, the first Ads card is selected and
    // collected.
    void OnAdsRewarded(bool isOk);
    // The card at selectedOrderId plays its new-order animation.
    void PlayNewOrderAnim();

    // The flows behind the buttons. Collect takes the order of card `id` as it was when tapped
    // and sends nothing when another order stands there after the shortage check.
    korv::Task<void> Collect(std::int32_t id);
    korv::Task<void> Delete();
    // One speed-up at a time, under the screen lock: a tap while one runs sends nothing.
    korv::Task<void> Speedup();

    void OnCreated() override;
    void OnDestroying() override;
    void FirstRefresh() override;
    void Refresh() override;
    void Close() override;

    BOOST_DESCRIBE_CLASS(OrderboardScreen, (),
                         (orders, cardStateActive, specialProgressGroup, cardBackground, cardBackgroundHeader,
                          cardBackgroundQuestIcon, activeRewards, activeCost, collectButton, deleteButton,
                          selectOrderMessage, content, adsCard, adsRewards, adsButton, cardStateCooldown,
                          speedupCashButton, cardBackgroundSprites, cardBackgroundHeaderColors, progressComplete,
                          progressNotComplete, progressNotCompleteGold, progress, progressSpecial, speedupTimeLeft,
                          changeCardAnim, changeCardAfterSendAnim),
                         (), ())

private:
    // Binds the cards, plays at most one new-order animation and draws the progress strip.
    void RefreshCards();
    void RefreshProgress();
    // Draws the detail card of the selected card (or the hint without one).
    void RefreshDetail();
    // The index of the first card whose order is (or is not) of kind Ads; -1 when none.
    std::int32_t FirstCard(bool ads) const;

    korv::Subscription adsRewarded_;
    ButtonClickListener collectClick_, deleteClick_, speedupClick_;
    bool speedingUp_ = false;
};

// Registers the order board's component types and invokables under their scene names.
void RegisterOrderboardScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
