#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/audio_clip.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/asset_reference.h"

namespace korv {
class TypeRegistrar;
}

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ResourceFake;

// What a finished purchase gave: the purchase's picture when it gave only Tamrower points, a
// placeable object as the picture with its description, and the (other) rewards listed; in text-only
// mode only the message plays and the screen closes by itself. Closing flies the listed rewards to
// the HUD. Main thread.
class PaymentComplete : public UIScreen<> {
public:
    struct Data {
        AssetReference<Sprite> image;
        std::vector<configs::ItemStack> rewards;
        bool onlyText = false;
    };

    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> iconText;
    ItemStackList resources;
    engine::core::ObjectRef<engine::core::SceneObject> rewardText;
    engine::core::ObjectRef<engine::core::SceneObject> defaultParent;
    engine::core::ObjectRef<engine::core::SceneObject> onlyTextParent;
    bool onlyText = false;
    UIAnimationReference onlyTextAnimation;
    engine::core::ObjectRef<engine::core::SceneObject> iconGroup;
    UIAnimationReference openAnim;
    AssetReference<AudioClip> openSound;
    engine::core::ObjectRef<engine::core::SceneObject> rewardsGroup;
    float hasWidgetScale = 0.8f;

    static GUIPromise<PaymentComplete> Show(AssetReference<Sprite> image, std::vector<configs::ItemStack> rewards, bool onlyText);

    void SetData(Data data);
    // Flies the listed rewards (not in text-only mode), then closes.
    void Close() override;
    korv::Task<void> OnOpen() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PaymentComplete, (),
                         (icon, iconText, resources, rewardText, defaultParent, onlyTextParent, onlyTextAnimation, iconGroup,
                          openAnim, openSound, rewardsGroup, hasWidgetScale),
                         (), ())

private:
    std::shared_ptr<ResourceFake> reservation_;
    bool listed_ = false;
};

// A purchase was cancelled or failed: a failure outside the partner edition offers the support
// chat, a cancel (or the partner edition) the ok button. Main thread.
class PaymentRejectScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> HeaderCanceled = "Покупка отменена";
    static inline korv::localization::Lkey<> HeaderError = "Покупка не удалась";
    static inline korv::localization::Lkey<> MessageCanceled = "Покупка была отменена";
    static inline korv::localization::Lkey<> MessageError = "Ты можешь нажать на кнопку чтобы попросить о помощи";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<LText> message;
    engine::core::ObjectRef<engine::core::SceneObject> support;
    engine::core::ObjectRef<engine::core::SceneObject> ok;

    static GUIPromise<PaymentRejectScreen> Show(bool canceled);
    void SetData(bool canceled);
    // Opens the support chat.
    void ContactSupport();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PaymentRejectScreen, (), (header, message, support, ok), (), ())

private:
    ButtonClickListener support_;
    ButtonClickListener ok_;
};

// The power bought at the power station: "+[value]".
class PowerBoughtMessageBox : public UIScreen<> {
public:
    engine::core::ObjectRef<LText> message;

    static GUIPromise<PowerBoughtMessageBox> Show(std::int32_t powerBought);
    void SetData(std::int32_t powerBought);

    BOOST_DESCRIBE_CLASS(PowerBoughtMessageBox, (), (message), (), ())
};

// A message box with a purchase button pair: it closes with true once the pair reports the
// purchase; closed otherwise it gives false. Main thread.
class PurchaseMessageBox : public UIScreen<bool> {
public:
    engine::core::ObjectRef<LText> title;
    engine::core::ObjectRef<LText> message;
    engine::core::ObjectRef<PurchaseButtonPair> button;
    engine::core::ObjectRef<TamrowerBonusWidget> advWidget;

    // True when the purchase succeeded, once the box has closed.
    static korv::Task<bool> Show(korv::localization::LStringPtr title, korv::localization::LStringPtr message,
                                 const IPurchaseData* product);
    void SetData(korv::localization::LStringPtr titleText, korv::localization::LStringPtr messageText, const IPurchaseData* product);
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PurchaseMessageBox, (), (title, message, button, advWidget), (), ())

private:
    korv::Subscription purchased_;
};

// The result screens to the start-up's reflection pass and the content types.
void RegisterPaymentResultReflection(korv::TypeRegistrar& registrar);
void RegisterPaymentResultTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
