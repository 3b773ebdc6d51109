/*
 * Finds the sprite reference to show for an icon or a purchase, working with asset GUIDs and
 * leaving the loading to the image helper. A purchase without its own icon is reduced to one
 * stack, whose icon LargeIconOf looks up. A null purchase or a missing icon ends in an unset
 * reference or a price of 0.
 */
#include "client/visuals/content/global_content_extensions.h"

#include "client/gui/core/bundler_image_utils.h"
#include "client/visuals/content/global_content.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

void GlobalContentExtensions::SetIcon(engine::ui::SpriteImage& image, const std::shared_ptr<Icon>& icon) {
    // The icon's asset as the engine's sprite: the shared icon names the same GUID.
    const SpriteReference sprite = icon ? SpriteReference(icon->assetGuid) : SpriteReference();
    BundlerImageUtils::SetSpriteAsync(image, sprite);
}

namespace {

// Falls back to the stack's ordinary icon when no global content is loaded, so a purchase can
// still show a picture.
AssetReference<Sprite> LargeIconOf(const configs::ItemStack& stack) {
    const GlobalContent* content = GlobalContent::Loaded();
    const std::shared_ptr<Icon> icon = content != nullptr ? content->GetLargeIcon(stack) : ItemStackExtensions::GetIcon(stack);
    return icon ? AssetReference<Sprite>(icon->assetGuid) : AssetReference<Sprite>();
}

}  // namespace

AssetReference<Sprite> GlobalContentExtensions::GetPurchaseImage(const configs::PurchaseData* purchase) {
    if (purchase == nullptr) return {};
    if (purchase->purchaseIcon.IsSet()) return purchase->purchaseIcon;
    if (const auto* cash = dynamic_cast<const configs::CashPurchaseData*>(purchase)) {
        return LargeIconOf(configs::ItemStack::Cash(cash->cashAmount));
    }
    // Stays null for a purchase of neither kind below, and the test after the casts also keeps
    // front() off an empty list.
    const std::vector<configs::ItemStack>* rewards = nullptr;
    if (const auto* bundle = dynamic_cast<const configs::BundlePurchaseData*>(purchase)) rewards = &bundle->rewards;
    if (const auto* offer = dynamic_cast<const configs::OfferPurchaseData*>(purchase)) rewards = &offer->rewards;
    if (rewards == nullptr || rewards->empty()) return {};
    return LargeIconOf(rewards->front());
}

std::int32_t GlobalContentExtensions::PriceCents(const configs::PurchaseData* purchase) {
    return purchase != nullptr ? purchase->priceCents() : 0;
}

}  // namespace tamrows::client
