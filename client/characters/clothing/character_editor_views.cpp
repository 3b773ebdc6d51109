/*
 * Backs two kinds of cell in the avatar editor: body-type choices and pieces of clothing. SetData
 * fills a cell, and a click is passed to the owning CharacterEditorScreen, which makes the change
 * to the edited body. Clothing cells read that body back to decide whether a piece is locked, and
 * share the screen's stored seen set to decide whether it is new.
 */
#include "client/characters/clothing/character_editor_views.h"

#include <exception>
#include <string>

#include "client/characters_base/body/body_builder_config.h"
#include "client/characters_base/body/body_builder_types.h"
#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/detail/clothing_profile.h"
#include "client/characters/clothing/detail/clothing_ui.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

// --- CharacterEditorBodyTypeView ---

CharacterEditorBodyTypeView::CharacterEditorBodyTypeView(const CharacterEditorBodyTypeView& other)
    : BoundView<CharacterEditorScreen>(other), icon(other.icon), check(other.check), type(other.type), modification(other.modification) {}

// Type and modification are stored before the icon is looked up, so a view with no image, config
// or matching body still selects the right body.
void CharacterEditorBodyTypeView::SetData(CharacterEditorBodyType data) {
    SetSelected(false);
    type = data.first;
    modification = data.second;
    engine::ui::SpriteImage* image = icon.Get();
    if (image == nullptr) return;
    // Cleared first so that a failed lookup leaves no icon from earlier data.
    image->sprite = nullptr;
    try {
        const std::shared_ptr<BodyBuilderConfig> config = BodyBuilderConfig::Instance();
        const std::shared_ptr<const BodyType> body = config != nullptr ? config->GetBodyType(type, modification) : nullptr;
        if (body != nullptr) image->sprite = body->baseSprite.get();
    } catch (const std::exception& error) {
        // The view still selects its body type without the icon.
        korv::Logger::Current().LogWarning(std::string("[CharacterEditorBodyTypeView] No body type icon: ") + error.what());
    }
}

bool CharacterEditorBodyTypeView::selected() const { return selected_; }

// Changes only the flag and the check mark; the screen is not told, so calling this never changes
// the edited body.
void CharacterEditorBodyTypeView::SetSelected(bool value) {
    selected_ = value;
    clothing_detail::SetActive(check, value);
}

void CharacterEditorBodyTypeView::Click() {
    if (CharacterEditorScreen* screen = owner()) screen->SelectBodyType(*this);
}

void CharacterEditorBodyTypeView::OnCreated() { click_.Listen(&Owner(), [this] { Click(); }); }

// --- ClothingElementView ---

CharacterEditorScreen* ClothingElementView::owner() {
    return CachedParent(owner_);
}

// An empty cell counts as known. For an unseen piece, unlocked gives false (new), locked but on
// offer also gives false, and locked with no offer, or with no ClothesSystem, gives true.
bool ClothingElementView::IsKnown() {
    if (!data) return true;
    if (CharacterEditorScreen::knownSet().Contains(data->itemId)) return true;
    // A locked clothing is new only while an active source offers it.
    korv::Timestamp end;
    const ClothesSystem* system = ClothesSystem::Instance();
    return isLocked() && (system == nullptr || !system->IsCurrentlyActive(*data, end));
}

void ClothingElementView::SetKnown() {
    if (data) CharacterEditorScreen::knownSet().Add(data->itemId);
}

void ClothingElementView::SetData(std::shared_ptr<configs::ClothingData> clothing) {
    (void)owner();
    ClothingViewBase::SetData(std::move(clothing));
}

void ClothingElementView::Click() {
    ClothingViewBase::Click();
    if (CharacterEditorScreen* screen = owner()) screen->TakeOnClothes(*this);
}

// Without data or the roleplaying module the answer is locked. The check uses the edited body's
// type, so it can change before anything is confirmed.
bool ClothingElementView::isLocked() {
    const modules::Roleplaying* roleplaying = clothing_detail::Roleplaying();
    return !data || roleplaying == nullptr || !roleplaying->CanEquip(*data, bodyType());
}

// Falls back to Female while there is no screen or no edited body.
configs::AvatarBody::Gender ClothingElementView::bodyType() {
    const CharacterEditorScreen* screen = owner();
    return screen != nullptr && screen->avatarBody ? screen->avatarBody->type : configs::AvatarBody::Gender::Female;
}

}  // namespace tamrows::client
