/*
 * Runs the tailor screen: a list of clothes the player can craft or may come to craft, a mannequin
 * wearing the selected one, and the buttons that fit its state. CalculateStatuses fills
 * clothingStatus_ from ClothesSystem, ListedClothes filters and ranks it, and SetSelected passes a
 * choice on to RefreshSelected, which reads the profile directly. Statuses must be computed before
 * the list is built. Crafting runs as a coroutine that may outlive the screen, and wearing a
 * clothing closes this screen and hands over to the avatar editor through CharacterServices.
 */
#include "client/characters/clothing/clothing_craft_screen.h"

#include <algorithm>
#include <utility>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/detail/clothing_ui.h"
#include "client/characters/clothing/detail/ranked_clothes.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/one_purchase.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using clothing_detail::PlayerClothes;
using clothing_detail::RankedClothing;
using clothing_detail::SetActive;

using configs::ClothingData;
using configs::ClothingGroupType;

bool IsMoney(const configs::ItemStack& stack) {
    return stack.type == configs::StackType::Currency && stack.currencyType() == configs::CurrencyType::Money;
}

}  // namespace

korv::localization::StaticKeyClass ClothingCraftScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ClothingCraftScreen";
    type.fields = {StaticKeyField::Key("CraftComplete", CraftComplete), StaticKeyField::Key("TakeOn", TakeOn)};
    return type;
}

// Copies only the scene references, the configured group list and the help. The selection, the
// statuses and the click listeners start fresh, because the listeners capture this and must be
// bound to the copy in OnCreated. A new scene field has to be added here by hand, or copies come
// out without it.
ClothingCraftScreen::ClothingCraftScreen(const ClothingCraftScreen& other)
    : UIScreen<>(other),
      avatarView(other.avatarView),
      list(other.list),
      groupList(other.groupList),
      craftGroup(other.craftGroup),
      noCraftGroup(other.noCraftGroup),
      noCraftText(other.noCraftText),
      setsGroup(other.setsGroup),
      setsNotification(other.setsNotification),
      shopNotification(other.shopNotification),
      shopButton(other.shopButton),
      setsTimer(other.setsTimer),
      craftPrice(other.craftPrice),
      craftPriceMoney(other.craftPriceMoney),
      craftButton(other.craftButton),
      takeOnButton(other.takeOnButton),
      clothingName(other.clothingName),
      setsButton(other.setsButton),
      editorButton(other.editorButton),
      helpButton(other.helpButton),
      clothingGroupList(other.clothingGroupList),
      help(other.help) {}

// --- Static operations ---

configs::AvatarBody::Gender ClothingCraftScreen::PlayerGender() {
    const modules::Roleplaying* roleplaying = PlayerClothes();
    return roleplaying != nullptr && roleplaying->character ? roleplaying->character->type : configs::AvatarBody::Gender::Female;
}

bool ClothingCraftScreen::ClothingCraftAvailable() {
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    if (shop == nullptr || !shop->craftBuilding) return false;
    const configs::IPlayerMapFacts* map = configs::IPlayerMapFacts::Current();
    // Missing configuration or map facts count as having no tailor building.
    return map != nullptr && map->CountOfType(shop->craftBuilding->itemId) > 0;
}

GUIPromise<ClothingCraftScreen> ClothingCraftScreen::Show() { return ShowRaw<ClothingCraftScreen>(); }

LocalStorageSet<std::shared_ptr<ClothingData>>& ClothingCraftScreen::patternKnownSet() {
    // The seed already holds each pattern the player owns, so a set started from it reports none
    // of them as new; only patterns gained later are.
    return KnownClothesSet::Get([] {
        LocalStorageSet<std::shared_ptr<ClothingData>> seeded;
        seeded.UpdateSet(AllPatternsForNotification(static_cast<int>(ClothingGroupType::None), false));
        return seeded;
    });
}

std::vector<std::shared_ptr<ClothingData>> ClothingCraftScreen::AllPatternsForNotification(int group, bool exceptWardrobe) {
    std::vector<std::shared_ptr<ClothingData>> patterns;
    const modules::Roleplaying* roleplaying = PlayerClothes();
    if (roleplaying == nullptr) return patterns;
    // Walking the catalogue rather than the player's patterns gives catalogue order. A group equal
    // to None switches the group filter off.
    for (const auto& clothing : configs::GameData::All<ClothingData>()) {
        if (!clothing || !clothing->requirePattern) continue;
        if (group != static_cast<int>(ClothingGroupType::None) && static_cast<int>(clothing->clothingType) != group) continue;
        if (!roleplaying->UserHasPattern(*clothing)) continue;
        if (exceptWardrobe && roleplaying->UserHasClothes(*clothing)) continue;
        patterns.push_back(clothing);
    }
    return patterns;
}

bool ClothingCraftScreen::HasNewPatterns(int group) {
    return patternKnownSet().HasNewItems(AllPatternsForNotification(group, false));
}

// --- Selection and groups ---

void ClothingCraftScreen::Select(const ClothingData& clothing) {
    // Identity decides the match. A clothing that is not in the current list leaves the selection
    // as it was.
    ClothingCraftElementView* cell = list.Find([&](ClothingCraftElementView& view) { return view.data.get() == &clothing; });
    if (cell != nullptr) SetSelected(cell);
}

void ClothingCraftScreen::SetSelected(ClothingCraftElementView* cell) {
    selected.SetSelected(cell);
    RefreshSelected();
}

bool ClothingCraftScreen::HasNewItems(ClothingGroupType group) { return HasNewPatterns(static_cast<int>(group)); }

void ClothingCraftScreen::SelectClothingGroup(ClothingGroupView& groupView) {
    // The statuses are reused as they are; only the filter in ListedClothes changes with the tab.
    selectedGroup.SetSelected(&groupView);
    RefreshCraftList();
}

std::shared_ptr<ClothingData> ClothingCraftScreen::SelectedClothing() const {
    const ClothingCraftElementView* cell = selected.selected();
    return cell != nullptr ? cell->data : nullptr;
}

// --- The list ---

std::vector<std::shared_ptr<ClothingData>> ClothingCraftScreen::ListedClothes() const {
    const ClothingGroupView* tab = selectedGroup.selected();
    const ClothingGroupType group = tab != nullptr ? tab->group : ClothingGroupType::None;
    const configs::AvatarBody::Gender gender = PlayerGender();
    const ClothesSystem* system = ClothesSystem::Instance();
    std::vector<RankedClothing> ranked;
    std::int64_t counter = 0;
    for (const auto& [clothing, status] : clothingStatus_) {
        // A clothing that needs no pattern is listed only with status HasPattern, so auto-unlock
        // clothes that need none stay off this screen.
        if (!clothing->requirePattern && status != ClothesStatus::HasPattern) continue;
        if (group != ClothingGroupType::None && clothing->clothingType != group) continue;
        if (clothing->genderRestriction != configs::AvatarBody::Gender::Any && clothing->genderRestriction != gender) continue;
        switch (status) {
            case ClothesStatus::Teasing: {
                // The offer may have ended since the statuses were computed.
                korv::Timestamp end;
                if (system == nullptr || !system->IsCurrentlyActive(*clothing, end)) continue;
                ranked.push_back({clothing, 1, end.value});
                break;
            }
            case ClothesStatus::HasPattern:
                // The counter runs downwards and is shared with the owned clothes below: a
                // pattern, an owned clothing and another pattern, met in that order, get 0, -1 and
                // -2. Premium patterns get 2 where ordinary ones get 3.
                ranked.push_back({clothing, clothing->premium ? 2 : 3, counter--});
                break;
            case ClothesStatus::AutoUnlock:
                ranked.push_back({clothing, 4, 0});
                break;
            case ClothesStatus::HasClothes:
            case ClothesStatus::HasClothesAuto:
                ranked.push_back({clothing, 5, counter--});
                break;
            case ClothesStatus::None:
                break;
        }
    }
    return clothing_detail::SortClothes(std::move(ranked));
}

void ClothingCraftScreen::RefreshCraftList() {
    // The cells are pooled: a rebuilt cell may show another clothing, so the selection follows
    // the clothing (none when it is no longer listed), never the cell.
    const std::shared_ptr<ClothingData> kept = SelectedClothing();
    list.SetData(ListedClothes());
    ClothingCraftElementView* cell =
        kept ? list.Find([&](ClothingCraftElementView& view) { return view.data == kept; }) : nullptr;
    // Called with null too, which clears the selection and refreshes the selected part to match.
    SetSelected(cell);
}

void ClothingCraftScreen::CalculateStatuses() {
    if (const ClothesSystem* system = ClothesSystem::Instance()) {
        system->CalculateClothesStatus(clothingStatus_);
    } else {
        // An old result must not linger: with no system the list becomes empty.
        clothingStatus_.Clear();
    }
}

void ClothingCraftScreen::Recalculate() {
    CalculateStatuses();
    RefreshCraftList();
}

// --- The selected part ---

void ClothingCraftScreen::RefreshSelected() {
    // The avatar lives inside the blueprint that OnCreated sets on avatarView. Until it can be
    // found the method returns early, leaving the buttons, price and name untouched.
    UIBlueprintView* view = avatarView.Get();
    engine::core::SceneObject* shown = view != nullptr ? view->rawView() : nullptr;
    PlayerAvatar* preview = shown != nullptr ? shown->FindInChildren<PlayerAvatar>(true) : nullptr;
    if (preview == nullptr) return;

    const std::shared_ptr<ClothingData> clothing = SelectedClothing();
    // A fresh mannequin body is built each time, so a previously selected clothing does not stay
    // on the avatar.
    auto body = std::make_shared<configs::AvatarBody>(PlayerGender(), configs::AvatarBody::Modification::Mannequin);
    if (clothing) body->Wear(clothing->clothingType, clothing);

    const modules::Roleplaying* roleplaying = PlayerClothes();
    const bool owned = clothing && roleplaying != nullptr && roleplaying->UserHasClothes(*clothing);
    // Owned and craftable exclude each other, and what remains shows noCraftGroup. No selection
    // makes both false, so it lands there too.
    const bool craftable = clothing && !owned && roleplaying != nullptr && roleplaying->UserHasPattern(*clothing);
    if (engine::ui::SelectableControl* button = craftButton.Get()) button->interactable = craftable;
    SetActive(craftGroup, craftable);
    if (craftable) {
        std::vector<configs::ItemStack> items;
        // Money is kept out of the item list because craftPriceMoney shows it apart: two material
        // stacks and one of money give a list of two.
        for (const configs::ItemStack& stack : clothing->craftPrice) {
            if (!IsMoney(stack)) items.push_back(stack);
        }
        craftPrice.SetData(items);
        if (ItemStackView* money = craftPriceMoney.Get()) {
            money->SetData(ItemStackExtensions::AmountStack(clothing->craftPrice, configs::ItemStack::Money(0)));
        }
    }
    SetActive(takeOnButton, owned);
    SetActive(noCraftGroup, !owned && !craftable);
    if (LText* label = clothingName.Get()) {
        label->SetText(clothing ? std::make_shared<korv::localization::Lkey<>>(clothing->resourceName())
                                : korv::localization::LStringPtr());
    }
    // The build is not awaited, so the name and buttons are already updated while the avatar may
    // still be changing.
    RunLogged(preview->BuildAvatar(std::move(body), true, nullptr));
}

// --- Actions ---

korv::Task<void> ClothingCraftScreen::CraftClick() {
    // Taken once, because the selection may change during the waits below; the request, the
    // message and Equip must all concern the same clothing.
    const std::shared_ptr<ClothingData> clothing = SelectedClothing();
    if (!clothing) co_return;
    // The screen may be closed and destroyed during a co_await. After the first wait the coroutine
    // reaches it only through self.Get(), never through this.
    const engine::core::ObjectRef<ClothingCraftScreen> self(this);
    const bool enough = co_await UserGlobal::EnsureEnough(&clothing->craftPrice, static_cast<const configs::GameItem*>(clothing.get()), true);
    if (!enough) {
        co_return;
    }
    auto request = std::make_shared<modules::Roleplaying::CraftClothes>();
    request->clothes = clothing;
    // Waiting here lets RefreshSelected read the profile as the request left it. The message box
    // follows even if the screen has gone meanwhile.
    co_await *request;
    if (ClothingCraftScreen* screen = self.Get()) screen->RefreshSelected();

    auto box = std::make_shared<MessageBoxPopupParams>(std::make_shared<korv::localization::Lkey<>>(clothing->resourceName()),
                                                       std::make_shared<korv::localization::Lkey<>>(CraftComplete));
    box->icon = clothing->ClothesIcon(configs::AvatarBody::Gender::Any);
    // The confirming answer is TakeOn, and the dismissing one merely reads Ok, so true from the
    // box means the player wants to wear the clothing now.
    box->ok = std::make_shared<korv::localization::Lkey<>>(TakeOn);
    box->cancel = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Ok);
    // Two waits are needed: the first yields the box once shown, or null, and the second its
    // answer.
    MessageBoxPopup* shown = co_await MessageBoxPopup::Show(box).ShowTask();
    if (shown == nullptr) co_return;
    const bool takeOn = co_await static_cast<UIScreen<bool>&>(*shown);
    if (!takeOn) co_return;
    if (ClothingCraftScreen* screen = self.Get()) screen->Equip(clothing);
}

void ClothingCraftScreen::CraftButtonClick() { RunLogged(CraftClick()); }

void ClothingCraftScreen::EquipClick() { Equip(SelectedClothing()); }

void ClothingCraftScreen::Equip(std::shared_ptr<ClothingData> clothing) {
    if (!clothing) return;
    // The screen closes before the editor is opened. From here only the local pointer and the
    // global service are used, no member of this screen. If no editor is installed, the default
    // slot opens nothing.
    Close();
    (void)CharacterServices::Current().showCharacterEditor(std::move(clothing));
}

void ClothingCraftScreen::ToCharacterEditor() {
    Close();
    (void)CharacterServices::Current().showCharacterEditor(nullptr);
}

void ClothingCraftScreen::ToShop() { (void)ClothingShopScreen::Show(); }

void ClothingCraftScreen::ToSets() { (void)ClothingSetScreen::Show(); }

void ClothingCraftScreen::HelpClick() { (void)FullScreenHelpScreen::ShowFullScreenHelp(help); }

// --- Life cycle ---

void ClothingCraftScreen::OnCreated() {
    UIScreen<>::OnCreated();
    list.InitOnCreate();
    groupList.InitOnCreate();
    craftPrice.InitOnCreate();
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (UIBlueprintView* view = avatarView.Get(); view != nullptr && content != nullptr) {
        RunLogged(view->Set(content->playerAvatar));
    }
    // craftButton refers to the control, since RefreshSelected sets its interactable flag, so the
    // listener goes on the object that owns it.
    if (engine::ui::SelectableControl* button = craftButton.Get()) craftClick_.Listen(&button->Owner(), [this] { CraftButtonClick(); });
    takeOnClick_.Listen(takeOnButton, [this] { EquipClick(); });
    shopClick_.Listen(shopButton, [this] { ToShop(); });
    setsClick_.Listen(setsButton, [this] { ToSets(); });
    editorClick_.Listen(editorButton, [this] { ToCharacterEditor(); });
    helpClick_.Listen(helpButton, [this] { HelpClick(); });
}

void ClothingCraftScreen::FirstRefresh() {
    CalculateStatuses();
    // The list is filled directly instead of through RefreshCraftList, as there is no earlier
    // selection to carry over.
    list.SetData(ListedClothes());
    groupList.SetData(clothingGroupList);
    selected.SetSelected(nullptr);
    RefreshSelected();
    Refresh();
}

void ClothingCraftScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::ClothesCollectionState state = ClothingSetScreen::GetCurrentSetState();
    // A collection counts as running while it is active and also while it can be collected;
    // setsNotification appears in the second case alone.
    const bool running = state == modules::ClothesCollectionState::Active || state == modules::ClothesCollectionState::Collectable;
    SetActive(setsGroup, running);
    if (running) {
        if (const configs::ClothingShopSet* set = modules::Roleplaying::ActiveShopSet()) {
            if (LText* label = setsTimer.Get()) label->SetText(std::make_shared<LTimeLeft>(set->ends));
            // A refresh at the set's end keeps the countdown from staying up after the set is
            // over.
            refreshTimer().Schedule(set->ends);
        }
    }
    SetActive(setsNotification, running && state == modules::ClothesCollectionState::Collectable);
    SetActive(shopNotification, ClothingShopScreen::HasNewShopSet());
}

korv::Task<void> ClothingCraftScreen::OnActivate(bool push) {
    // The base's task is held and handed back, so the recalculation does not wait for the
    // activation to finish.
    korv::Task<void> activated = UIScreen<>::OnActivate(push);
    // Back from a screen above (the pattern shop, the sets): what it changed shows now.
    if (!push) Recalculate();
    return activated;
}

}  // namespace tamrows::client
