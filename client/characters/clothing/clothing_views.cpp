/*
 * Draws the clothing cells and group tabs of the clothing screens and answers their clicks. A cell
 * is filled through SetData, which leads to UpdateStatus; that virtual step redraws marks, timer
 * and background from the cell's state, and derived cells add their own look after the base's. The
 * tailor's cell takes its lock from the status map of its parent screen and its "new" mark from a
 * seen set shared by the tailor's cells. Clicks go up to the owning screen, which handles the
 * selection.
 */
#include "client/characters/clothing/clothing_views.h"

#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/detail/clothing_ui.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/tooltip_position.h"
#include "client/gui/text/ltime_left.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/cheat.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using clothing_detail::PlayerClothes;
using clothing_detail::SetActive;

// Answers no when there is no clothes module, so UpdateStatus then treats the pattern as missing.
bool PlayerHasPattern(const configs::ClothingData& clothing) {
    const modules::Roleplaying* roleplaying = PlayerClothes();
    return roleplaying != nullptr && roleplaying->UserHasPattern(clothing);
}

bool PlayerHasClothes(const configs::ClothingData& clothing) {
    const modules::Roleplaying* roleplaying = PlayerClothes();
    return roleplaying != nullptr && roleplaying->UserHasClothes(clothing);
}

}  // namespace

// --- ClothingViewBase ---

void ClothingViewBase::SetSelected(bool value) {
    _selected = value;
    UpdateStatus();
}

// Reports the click as handled even when cheats are off or the cell is empty and no box appears.
bool ClothingViewBase::HandleDebugClick(ICheatInterface*) {
    if (Cheat::CanCheat() && data) MessageBoxPopup::ShowDebug(data->sheetName(), "Clothing name");
    return true;
}

void ClothingViewBase::SetData(std::shared_ptr<configs::ClothingData> clothing) {
    data = std::move(clothing);
    // The mark of the cell's previous clothing must not count the new one as seen.
    isNew = false;
    if (data) {
        if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, data->ClothesIcon(bodyType()));
    }
    _selected = false;
    UpdateStatus();
    // IsKnown has to be asked before the second update, because UpdateStatus marks a new clothing
    // as seen. For an unseen clothing the first pass draws no mark, isNew becomes true, and the
    // second pass shows the mark and calls SetKnown; filling a cell with it again then finds it
    // known and shows none.
    isNew = data != nullptr && !IsKnown();
    UpdateStatus();
}

void ClothingViewBase::UpdateStatus() {
    SetActive(active, _selected);
    const bool isLockedNow = isLocked();
    SetActive(locked, isLockedNow);
    if (LText* label = timer.Get()) {
        // Hidden first and shown again only if the cell is locked, the pattern is missing and an
        // offer is running now, so a reused cell keeps no countdown from its previous clothing.
        // IsCurrentlyActive supplies `end`.
        label->Owner().SetActive(false);
        korv::Timestamp end;
        const ClothesSystem* system = ClothesSystem::Instance();
        if (isLockedNow && data && !PlayerHasPattern(*data) && system != nullptr && system->IsCurrentlyActive(*data, end)) {
            label->SetText(std::make_shared<LTimeLeft>(end));
            label->Owner().SetActive(true);
        }
    }
    SetActive(excMark, isNew);
    // The flag stays set, so later updates, such as a selection change, keep the mark although the
    // clothing is already known.
    if (isNew) SetKnown();
    const bool premium = data && data->premium;
    if (isLockedNow) {
        SetLook(premium ? lockedPremiumBg.get() : lockedBg.get(), lockedAlpha);
    } else {
        // The alpha goes back to 1 explicitly, since the same cell may have been dimmed to
        // lockedAlpha by an earlier pass.
        SetLook(premium ? premiumBg.get() : regularBg.get(), 1);
    }
}

// Replaces the icon's whole colour with white at the given alpha, so a tint set elsewhere on the
// icon is lost at the next update.
void ClothingViewBase::SetLook(const engine::render::Sprite* sprite, float iconAlpha) {
    if (engine::ui::SpriteImage* image = background.Get()) image->sprite = sprite;
    if (engine::ui::SpriteImage* image = icon.Get()) image->color = engine::math::Color{1, 1, 1, iconAlpha};
}

void ClothingViewBase::OnCreated() { click_.Listen(&Owner(), [this] { Click(); }); }

void ClothingViewBase::Click() {
    // Only the flag changes here; the mark on the screen goes with the next UpdateStatus.
    isNew = false;
    if (!data || !isLocked()) return;
    const Requirement requirement = data->requirement();
    if (requirement.met()) {
        const ClothesSystem* system = ClothesSystem::Instance();
        korv::localization::LStringPtr text = system != nullptr ? system->GetLockedTooltip(*data) : nullptr;
        // With no clothes system, or no text from it, the click shows nothing.
        if (text) AwaitableExtensions::Eat(ShowTooltipAndGoToClothingSource(std::move(text)));
        return;
    }
    (void)TextTooltip::Show(requirement.ToLString(), Owner().Get<engine::ui::UiRect>(), nullptr, nullptr, TooltipPosition::TopOrBottom);
}

korv::Task<void> ClothingViewBase::ShowTooltipAndGoToClothingSource(korv::localization::LStringPtr text) {
    // Nothing of the cell is read after the first wait: the cell may be refilled or gone by then.
    const std::shared_ptr<configs::ClothingData> clothing = data;
    TextTooltip* tooltip = co_await TextTooltip::Show(std::move(text), Owner().Get<engine::ui::UiRect>(),
                                                      std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Go), nullptr,
                                                      TooltipPosition::TopOrBottom)
                               .ShowTask();
    if (tooltip == nullptr) co_return;
    const bool go = co_await tooltip->ToTask();
    if (!go) co_return;
    // The system is looked up after the waits instead of being carried across them from Click.
    if (ClothesSystem* system = ClothesSystem::Instance()) co_await system->GoToClothingSource(clothing);
}

// --- ClothingCraftElementView ---

ClothingCraftElementView::ClothingCraftElementView(const ClothingCraftElementView& other)
    : ClothingViewBase(other),
      craftedBg(other.craftedBg),
      craftedPremiumBg(other.craftedPremiumBg),
      craftedIconAlpha(other.craftedIconAlpha),
      crafted(other.crafted) {}

// The copy constructor leaves owner_ out, so a copied cell searches its own parents and does not
// inherit the other cell's screen.
ClothingCraftScreen* ClothingCraftElementView::owner() {
    return CachedParent(owner_);
}

bool ClothingCraftElementView::IsKnown() { return data && ClothingCraftScreen::patternKnownSet().Contains(data); }

void ClothingCraftElementView::SetKnown() {
    if (data) ClothingCraftScreen::patternKnownSet().Add(data);
}

// The lookup's result is dropped on purpose: it fills the cache that isLocked uses during both
// status updates of the base's fill.
void ClothingCraftElementView::SetData(std::shared_ptr<configs::ClothingData> clothing) {
    (void)owner();
    ClothingViewBase::SetData(std::move(clothing));
}

// The base runs first, so isNew is already cleared if the selection leads to a redraw. A locked
// cell both explains itself and becomes selected.
void ClothingCraftElementView::Click() {
    ClothingViewBase::Click();
    if (ClothingCraftScreen* screen = owner()) screen->SetSelected(this);
}

// Without a tailor screen or a clothing the cell counts as locked. The answer comes from the
// screen's computed map, so a new pattern unlocks the cell only once that map is up to date and
// the cell is redrawn.
bool ClothingCraftElementView::isLocked() {
    ClothingCraftScreen* screen = owner();
    if (screen == nullptr || !data) return true;
    const ClothesStatus status = StatusOf(screen->clothingStatus(), *data);
    return status != ClothesStatus::HasPattern && status != ClothesStatus::HasClothes && status != ClothesStatus::HasClothesAuto;
}

configs::AvatarBody::Gender ClothingCraftElementView::bodyType() { return ClothingCraftScreen::PlayerGender(); }

// The base must go first, because it sets background and alpha on every pass and would overwrite
// the crafted look. For an owned, unlocked premium clothing it sets premiumBg at alpha 1, and
// craftedPremiumBg at craftedIconAlpha then replaces that. Ownership is read from the player's
// clothes, not from the screen's map.
void ClothingCraftElementView::UpdateStatus() {
    ClothingViewBase::UpdateStatus();
    const bool owned = data && PlayerHasClothes(*data);
    SetActive(crafted, owned);
    if (owned) SetLook(data->premium ? craftedPremiumBg.get() : craftedBg.get(), craftedIconAlpha);
}

// --- ClothingGroupView ---

void ClothingGroupView::OnCreated() { click_.Listen(&Owner(), [this] { Select(); }); }

void ClothingGroupView::SetData(configs::ClothingGroupType value) {
    group = value;
    if (group == configs::ClothingGroupType::None) {
        SetActive(notification, false);
        return;
    }
    const configs::CharacterCustomization* customization = configs::CharacterCustomization::Instance();
    const auto index = static_cast<std::size_t>(group);
    // The group's enum value is the index into the groups, so their order must match the enum.
    // With 5 groups, a value of 5 fails the check and the icon stays as it was.
    if (customization != nullptr && index < customization->groups.size()) {
        if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, customization->groups[index].icon);
    }
    IClothingScreen* screen = owner();
    SetActive(notification, screen != nullptr && screen->HasNewItems(group));
}

// Changes nothing on the tab itself; the owner decides, and the colours follow when SetSelected is
// called.
void ClothingGroupView::Select() {
    if (IClothingScreen* screen = owner()) screen->SelectClothingGroup(*this);
}

void ClothingGroupView::SetSelected(bool value) {
    _selected = value;
    if (engine::ui::SpriteImage* image = background.Get()) image->color = value ? selectedColor : regularColor;
    // Leaving a tab drops its badge, and selecting it does not bring it back; only another SetData
    // asks the owner for new clothes again.
    if (!value) SetActive(notification, false);
}

// The strings are the names scene files refer to, so renaming one here breaks the scenes that use
// it, while a method can be renamed freely if its string stays.
void RegisterClothingCraftTypes(engine::content::ContentTypes& types) {
    types.Component<ClothingCraftScreen>("ClothingCraftScreen");
    types.Invokable<ClothingCraftScreen>("CraftClick", &ClothingCraftScreen::CraftButtonClick);
    types.Invokable<ClothingCraftScreen>("EquipClick", &ClothingCraftScreen::EquipClick);
    types.Invokable<ClothingCraftScreen>("ToCharacterEditor", &ClothingCraftScreen::ToCharacterEditor);
    types.Invokable<ClothingCraftScreen>("ToShop", &ClothingCraftScreen::ToShop);
    types.Invokable<ClothingCraftScreen>("ToSets", &ClothingCraftScreen::ToSets);
    types.Invokable<ClothingCraftScreen>("HelpClick", &ClothingCraftScreen::HelpClick);
    types.Component<ClothingCraftElementView>("ClothingCraftElementView");
    // Registered on the base, but the member pointer calls virtually, so a tailor cell runs its
    // own Click and is selected too.
    types.Invokable<ClothingViewBase>("Click", &ClothingViewBase::Click);
    types.Component<ClothingGroupView>("ClothingGroupView");
    types.Invokable<ClothingGroupView>("Select", &ClothingGroupView::Select);
}

}  // namespace tamrows::client
