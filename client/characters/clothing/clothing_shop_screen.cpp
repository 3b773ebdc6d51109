/*
 * Runs the pattern shop: each element sells one clothing pattern, and the screen around them
 * follows the active clothing set. RefreshCurrentShop is the hub: the first refresh calls it, it
 * arms a timer for the end of a running set, and that timer calls it again to work out the mode
 * anew. The mode it stores in isLastChance decides how Close behaves: a plain close, or a
 * confirmation that may end the clothing-set event. A purchase touches the tailor too, through the
 * seen-pattern set both screens use.
 */
#include "client/characters/clothing/clothing_shop_screen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_event.h"
#include "client/characters/clothing/detail/clothing_profile.h"
#include "client/characters/clothing/detail/clothing_ui.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using clothing_detail::ScreenLockScope;

// Whether the player owns the entry's pattern or its clothing (nothing left to buy).
bool Owned(const configs::ClothingShopEntry& entry) {
    // An entry without clothing, or a player without the clothes module, counts as not owned, so
    // callers that need a real clothing have to test for it themselves, as SetData does.
    const modules::Roleplaying* roleplaying = clothing_detail::Roleplaying();
    if (!entry.clothing || roleplaying == nullptr) return false;
    return roleplaying->UserHasPattern(*entry.clothing) || roleplaying->UserHasClothes(*entry.clothing);
}

void SetActive(const engine::core::ObjectRef<engine::core::SceneObject>& part, bool active) {
    if (engine::core::SceneObject* object = part.Get()) object->SetActive(active);
}

}  // namespace

void ClothingShopElement::SetData(configs::ClothingShopEntry entry) {
    data = std::move(entry);
    if (engine::ui::SpriteImage* image = icon.Get()) {
        GlobalContentExtensions::SetIcon(*image, data.clothing ? data.clothing->ClothesIcon(configs::AvatarBody::Gender::Any) : nullptr);
    }
    const bool buyable = data.clothing && !Owned(data);
    SetActive(purchaseButton, buyable);
    SetActive(collected, !buyable);
    if (buyable) {
        if (ItemStackView* view = price.Get()) view->SetData(data.price);
    }
}

korv::Task<void> ClothingShopElement::PurchaseClick() {
    // The entry is copied and the element held by reference because both waits below can outlast
    // them: the list may refill the element or destroy it meanwhile.
    const configs::ClothingShopEntry entry = data;
    if (!entry.clothing) co_return;
    const engine::core::ObjectRef<ClothingShopElement> self(this);
    const bool covered = co_await UserGlobal::EnsureEnough(entry.price, entry.clothing.get(), true);
    if (!covered) co_return;
    // Taken only once the price is covered, so the lock does not span the wait in EnsureEnough.
    const ScreenLockScope lock;
    auto request = std::make_shared<modules::Roleplaying::PurchaseClothes>();
    request->clothes = entry.clothing;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // ClothingCraftElementView::IsKnown looks in this set, so a pattern left in it would appear in
    // the tailor without the "new" mark. This runs only after the purchase has returned without
    // throwing.
    ClothingCraftScreen::patternKnownSet().Remove(entry.clothing);
    (void)RewardScreen::Show(response ? response->rewards : std::vector<configs::ItemStack>(), clothing_detail::Text(GlobalKeys::Reward), nullptr,
                             RewardAnimation::Box);
    if (ClothingShopElement* element = self.Get()) element->SetData(entry);
}

void ClothingShopElement::PurchaseAction() { AwaitableExtensions::Eat(PurchaseClick()); }

void ClothingShopElement::OnCreated() { purchaseClick_.Listen(purchaseButton, [this] { PurchaseAction(); }); }

// The fields are listed by hand, so a key added to the screen has to be added here or in
// OfferKeyClass for the key pass to see it.
korv::localization::StaticKeyClass ClothingShopScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ClothingShopScreen";
    type.fields = {StaticKeyField::Key("LastChancePopup", LastChancePopup), StaticKeyField::Key("HeaderText", HeaderText)};
    return type;
}

korv::localization::StaticKeyClass ClothingShopScreen::OfferKeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "OfferScreen";
    type.fields = {StaticKeyField::Key("TimeOutHeader", TimeOutHeader)};
    return type;
}

ClothingShopScreen::ClothingShopScreen() : endTimer_(Action([this] { RefreshCurrentShop(); })) {}

// The timer is built anew, not copied: its callback captures `this`, and a copied one would
// refresh the other screen. An armed schedule and an open confirmation do not carry over either.
ClothingShopScreen::ClothingShopScreen(const ClothingShopScreen& other)
    : UIScreen<>(other), timer(other.timer), header(other.header), shopList(other.shopList), shopListGroup(other.shopListGroup),
      noActiveShop(other.noActiveShop), timerGroup(other.timerGroup), isLastChance(other.isLastChance),
      endTimer_(Action([this] { RefreshCurrentShop(); })) {}

GUIPromise<ClothingShopScreen> ClothingShopScreen::Show() { return ShowRaw<ClothingShopScreen>(); }

bool ClothingShopScreen::HasNewShopSet() {
    if (korv::Profile::current() == nullptr) return false;
    const configs::ClothingShopSet* set = modules::Roleplaying::ActiveShopSet();
    // Sets are told apart by start time alone. After RefreshCurrentShop stores a start of 500,
    // this stays false for that set and turns true for one starting at 900; a different set with
    // the same start would count as seen.
    return set != nullptr && LastScreenOpenTimer::Get(std::string(ClothingShopSet)) != set->starts;
}

void ClothingShopScreen::OnCreated() {
    UIScreen<>::OnCreated();
    shopList.InitOnCreate();
}

void ClothingShopScreen::FirstRefresh() {
    UIScreen<>::FirstRefresh();
    RefreshCurrentShop();
}

void ClothingShopScreen::RefreshCurrentShop() {
    // Disarmed first, so that neither the early return without a set nor an ended set leaves an
    // old schedule running.
    endTimer_.Unschedule();
    const configs::ClothingShopSet* set = korv::Profile::current() != nullptr ? modules::Roleplaying::ActiveShopSet() : nullptr;
    // A set can be active and already ended; that combination is the last-chance mode.
    isLastChance = set != nullptr && ClothingSetEnded(*set);
    if (LText* label = header.Get()) label->SetText(clothing_detail::Text(isLastChance ? TimeOutHeader : HeaderText));
    SetActive(timerGroup, set != nullptr);
    SetActive(shopListGroup, set != nullptr);
    SetActive(noActiveShop, set == nullptr);
    if (set == nullptr) return;
    LastScreenOpenTimer::Set(std::string(ClothingShopSet), set->starts);
    if (ClothesSystem* system = ClothesSystem::Instance()) system->RefreshClothingBuilding();
    std::vector<configs::ClothingShopEntry> entries = set->entries;
    // Works on a copy, as the set itself is const configuration. The partition is stable, so both
    // halves keep the configured order: with A and C owned, A B C D becomes B D A C.
    std::stable_partition(entries.begin(), entries.end(), [](const configs::ClothingShopEntry& entry) { return !Owned(entry); });
    shopList.SetData(entries);
    if (LText* label = timer.Get()) label->SetText(ClothingSetTimerText(*set));
    // An ended set arms nothing, since its end has passed and the timer would have nothing left to
    // wait for.
    if (!isLastChance) endTimer_.Schedule(set->ends);
}

void ClothingShopScreen::Close() {
    if (isLastChance) {
        // One confirmation at a time: a second close while it is asked waits for its answer.
        if (!warning_) AwaitableExtensions::Eat(WarnAndClose());
        return;
    }
    // Without this the timer could still refresh the shop after it has closed.
    endTimer_.Unschedule();
    UIScreen<>::Close();
    if (ClothesSystem* system = ClothesSystem::Instance()) system->UpdateClothingSetEvent();
}

korv::Task<void> ClothingShopScreen::WarnAndClose() {
    const engine::core::ObjectRef<ClothingShopScreen> self(this);
    auto box = std::make_shared<MessageBoxPopupParams>(clothing_detail::Text(LastChancePopup), clothing_detail::Text(GlobalKeys::Warning));
    box->ok = clothing_detail::Text(GlobalKeys::No);
    box->cancel = clothing_detail::Text(GlobalKeys::Yes);
    // Set before the wait, so a Close that arrives while the box is up finds it and asks nothing
    // more.
    warning_ = true;
    const GUIPromise<MessageBoxPopup> promise = MessageBoxPopup::Show(box);
    MessageBoxPopup* shown = co_await promise.ShowTask();
    // Stays false when no box could be shown, which then counts as giving the patterns up.
    bool keep = false;
    if (shown != nullptr) keep = co_await static_cast<UIScreen<bool>&>(*shown);
    ClothingShopScreen* screen = self.Get();
    // Cleared before the answer is acted on, so a shop that stays open can ask again at its next
    // close.
    if (screen != nullptr) screen->warning_ = false;
    if (keep) co_return;
    if (screen != nullptr) {
        screen->endTimer_.Unschedule();
        // The base's Close is named explicitly: the override would find isLastChance still true
        // and ask once more.
        screen->UIScreen<>::Close();
    }
    // Outside the screen check, so the event is finished even if the shop went away while the
    // question was open.
    if (ClothesSystem* system = ClothesSystem::Instance()) AwaitableExtensions::Eat(system->FinishClothingSetEvent());
}

}  // namespace tamrows::client
