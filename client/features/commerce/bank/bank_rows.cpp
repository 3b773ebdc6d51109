/*
 * Fills the bank's bundle rows, cash tiles and bundle contents screen from purchase configs, and
 * registers the bank's component types. Binding a row or tile stores a pointer to its config,
 * fills the widgets and makes sure the row follows its current purchase button, whose event later
 * rebuilds the enclosing bank. Bundle rows also have to cope with being copied from one another,
 * which can leave a reward list pointing into another row. Referenced labels, images and buttons
 * are tested before use, so a layout may leave them out.
 */
#include "client/features/commerce/bank/bank_rows.h"

#include <span>
#include <vector>

#include "client/features/commerce/bank/bank_new_bundles_helper.h"
#include "client/features/commerce/bank/energy_bank_screen.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/show_part.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/runtime/reflected_type.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;


bool IsCash(const ItemStack& stack) {
    return stack.type == configs::StackType::Currency && stack.index == static_cast<std::int32_t>(configs::CurrencyType::Cash);
}

void LoadPurchaseImage(const engine::core::ObjectRef<engine::ui::SpriteImage>& image, const configs::PurchaseData& purchase) {
    engine::ui::SpriteImage* target = image.Get();
    if (target == nullptr) return;
    const AssetReference<Sprite> picture = GlobalContentExtensions::GetPurchaseImage(&purchase);
    BundlerImageUtils::SetImageSpriteAsync(*target, SpriteReference(picture.assetGuid), true, false);
}

// The coupon's bonus group ("+[value]%") while the bonus is above 0.
void ShowBonus(const engine::core::ObjectRef<engine::core::SceneObject>& group, const engine::core::ObjectRef<LText>& label,
               std::int32_t bonus) {
    // The label is written even for a bonus of 0; only the group's visibility depends on the
    // value.
    ShowPart(group, bonus > 0);
    if (LText* text = label.Get()) text->SetText(GlobalKeys::PlusPercentage[static_cast<float>(bonus)]);
}

// The bank a row belongs to rebuilds after the row's purchase: follows the row's current button
// (a layout read after creation sets it later, so binding checks again).
void RebuildOnPurchase(const engine::core::ObjectRef<PurchaseButton>& button, engine::core::Component& row,
                       PurchaseButton*& following, korv::Subscription& subscription) {
    PurchaseButton* target = button.Get();
    // Binding a row again with the same button ends here, so it never subscribes twice.
    // `following` serves only for this comparison and is not dereferenced.
    if (target == following) return;
    following = target;
    // Cleared before the null check, so a row that lost its button holds no subscription to the
    // earlier one.
    subscription = korv::Subscription();
    if (target == nullptr) return;
    // The handler keeps an object reference rather than the row itself, because the row may be
    // gone by the time the event fires.
    const engine::core::ObjectRef<engine::core::Component> self(&row);
    subscription = target->purchased.Subscribe([self] {
        engine::core::Component* alive = self.Get();
        if (alive == nullptr) return;
        // The bank is looked up at the moment of purchase, so a row moved to another parent
        // rebuilds the bank it is in then.
        if (BankScreen* bank = alive->FindInParents<BankScreen>(true)) bank->Rebuild();
    });
}

// The walk starts at the object itself, so an object counts as below itself.
bool IsBelow(const engine::core::SceneObject& object, const engine::core::SceneObject& root) {
    for (const engine::core::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (at == &root) return true;
    }
    return false;
}

// The item view under `root` at the place `object` has under its own bundle row.
ItemStackView* SamePlace(const engine::core::SceneObject& object, const engine::core::SceneObject& root) {
    std::vector<const engine::core::SceneObject*> path;
    const engine::core::SceneObject* at = &object;
    // Collects the objects from `object` up to, but not including, its bundle row. For
    // Row/Rewards/Item the path is Item, Rewards; the loop further down reads it backwards and
    // looks for Rewards, then Item, under `root`.
    while (at != nullptr && at->Get<BundlePackageView>() == nullptr) {
        path.push_back(at);
        at = at->Parent();
    }
    // No bundle row above the object means there is no place to compare.
    if (at == nullptr) return nullptr;
    const engine::core::SceneObject* found = &root;
    for (auto step = path.rbegin(); step != path.rend() && found != nullptr; ++step) {
        const engine::core::SceneObject* next = nullptr;
        for (const engine::core::SceneObject* child : found->Children()) {
            // Steps are matched by name and the first child wins, so siblings sharing a name on
            // this path cannot be told apart.
            if (child->name == (*step)->name) {
                next = child;
                break;
            }
        }
        // A missing name leaves null here, which ends the loop and makes the result null.
        found = next;
    }
    return found != nullptr ? const_cast<engine::core::SceneObject*>(found)->Get<ItemStackView>() : nullptr;
}

}  // namespace

// ---- ItemStackViewTwoValues ----

void ItemStackViewTwoValues::SetData(const ItemStack& stack, std::int32_t newValue) {
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(stack));
    // The stack carries the amount before the bonus and newValue the one after. With 100 and 120
    // the pair is shown, 100 as old and 120 as new; with 100 and 100 only the single value is.
    const bool differs = stack.amount != newValue;
    ShowPart(twoValues, differs);
    ShowPart(noTwoValues, !differs);
    // Filled in both cases, which is harmless as its group is hidden when the values differ.
    if (LText* single = newValueWnenNoTwoValues.Get()) single->SetText(korv::localization::LString::FromInt(stack.amount));
    if (!differs) {
        // A view used earlier for a differing pair may still be animating, so the animation is
        // reset here too.
        anim.Reset();
        return;
    }
    if (LText* old = oldValue.Get()) old->SetText(korv::localization::LString::FromInt(stack.amount));
    if (LText* shown = newValueWnenTwoValues.Get()) shown->SetText(korv::localization::LString::FromInt(newValue));
    anim.Reset();
    (void)anim.Play();
}

// ---- BundlePackageView ----

korv::localization::StaticKeyClass BundlePackageView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "BundlePackageView";
    type.fields = {StaticKeyField::Key("BundleFirstPuchaseGift", BundleFirstPuchaseGift)};
    return type;
}

// The bound bundle, the purchase subscription, the followed button and the click listeners are
// deliberately not copied. If following_ came along, RebuildOnPurchase could take the button for
// one already followed and leave the copy without a subscription.
BundlePackageView::BundlePackageView(const BundlePackageView& other)
    : BoundView<BankScreen>(other), purchaseButton(other.purchaseButton), tamrowBonusWidget(other.tamrowBonusWidget),
      mainImage(other.mainImage), mainReward(other.mainReward),
      giftContainer(other.giftContainer), newContainer(other.newContainer), discountCounainer(other.discountCounainer),
      discountAmount(other.discountAmount), caption(other.caption), bonusGroup(other.bonusGroup), bonus(other.bonus) {
    // Only the authored part of the list: its elements belong to the row copied from (a layout
    // copy assigns the whole list instead; SetData mends that).
    otherRewards.view = other.otherRewards.view;
    otherRewards.separator = other.otherRewards.separator;
    otherRewards.reverseOrder = other.otherRewards.reverseOrder;
}

// The click listeners are bound only here, while the purchase button is checked again on each
// SetData.
void BundlePackageView::OnCreated() {
    engine::core::Component::OnCreated();
    RebuildOnPurchase(purchaseButton, *this, following_, purchased_);
    giftClick_.Listen(giftContainer, [this] { GiftClick(); });
    // The picture's own object acts as the help button, so a row without a picture has no help
    // click.
    if (engine::ui::SpriteImage* picture = mainImage.Get()) helpClick_.Listen(&picture->Owner(), [this] { HelpClick(); });
}

void BundlePackageView::OwnRewardList() {
    // A copied row's reward list arrives with the copied-from row's elements (a copy assigns the
    // whole list): it starts empty over its own template, and the reward views the copy brought
    // along are hidden.
    ItemStackView* blueprint = otherRewards.GetBlueprint();
    // With no template there is nothing to repair, and SetData then lists no further rewards.
    if (blueprint == nullptr) return;
    bool foreign = !IsBelow(blueprint->Owner(), Owner());
    // One live element outside this row is enough to mark the list as foreign, even when the
    // template is already the row's own. References to destroyed elements are passed over.
    for (const auto& instance : otherRewards.instances) {
        if (const ItemStackView* element = instance.Get(); element != nullptr && !IsBelow(element->Owner(), Owner())) foreign = true;
    }
    // A list that already belongs to this row is kept, so repeated binding does not discard it.
    if (!foreign) return;
    // A foreign template is exchanged for the view at the same place in this row: one at
    // Rewards/Item in the source row is looked up as Rewards/Item here.
    ItemStackView* own = IsBelow(blueprint->Owner(), Owner()) ? blueprint : SamePlace(blueprint->Owner(), Owner());
    // With no counterpart the list stays as it was.
    if (own == nullptr) return;
    otherRewards = ItemStackList(own);
    if (engine::core::SceneObject* container = own->Owner().Parent()) {
        for (engine::core::SceneObject* child : container->Children()) {
            // Hides each child beside the template, whatever its component, so anything else
            // placed in that container disappears as well.
            if (child != &own->Owner()) child->SetActive(false);
        }
    }
}

void BundlePackageView::SetData(const configs::BundlePurchaseData& value, std::int32_t couponBonus) {
    // Only the address is kept, and the click handlers and bundle() read it later, so the config
    // object must outlive its use by this row.
    bundle_ = &value;
    RebuildOnPurchase(purchaseButton, *this, following_, purchased_);
    // 1. Button, bonus points, caption and picture.
    if (PurchaseButton* button = purchaseButton.Get()) button->SetProduct(&value);
    if (TamrowerBonusWidget* widget = tamrowBonusWidget.Get()) widget->SetProduct(&value);
    if (LText* label = caption.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(value.caption));
    LoadPurchaseImage(mainImage, value);
    // 2. The main reward, with the coupon's bonus when it is cash.
    const ItemStack main = value.rewards.empty() ? ItemStack() : value.rewards.front();
    // Only a cash main reward grows with the coupon. With a coupon of 20 and 5 pieces of some
    // item, amount stays 5 and the view shows a single value, though the bonus group still
    // appears.
    const std::int32_t amount = couponBonus > 0 && IsCash(main) ? BankScreen::WithCouponBonus(main.amount, couponBonus) : main.amount;
    // A bundle without rewards gets here with a default stack, whose amount equals itself and so
    // also shows as a single value.
    if (ItemStackViewTwoValues* view = mainReward.Get()) view->SetData(main, amount);
    // 3. The coupon's bonus.
    ShowBonus(bonusGroup, bonus, couponBonus);
    // 4. The other rewards.
    const std::span<const ItemStack> rest =
        value.rewards.empty() ? std::span<const ItemStack>() : std::span<const ItemStack>(value.rewards).subspan(1);
    // Has to run before the list is filled, or the rewards would go into the elements of the row
    // this one was copied from. Of three rewards, `rest` holds the second and third; the empty
    // case is split off above because subspan(1) of an empty span is undefined.
    OwnRewardList();
    // A row without an element template lists nothing.
    if (otherRewards.GetBlueprint() != nullptr) otherRewards.SetData(std::vector<ItemStack>(rest.begin(), rest.end()));
    // 5. The discount.
    ShowPart(discountCounainer, value.discount > 0);
    if (LText* label = discountAmount.Get()) label->SetText(GlobalKeys::Discount[static_cast<float>(value.discount)]);
    // 6. The first purchase's gift, which the server adds only to the first payment.
    const bool neverBought =
        korv::Profile::current() == nullptr || configs::IPaymentFacts::Current().CountPurchasesOfType(value.purchaseId) == 0;
    // The gift needs both a configured bonus and no earlier purchase of this purchaseId; without a
    // profile the player counts as never having bought.
    ShowPart(giftContainer, value.firstPurchaseBonus.type != configs::StackType::Nothing && neverBought);
    // 7. The new badge, shown once.
    const bool isNew = korv::Profile::current() != nullptr && BankNewBundlesHelper::IsBundleNew(value);
    ShowPart(newContainer, isNew);
    // Marking comes after the check, since it stores the current time and would make IsBundleNew
    // false at once. The next binding of the same bundle therefore hides the badge. Without a
    // profile isNew is false and nothing is stored.
    if (isNew) BankNewBundlesHelper::MarkBundleOpened(value);
}

void BundlePackageView::GiftClick() {
    // A click before the first SetData has no bundle to describe.
    if (bundle_ == nullptr) return;
    engine::core::SceneObject* anchor = giftContainer.Get();
    AwardToolTip::Show({bundle_->firstPurchaseBonus}, std::make_shared<korv::localization::Lkey<>>(BundleFirstPuchaseGift),
                       anchor != nullptr ? anchor->Get<engine::ui::UiRect>() : nullptr, TooltipPosition::Top);
}

void BundlePackageView::HelpClick() {
    // Changes only what is visible; the stored time was already written when SetData showed the
    // badge.
    ShowPart(newContainer, false);
    if (bundle_ != nullptr) (void)BundleContentsScreen::Show(*bundle_);
}

// ---- CashPackageView ----

CashPackageView::CashPackageView(const CashPackageView& other)
    : engine::core::Component(other), cashAmount(other.cashAmount), purchaseButton(other.purchaseButton),
      tamrowBonusWidget(other.tamrowBonusWidget), icon(other.icon), bonusGroup(other.bonusGroup), bonus(other.bonus) {}

void CashPackageView::OnCreated() {
    engine::core::Component::OnCreated();
    // A copied tile starts with no followed button, because the copy constructor leaves that field
    // at its default, so it subscribes for itself here.
    RebuildOnPurchase(purchaseButton, *this, following_, purchased_);
}

void CashPackageView::SetData(const configs::CashPurchaseData& value, std::int32_t couponBonus) {
    // Kept by address, as in the bundle row, so the config must outlive the tile's use of it.
    cash_ = &value;
    RebuildOnPurchase(purchaseButton, *this, following_, purchased_);
    const std::int32_t amount = couponBonus >= 1 ? BankScreen::WithCouponBonus(value.cashAmount, couponBonus) : value.cashAmount;
    // The plain amount goes in as the stack and the raised one as the new value; swapped, the view
    // would present the raised amount as the old one. Without a coupon both are equal and a single
    // value is shown.
    if (ItemStackViewTwoValues* view = cashAmount.Get()) view->SetData(ItemStack::Cash(value.cashAmount), amount);
    ShowBonus(bonusGroup, bonus, couponBonus);
    if (PurchaseButton* button = purchaseButton.Get()) button->SetProduct(&value);
    if (TamrowerBonusWidget* widget = tamrowBonusWidget.Get()) widget->SetProduct(&value);
    LoadPurchaseImage(icon, value);
}

// ---- BundleContentsScreen ----

BundleContentsScreen::BundleContentsScreen(const BundleContentsScreen& other)
    : UIScreen<>(other), header(other.header), list(other.list), purchase(other.purchase),
      tamrowBonusWidget(other.tamrowBonusWidget) {}

GUIPromise<BundleContentsScreen> BundleContentsScreen::Show(const configs::BundlePurchaseData& bundle) {
    // Passes on just the pointer, so the bundle must still exist when SetData reads it.
    return ShowRaw<BundleContentsScreen>(&bundle);
}

void BundleContentsScreen::OnCreated() {
    UIScreen<>::OnCreated();
    list.InitOnCreate();
    if (PurchaseButtonPair* pair = purchase.Get()) {
        // The event may outlast the screen, so the handler goes through a reference that turns
        // null once the screen is destroyed.
        const engine::core::ObjectRef<BundleContentsScreen> self(this);
        purchased_ = pair->purchased().Subscribe([self] {
            if (BundleContentsScreen* screen = self.Get()) screen->Close();
        });
    }
}

void BundleContentsScreen::SetData(const configs::BundlePurchaseData* bundle) {
    // A null bundle leaves the widgets as they are.
    if (bundle == nullptr) return;
    if (LText* label = header.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(bundle->caption));
    // Lists every reward, the first included, unlike the row, which shows that one separately.
    if (list.GetBlueprint() != nullptr) list.SetData(bundle->rewards);
    if (PurchaseButtonPair* pair = purchase.Get()) pair->SetProduct(bundle);
    if (TamrowerBonusWidget* widget = tamrowBonusWidget.Get()) widget->SetProduct(bundle);
}

// ---- Registration ----

void RegisterBankReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    // The row is the one type here registered with static keys, which is how its gift caption gets
    // into localization.
    registrar.Type<BundlePackageView>("BundlePackageView", "tamrows::client::BundlePackageView")
        .StaticKeys(StaticLocalization::PassOver(&BundlePackageView::KeyClass));
    registrar.Type<BankScreen>("BankScreen", "tamrows::client::BankScreen");
    registrar.Type<EnergyBankScreen>("EnergyBankScreen", "tamrows::client::EnergyBankScreen");
    registrar.Type<BundleContentsScreen>("BundleContentsScreen", "tamrows::client::BundleContentsScreen");
}

void RegisterBankTypes(engine::content::ContentTypes& types) {
    // The strings are the names the components are registered under, so renaming a C++ class does
    // not call for changing them.
    types.Component<BankScreen>("BankScreen");
    types.Component<EnergyBankScreen>("EnergyBankScreen");
    types.Component<BundleContentsScreen>("BundleContentsScreen");
    types.Component<BundlePackageView>("BundlePackageView");
    types.Component<CashPackageView>("CashPackageView");
    types.Component<ItemStackViewTwoValues>("ItemStackViewTwoValues");
    types.Component<BankPackageView>("BankPackageView");
}

}  // namespace tamrows::client
