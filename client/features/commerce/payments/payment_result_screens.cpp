/*
 * Fills, shows and closes the dialogs that follow a purchase. Each Show wraps its arguments in a
 * lambda that calls SetData on the screen once the framework has made it, so SetData is where the
 * content is chosen. The reward screen also carries state from SetData to Close: the reservation
 * and the flag that rewards are listed, which Close uses up exactly once. Widgets are reached
 * through references that may resolve to nothing, so they are tested before use. The last two
 * functions register the four screens.
 */
#include "client/features/commerce/payments/payment_result_screens.h"

#include <algorithm>
#include <span>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/presentation/audio_utils.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "engine/content/content_types.h"
#include "shared/profile/system_registration.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/special_reward.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {

namespace {

// A reference that resolves to nothing is skipped, so a layout without that widget still works.
void ResultSetActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* shown = object.Get()) shown->SetActive(active);
}

// A null text is handed on to the label as it is; PaymentComplete::SetData passes one when the
// picture has no caption.
void ResultSetText(const engine::core::ObjectRef<LText>& label, korv::localization::LStringPtr text) {
    if (LText* shown = label.Get()) shown->SetText(std::move(text));
}

// Makes a shared copy of a static key, since the labels take their text as a shared pointer.
template <class... T>
korv::localization::LStringPtr ResultKey(const korv::localization::Lkey<T...>& key) {
    return std::make_shared<korv::localization::Lkey<T...>>(key);
}

// The first Special reward that is a placeable world object, or none.
std::vector<configs::ItemStack>::iterator PlaceableReward(std::vector<configs::ItemStack>& rewards) {
    // The reward object is looked up for Special stacks only. A null one fails the cast like any
    // other type, so such a stack simply does not match.
    return std::find_if(rewards.begin(), rewards.end(), [](const configs::ItemStack& stack) {
        if (stack.type != configs::StackType::Special) return false;
        const std::shared_ptr<ISpecialReward> special = ItemStackExtensions::GetSpecialReward(stack);
        return dynamic_cast<const configs::PlayerEntityData*>(special.get()) != nullptr;
    });
}

}  // namespace

// ---- PaymentComplete ----

GUIPromise<PaymentComplete> PaymentComplete::Show(AssetReference<Sprite> image, std::vector<configs::ItemStack> rewards,
                                                  bool onlyText) {
    // The data is captured by value, so it does not matter whether the screen is made during this
    // call or after it has returned.
    Data data{std::move(image), std::move(rewards), onlyText};
    return ShowRaw<PaymentComplete>([data = std::move(data)](PaymentComplete& screen) { screen.SetData(data); });
}

void PaymentComplete::OnCreated() {
    UIScreen<>::OnCreated();
    resources.InitOnCreate();
}

korv::Task<void> PaymentComplete::OnOpen() {
    (void)openAnim.Play();
    // The opening sound is optional; an unset reference plays nothing.
    if (openSound.IsSet()) AudioUtils::PlayUi(openSound);
    return UIScreen<>::OnOpen();
}

void PaymentComplete::SetData(Data data) {
    // SetData may run again on the same screen, so the reservation of the earlier rewards is
    // released before a new one can take its place.
    if (reservation_) reservation_->Dispose();
    reservation_.reset();
    ResultSetActive(iconGroup, false);
    bool iconShown = false;
    std::vector<configs::ItemStack> rewards = std::move(data.rewards);
    // True for an empty list as well, so a purchase without rewards also shows its own picture.
    const bool onlyPoints = std::all_of(rewards.begin(), rewards.end(), [](const configs::ItemStack& stack) {
        return stack.type == configs::StackType::TamrowerPoints;
    });
    if (onlyPoints) {
        ResultSetText(iconText, nullptr);
        ResultSetActive(iconGroup, true);
        iconShown = true;
        if (engine::ui::SpriteImage* image = icon.Get()) {
            BundlerImageUtils::SetImageSpriteAsync(*image, SpriteReference(data.image.assetGuid), true, false);
        }
    } else if (!data.onlyText) {
        // The iterator points into the local list, so the icon and the description have to be read
        // before the erase below makes it invalid.
        const auto placeable = PlaceableReward(rewards);
        if (placeable != rewards.end()) {
            ResultSetActive(iconGroup, true);
            iconShown = true;
            if (engine::ui::SpriteImage* image = icon.Get()) {
                const std::shared_ptr<Icon> stackIcon = ItemStackExtensions::GetIcon(*placeable);
                BundlerImageUtils::SetImageSpriteAsync(*image, stackIcon ? SpriteReference(stackIcon->assetGuid) : SpriteReference(),
                                                       true, false);
            }
            ResultSetText(iconText, UserGlobal::GetDescription(*placeable));
            // Taken out so that it is not shown twice: of a placeable and a stack of coins, the
            // placeable becomes the picture and only the coins are listed and reserved.
            rewards.erase(placeable);
        }
    }
    if (engine::core::SceneObject* group = rewardsGroup.Get()) {
        // With a picture the group shrinks to hasWidgetScale (0.8 by default) on all three axes.
        // The 1.0 matters too, as it undoes the scale left by an earlier SetData.
        const float scale = iconShown ? hasWidgetScale : 1.0f;
        group->localScale = {scale, scale, scale};
    }
    onlyText = data.onlyText;
    ResultSetActive(onlyTextParent, onlyText);
    ResultSetActive(defaultParent, !onlyText);
    if (onlyText) {
        // Nothing is listed or reserved in this mode, so Close has no rewards to fly.
        listed_ = false;
        resources.SetData(std::vector<configs::ItemStack>());
        // The callback goes through a reference instead of this, because the animation may finish
        // after the screen has gone.
        const engine::core::ObjectRef<PaymentComplete> self(this);
        AnimationPlayback playback = onlyTextAnimation.Play();
        if (playback.IsCompleted()) {
            // Without an animation nothing would end the message: it closes at once.
            Close();
        } else {
            playback.OnCompleted([self] {
                if (PaymentComplete* screen = self.Get()) screen->Close();
            });
        }
        return;
    }
    resources.SetData(rewards);
    listed_ = !rewards.empty();
    // The reservation gets its own copy of the listed rewards and is made only when there are
    // some; Close either hands it to the flying rewards or disposes of it.
    if (listed_) reservation_ = std::make_shared<ResourceFake>(std::make_shared<std::vector<configs::ItemStack>>(rewards));
    ResultSetActive(rewardText, listed_);
}

// Both members are emptied as they are read, so a second call neither flies the rewards again nor
// disposes twice and goes straight to the base class.
void PaymentComplete::Close() {
    std::shared_ptr<ResourceFake> reservation = std::exchange(reservation_, nullptr);
    if (!onlyText && std::exchange(listed_, false)) {
        resources.SpawnRewards(reservation);
    } else if (reservation) {
        reservation->Dispose();
    }
    UIScreen<>::Close();
}

// ---- PaymentRejectScreen ----

korv::localization::StaticKeyClass PaymentRejectScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PaymentRejectScreen";
    // The names must match the members, as each pair ties a text key to the name it is registered
    // under.
    type.fields = {StaticKeyField::Key("HeaderCanceled", HeaderCanceled), StaticKeyField::Key("HeaderError", HeaderError),
                   StaticKeyField::Key("MessageCanceled", MessageCanceled), StaticKeyField::Key("MessageError", MessageError)};
    return type;
}

GUIPromise<PaymentRejectScreen> PaymentRejectScreen::Show(bool canceled) {
    return ShowRaw<PaymentRejectScreen>([canceled](PaymentRejectScreen& screen) { screen.SetData(canceled); });
}

void PaymentRejectScreen::SetData(bool canceled) {
    // The flag picks header and message together, so the two texts cannot disagree.
    ResultSetText(header, ResultKey(canceled ? HeaderCanceled : HeaderError));
    ResultSetText(message, ResultKey(canceled ? MessageCanceled : MessageError));
    const bool partner = korv::BuildVersion::Chinese;
    // The two conditions are exact opposites, so one button shows at a time. A failure outside the
    // partner edition gives support without ok; a failure in the partner edition gives ok without
    // support.
    ResultSetActive(support, !canceled && !partner);
    ResultSetActive(ok, canceled || partner);
}

// Does not close the screen itself.
void PaymentRejectScreen::ContactSupport() { OptionalPlugin<Helpshift>::Instance().Show(std::nullopt, std::nullopt); }

void PaymentRejectScreen::OnCreated() {
    UIScreen<>::OnCreated();
    // The listeners are members, so their handlers belong to the same screen whose pointer they
    // capture.
    support_.Listen(support, [this] { ContactSupport(); });
    ok_.Listen(ok, [this] { Close(); });
}

// ---- PowerBoughtMessageBox ----

GUIPromise<PowerBoughtMessageBox> PowerBoughtMessageBox::Show(std::int32_t powerBought) {
    return ShowRaw<PowerBoughtMessageBox>([powerBought](PowerBoughtMessageBox& screen) { screen.SetData(powerBought); });
}

void PowerBoughtMessageBox::SetData(std::int32_t powerBought) {
    ResultSetText(message, GlobalKeys::PlusValue[static_cast<float>(powerBought)]);
}

// ---- PurchaseMessageBox ----

korv::Task<bool> PurchaseMessageBox::Show(korv::localization::LStringPtr title, korv::localization::LStringPtr message,
                                          const IPurchaseData* product) {
    // The product travels as a plain pointer, in the lambda and then in the widgets, so the caller
    // has to keep it alive while the box is open.
    return ShowAndWait<PurchaseMessageBox>(
        [title, message, product](PurchaseMessageBox& box) { box.SetData(title, message, product); });
}

void PurchaseMessageBox::SetData(korv::localization::LStringPtr titleText, korv::localization::LStringPtr messageText,
                                 const IPurchaseData* product) {
    ResultSetText(title, std::move(titleText));
    ResultSetText(message, std::move(messageText));
    // Both widgets get the same product, so the bonus shown belongs to the purchase the buttons
    // offer.
    if (PurchaseButtonPair* pair = button.Get()) pair->SetProduct(product);
    if (TamrowerBonusWidget* widget = advWidget.Get()) widget->SetProduct(product);
}

void PurchaseMessageBox::OnCreated() {
    UIScreen<bool>::OnCreated();
    if (PurchaseButtonPair* pair = button.Get()) {
        purchased_ = pair->purchased().Subscribe([this] {
            // A report that comes after the box has its result is ignored, since the result may be
            // given only once.
            if (!IsCompleted()) CloseWithResult(true);
        });
    }
}

// ---- Registration ----

void RegisterPaymentResultReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    // The short names here are the same as those of the content types below; keep the two lists in
    // step when a screen is added or renamed.
    registrar.Type<PaymentComplete>("PaymentComplete", "tamrows::client::PaymentComplete");
    // The only one of the four with static text keys of its own, hence the extra key registration.
    registrar.Type<PaymentRejectScreen>("PaymentRejectScreen", "tamrows::client::PaymentRejectScreen")
        .StaticKeys(StaticLocalization::PassOver(&PaymentRejectScreen::KeyClass));
    registrar.Type<PowerBoughtMessageBox>("PowerBoughtMessageBox", "tamrows::client::PowerBoughtMessageBox");
    registrar.Type<PurchaseMessageBox>("PurchaseMessageBox", "tamrows::client::PurchaseMessageBox");
}

void RegisterPaymentResultTypes(engine::content::ContentTypes& types) {
    types.Component<PaymentComplete>("PaymentComplete");
    types.Component<PaymentRejectScreen>("PaymentRejectScreen");
    types.Component<PowerBoughtMessageBox>("PowerBoughtMessageBox");
    types.Component<PurchaseMessageBox>("PurchaseMessageBox");
}

}  // namespace tamrows::client
