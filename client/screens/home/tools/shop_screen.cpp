/*
 * Runs the home shop: pages become tabs, the items of the selected page become cards, and a card
 * starts a purchase either by a tap or by its icon being dragged out into the world. Opening fills
 * the tabs and picks one; a refresh then rebuilds the cards from the selected tab. The new-item
 * state is shared: cards add ids to ShopSystem's known set, while the screen remembers which ids
 * were first seen in this opening. A tapped purchase runs through the screen and may refresh it,
 * whereas a dragged one closes the screen first and starts from the item itself.
 */
#include "client/screens/home/tools/shop_screen.h"

#include <climits>
#include <string>
#include <utility>

#include "client/gui/core/gui_utils.h"
#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/common/home_services.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world/world_controller.h"
#include "client/world_objects/shop/shop_system.h"
#include "shared/economy/global_keys.h"
#include "shared/localization/lstring_values.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

constexpr const char* kLogPrefix = "[ShopScreen] ";

// Both 0 and INT_MAX count as no limit.
bool HasLimit(std::int32_t limit) { return limit != 0 && limit != INT_MAX; }

}  // namespace

// ---- ShopTab ----

void ShopTab::SetData(std::shared_ptr<configs::ShopPage> data) {
    page = std::move(data);
    // Comes after the page is stored, because SetSelected takes the icon from it. Passing false
    // leaves the dot alone, so the next line alone decides it.
    SetSelected(false);
    if (engine::core::SceneObject* dot = notification.Get()) dot->SetActive(page && ShopSystem::HaveNewShopItems(*page));
}

void ShopTab::SelectClick() {
    // Goes through the screen instead of this tab's own SetSelected, so that the selection group
    // is updated and the page's cards are shown too.
    if (ShopScreen* screen = FindInParents<ShopScreen>(true)) screen->SetSelected(this);
}

void ShopTab::SetSelected(bool value) {
    Tab::SetSelected(value);
    if (value) {
        // The dot is switched on in SetData, so leaving the tab later does not bring it back.
        if (engine::core::SceneObject* dot = notification.Get()) dot->SetActive(false);
    }
    if (engine::ui::SpriteImage* image = icon.Get(); image != nullptr && page) {
        GlobalContentExtensions::SetIcon(*image, value ? page->iconOn : page->iconOff);
    }
}

// ---- ShopItemViewIcon ----

void ShopItemViewIcon::SetData(const std::shared_ptr<ShopItem>& item) {
    shopItem = item;
    if (engine::ui::UiGraphic* target = raycastTarget.Get()) target->hitTarget = true;
    if (engine::ui::SpriteImage* image = iconView.Get(); image != nullptr && item) GlobalContentExtensions::SetIcon(*image, item->icon());
    // Taken while the icon sits in its card, since FinishDragging returns it to this parent.
    defaultParent = Owner().Parent();
}

void ShopItemViewIcon::OnBeginDrag(engine::ui::PointerData& data) {
    ShopItemView* card = FindInParents<ShopItemView>(true);
    dragAllowed = card != nullptr && card->unlocked() && shopItem && shopItem->isDraggableIcon();
    // A locked card, an item without a draggable icon or a refusal by ShouldHandleDrag all end
    // with dragAllowed false, which makes OnDrag and OnEndDrag do nothing for the rest of the
    // gesture.
    if (!GUIUtils::ShouldHandleDrag(data, dragAllowed, dragAllowed) || !dragAllowed) {
        dragAllowed = false;
        return;
    }
    if (engine::ui::SpriteImage* image = iconView.Get()) {
        const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
        // Masking is switched off so that a mask around the cards does not cut the icon while it
        // is carried away from them; FinishDragging restores both settings.
        image->material = content ? content->UiIgnoreMaskMaterial.get() : nullptr;
        image->maskable = false;
    }
    // The icon travels under the finger, so it must not be hit itself, or the UI test in OnDrag
    // could find it and keep the world blocked.
    if (engine::ui::UiGraphic* target = raycastTarget.Get()) target->hitTarget = false;
    // Above every card: the last child of the card's parent.
    if (engine::core::SceneObject* cards = card->Owner().Parent()) Owner().SetParent(cards);
}

void ShopItemViewIcon::OnDrag(engine::ui::PointerData& data) {
    if (!dragAllowed) return;
    SceneUtils::SetScreenPos(Owner(), data.position);
    WorldController* world = WorldController::Instance();
    if (world == nullptr || world->IsWorldBlockedByUI(data.position)) return;
    // The order matters from here. The item is held in a local so that the purchase does not
    // depend on this component, and FinishDragging clears dragAllowed before the purchase starts,
    // so later drag events of the same gesture cannot start a second one. The screen's Purchase is
    // not used, because the shop is already closing.
    const std::shared_ptr<ShopItem> item = shopItem;
    if (ShopScreen* screen = FindInParents<ShopScreen>(true)) screen->Close();
    FinishDragging();
    if (item) RunToolFlow(item->BeginPurchase(world->homeScene(), data.position, true), std::string(kLogPrefix) + "purchase failed: ");
}

void ShopItemViewIcon::OnEndDrag(engine::ui::PointerData&) {
    // Once OnDrag has handed the item to the world dragAllowed is false, so this returns the icon
    // only for a drag that never got past the UI test.
    if (dragAllowed) FinishDragging();
}

void ShopItemViewIcon::OnPointerClick(engine::ui::PointerData& data) {
    if (ShopItemView* card = FindInParents<ShopItemView>(true)) card->OnPointerClick(data);
}

void ShopItemViewIcon::FinishDragging() {
    if (engine::ui::SpriteImage* image = iconView.Get()) {
        image->material = nullptr;
        image->maskable = true;
    }
    if (engine::core::SceneObject* parent = defaultParent.Get()) Owner().SetParent(parent, false);
    // The position is local, so zero means the card's slot only once the icon is back under its
    // own parent.
    Owner().localPosition = {};
    if (engine::ui::UiGraphic* target = raycastTarget.Get()) target->hitTarget = true;
    dragAllowed = false;
}

// ---- ShopItemView ----

void ShopItemView::OnCreated() {
    BoundView::OnCreated();
    cost.InitOnCreate();
}

void ShopItemView::SetData(std::shared_ptr<ShopItem> data) {
    shopItem = std::move(data);
    // A null item leaves the texts, icon and requirement as they were, and OnPointerClick then
    // ignores the card.
    if (!shopItem) return;
    // Must be stored before unlocked() is asked, as that reads this field.
    requirement = shopItem->requirement();
    const bool open = unlocked();
    const korv::ItemId id = shopItem->id();
    const bool hasId = id != korv::ItemId{};
    if (LText* text = caption.Get()) text->SetText(std::make_shared<korv::localization::Lkey<>>(shopItem->caption()));
    ShopScreen* screen = owner();
    bool isNew = false;
    if (open && hasId) {
        // Say id 7 is unknown: the first pass shows the marker, notes 7 with the screen and adds
        // it to the known set at the end. A second pass in the same opening finds it known, but
        // SeenFirstNow(7) keeps the marker. The next opening clears that note, so the marker is
        // gone.
        if (!ShopSystem::knownSet().Contains(id)) {
            isNew = true;
            if (screen != nullptr) screen->MarkSeenFirstNow(id);
        } else {
            isNew = screen != nullptr && screen->SeenFirstNow(id);
        }
    }
    if (engine::core::SceneObject* marker = newMarker.Get()) marker->SetActive(isNew);
    if (engine::ui::SpriteImage* marker = iconMarker.Get()) {
        const std::shared_ptr<Icon> markerIcon = shopItem->markerIcon();
        marker->Owner().SetActive(markerIcon != nullptr);
        if (markerIcon) GlobalContentExtensions::SetIcon(*marker, markerIcon);
    }
    if (engine::core::SceneObject* list = cost.container()) list->SetActive(open);
    if (open && cost.GetBlueprint() != nullptr) cost.SetData(shopItem->cost());
    if (engine::core::SceneObject* group = prerequisiteGroup.Get()) group->SetActive(!open);
    if (LText* text = prerequisites.Get(); text != nullptr && !open) text->SetText(requirement.ToLString());
    GUIUtils::SetAlpha(caption.Get(), open ? 1.0f : 0.5f);
    if (ShopItemViewIcon* view = icon.Get()) {
        GUIUtils::SetAlpha(view->iconView.Get(), open ? 1.0f : 0.5f);
        view->SetInteractable(open);
        view->SetData(shopItem);
    }
    if (LText* text = counter.Get()) {
        const std::int32_t current = shopItem->current();
        const std::int32_t limit = shopItem->limit();
        // With 3 owned and a limit of 5 the text is the relative form of 3 and 5; with no limit it
        // is a plain 3, and with none owned it is blank. The blank is set explicitly so that a
        // reused card does not keep an older number.
        if (HasLimit(limit)) {
            text->SetText(GlobalKeys::Relative(static_cast<float>(current), static_cast<float>(limit)));
        } else if (current >= 1) {
            text->SetText(korv::localization::LString::FromInt(current));
        } else {
            text->SetText(korv::localization::LString::FromText(std::string()));
        }
    }
    if (open && hasId) ShopSystem::knownSet().Add(id);
}

void ShopItemView::OnPointerClick(engine::ui::PointerData&) {
    if (!shopItem || !unlocked()) return;
    ShopScreen* screen = owner();
    if (screen == nullptr) return;
    RunToolFlow(screen->Purchase(shopItem, ScreenController::ScreenCenterPosition(), false), std::string(kLogPrefix) + "purchase failed: ");
}

// ---- ShopScreen ----

GUIPromise<ShopScreen> ShopScreen::Show() { return UIScreen<>::ShowRaw<ShopScreen>(); }

void ShopScreen::OnCreated() {
    ToolScreen::OnCreated();
    RefreshOnChange<Inventory>();
    shopItems.InitOnCreate();
    tabs.InitOnCreate();
}

void ShopScreen::FirstRefresh() {
    firstSeen_.clear();
    // The dots are decided here, before cards are shown and their ids join the known set.
    tabs.SetData(ShopSystem::CurrentPages());
    ShopTab* first = nullptr;
    ShopTab* withDot = nullptr;
    for (ShopTab* tab : tabs.Elements()) {
        if (tab == nullptr) continue;
        if (first == nullptr) first = tab;
        engine::core::SceneObject* dot = tab->notification.Get();
        // Dots must be read before a tab is selected, since selecting hides the dot. With dots on
        // the second and third tabs the second wins; with no dots it is the first tab, and with no
        // tabs the selection is null.
        if (withDot == nullptr && dot != nullptr && dot->ActiveSelf()) withDot = tab;
    }
    // Only the group is updated; this screen's own SetSelected would also fill the cards.
    selectedTab.SetSelected(withDot != nullptr ? withDot : first);
    ToolScreen::FirstRefresh();
}

void ShopScreen::SetSelected(ShopTab* tab) {
    selectedTab.SetSelected(tab);
    ShowSelectedPage();
}

void ShopScreen::ShowSelectedPage() {
    ShopTab* tab = selected();
    const std::shared_ptr<configs::ShopPage> page = tab != nullptr ? tab->page : nullptr;
    if (LText* text = headerText.Get()) {
        const bool storage = page && page->type == configs::ShopPageType::Storage;
        text->SetText(std::make_shared<korv::localization::Lkey<>>(storage ? HeaderStorage : Header));
    }
    std::vector<std::shared_ptr<ShopItem>> items;
    // Without a tab or page the list stays empty, which clears the cards. The storageEmpty object
    // follows the item count alone, so it shows for an empty page of any type.
    if (page) items = ShopSystem::GetShopItems(*page);
    shopItems.SetData(items);
    if (engine::core::SceneObject* empty = storageEmpty.Get()) empty->SetActive(items.empty());
}

void ShopScreen::Refresh() {
    ShowSelectedPage();
    ToolScreen::Refresh();
}

korv::Task<void> ShopScreen::OnDeactivate(bool pop) {
    // Another screen over the shop (a purchase's editing tool) ends the shop.
    if (pop) Close();
    return ToolScreen::OnDeactivate(pop);
}

korv::Task<void> ShopScreen::Purchase(std::shared_ptr<ShopItem> item, engine::math::Vector2 position, bool captureControl) {
    // The screen may be gone when the purchase ends, so after the await it is reached only through
    // this reference. The item is taken by value, which keeps it alive in the coroutine across the
    // wait.
    const engine::core::ObjectRef<ShopScreen> self(this);
    WorldController* world = WorldController::Instance();
    if (!item || world == nullptr) co_return;
    co_await item->BeginPurchase(world->homeScene(), position, captureControl);
    ShopScreen* alive = self.Get();
    // A shop that closed or was covered during the purchase is left alone.
    if (alive != nullptr && alive->active() && alive->visible()) alive->Refresh();
}

std::optional<int> ShopScreen::GetTab(const configs::GameItem& target) const {
    // The result is a position in the full page list: null pages are skipped but still counted, so
    // a match in the third page gives 2 even if the second is null. The first page holding the
    // target wins.
    const auto& pages = ShopSystem::CurrentPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]) continue;
        for (const auto& entry : pages[i]->content) {
            if (configs::GameItem::Equals(entry.get(), &target)) return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Searches only the cards now in the list, so the target's tab has to be selected first, as the
// tutorial hook below does. Inactive cards are passed over even if their item matches.
ShopItemView* ShopScreen::GetElement(const configs::GameItem& target) const {
    for (ShopItemView* card : shopItems.Elements()) {
        if (card != nullptr && card->Owner().ActiveSelf() && card->shopItem && card->shopItem->id() == target.itemId) return card;
    }
    return nullptr;
}

korv::Task<ShopItemView*> ShopScreen::TutorialSelectElemeent(std::shared_ptr<configs::GameItem> target) {
    const engine::core::ObjectRef<ShopScreen> self(this);
    if (!target) co_return nullptr;
    const std::optional<int> index = GetTab(*target);
    if (!index) co_return nullptr;
    const std::vector<ShopTab*> shown = tabs.Elements();
    // The index comes from the page list but is used on the tabs, so it is checked against the
    // tabs really present.
    if (*index >= static_cast<int>(shown.size()) || shown[static_cast<std::size_t>(*index)] == nullptr) co_return nullptr;
    ShopTab* tab = shown[static_cast<std::size_t>(*index)];
    if (selected() != tab) {
        (void)co_await HomeServices::Current().tutorialForceClickUi(tab->Owner(), -90.0f);
        // Tested before selected() or the tab is touched, since the screen may have been destroyed
        // during the wait.
        if (self.Get() == nullptr) co_return nullptr;
        // The forced click selects the tab; a skipped tutorial leaves it to the hook.
        if (selected() != tab) SetSelected(tab);
    }
    ShopItemView* card = GetElement(*target);
    if (card == nullptr) co_return nullptr;
    detail::ScrollNearestTo(card->Owner(), card->Owner().Get<engine::ui::UiRect>());
    if (!card->unlocked()) {
        (void)co_await HomeServices::Current().tutorialPointUi(card->Owner(), -90.0f, 5.0f);
        co_return nullptr;
    }
    co_return card;
}

korv::localization::StaticKeyClass ShopScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ShopScreen";
    // Each name is written out by hand beside its member, so a new static key needs its own entry
    // here.
    type.fields = {StaticKeyField::Key("Header", Header), StaticKeyField::Key("HeaderStorage", HeaderStorage)};
    return type;
}

void RegisterShopScreenTypes(engine::content::ContentTypes& types) {
    types.Component<ShopScreen>("ShopScreen");
    types.Component<ShopTab>("ShopTab");
    types.Component<ShopItemView>("ShopItemView");
    types.Component<ShopItemViewIcon>("ShopItemViewIcon");
    types.Invokable<ShopTab>("SelectClick", &ShopTab::SelectClick);
}

void RegisterShopScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<ShopScreen>("ShopScreen", "tamrows::client::ShopScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ShopScreen::KeyClass));
}

}  // namespace tamrows::client
