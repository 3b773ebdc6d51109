/*
 * Runs the avatar editor, where the player changes body, clothes and name and sees the result on a
 * preview avatar. FirstRefresh copies the profile's body into avatarBody, and the edits work on
 * that copy, most of them after recording a clone for undo and before rebuilding the preview.
 * Clothes the profile cannot wear may be tried on, but changing the tab or confirming rolls them
 * back with a message. ConfirmChanges sends a clone of the body with the name as one request and
 * then updates the avatar in the world.
 */
#include "client/characters/clothing/character_editor_screen.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/clothing/character_editor_rotation_handle.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/characters/clothing/detail/clothing_profile.h"
#include "client/characters/clothing/detail/clothing_ui.h"
#include "client/characters/clothing/detail/ranked_clothes.h"
#include "client/characters/clothing/player_name_characters.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tooltip_position.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_coroutine.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/random_selector.h"
#include "shared/profile/requirement.h"
#include "shared/profile/rng.h"

namespace tamrows::client {

namespace {

using clothing_detail::PlayerGender;
using clothing_detail::RankedClothing;
using clothing_detail::Roleplaying;
using clothing_detail::ScreenLockScope;
using clothing_detail::SetActive;
using clothing_detail::Text;

using configs::AvatarBody;
using configs::ClothingData;
using configs::ClothingGroupType;

// The catalogue's clothes of a group as the items cache lists them (those without a visual
// first); none without the items map or for a type outside the slots.
const std::vector<std::shared_ptr<ClothingData>>& ClothesByType(ClothingGroupType type) {
    // Static, because the function returns a reference and the empty answer has to outlive the
    // call.
    static const std::vector<std::shared_ptr<ClothingData>> none;
    configs::ItemsMap* map = configs::ItemsMap::Instance();
    const auto slot = static_cast<std::int32_t>(type);
    if (map == nullptr || slot < 0 || slot >= static_cast<std::int32_t>(std::tuple_size_v<configs::PrecomputedItemsCache::ClothesSlots>)) {
        return none;
    }
    return map->Current().GetClothesByType(type);
}

bool InGroup(const ClothingData& clothing, ClothingGroupType group) {
    // None stands for no restriction here, so each piece passes.
    return group == ClothingGroupType::None || clothing.clothingType == group;
}

// Plays the reaction clip, if any, then forever an idle action every 5 to 10 seconds. The
// screen's reaction flag is set while the clip plays and cleared when the routine ends or is
// stopped; the screen is looked up again after every wait.
RoutineCoroutine PreviewAnimation(engine::core::ObjectRef<CharacterEditorScreen> screen, IEntityActionScope& scope,
                                  std::shared_ptr<const engine::anim::Clip> clip, std::shared_ptr<const engine::anim::Clip> idleAction) {
    // The destructor runs when the coroutine's frame is destroyed, so stopping the routine in
    // mid-clip clears the flag too. If it stayed set, PlayAnimation would turn down later
    // requests.
    struct PlayingFlag {
        engine::core::ObjectRef<CharacterEditorScreen> screen;
        ~PlayingFlag() {
            if (CharacterEditorScreen* editor = screen.Get()) editor->isPlayingAnimation = false;
        }
    } flag{screen};
    if (clip) {
        if (CharacterEditorScreen* editor = screen.Get()) editor->isPlayingAnimation = true;
        co_yield CharacterAiRoutines::RawAnimation(scope, clip, nullptr, CharacterAiRoutines::kForever);
        if (CharacterEditorScreen* editor = screen.Get()) editor->isPlayingAnimation = false;
    }
    while (true) {
        // A random value of 0.4 gives a wait of 7 seconds.
        co_yield WaitSeconds{5.0f + 5.0f * Engine::RandomValue()};
        if (idleAction) co_yield CharacterAiRoutines::RawAnimation(scope, idleAction, nullptr, CharacterAiRoutines::kForever);
    }
}

// Tells the player that a worn piece is not available; with a recorded source the box offers
// to go there.
korv::Task<void> ShowUnavailableMessage(std::shared_ptr<ClothingData> clothing) {
    korv::Logger::Current().Log("Unavailable clothing: " + clothing->sheetName());
    const ClothesSystem* system = ClothesSystem::Instance();
    auto box = std::make_shared<MessageBoxPopupParams>(Text(CharacterEditorScreen::ClothesUnavailable),
                                                       Text(CharacterEditorScreen::ClothesUnavailableHeader));
    // With nowhere to go the box has just one button, and nobody waits for its answer.
    if (system == nullptr || !system->HasSource(*clothing)) {
        box->ok = Text(GlobalKeys::Ok);
        (void)MessageBoxPopup::Show(box);
        co_return;
    }
    box->ok = Text(GlobalKeys::Go);
    box->cancel = Text(GlobalKeys::Ok);
    MessageBoxPopup* shown = co_await MessageBoxPopup::Show(box).ShowTask();
    if (shown == nullptr) co_return;
    // Awaited as a screen with a bool result, which tells whether the player chose to go.
    const bool go = co_await static_cast<UIScreen<bool>&>(*shown);
    if (!go) co_return;
    // The system is looked up again, as the one from before the wait may be gone by now.
    if (ClothesSystem* current = ClothesSystem::Instance()) co_await current->GoToClothingSource(clothing);
}

}  // namespace

korv::localization::StaticKeyClass CharacterEditorScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "CharacterEditorScreen";
    type.fields = {StaticKeyField::Key("NameInvalid", NameInvalid),
                   StaticKeyField::Key("ClothesUnavailableHeader", ClothesUnavailableHeader),
                   StaticKeyField::Key("ClothesUnavailable", ClothesUnavailable),
                   StaticKeyField::Key("EnterNameFirst", EnterNameFirst)};
    return type;
}

// Copies what the scene sets up and nothing of a running session: the edited body, history,
// selections and subscriptions start empty in the copy. A new scene field has to be added to this
// list, or copies lose it.
CharacterEditorScreen::CharacterEditorScreen(const CharacterEditorScreen& other)
    : UIScreen<>(other),
      confirmButton(other.confirmButton),
      bodyTypes(other.bodyTypes),
      clothingGroups(other.clothingGroups),
      clothingElements(other.clothingElements),
      clothingMenuRoot(other.clothingMenuRoot),
      clothingMenuContent(other.clothingMenuContent),
      basicSettings(other.basicSettings),
      undoBody(other.undoBody),
      randomize(other.randomize),
      craftButton(other.craftButton),
      craftNotification(other.craftNotification),
      clothingGroupList(other.clothingGroupList),
      listModifications(other.listModifications),
      clothingChangeReactions(other.clothingChangeReactions),
      idleAnim(other.idleAnim),
      idleActionAnim(other.idleActionAnim),
      saveButtonText(other.saveButtonText),
      playerName(other.playerName),
      playerNameHighlight(other.playerNameHighlight),
      avatarView(other.avatarView),
      removeAllButton(other.removeAllButton) {}

// --- Static operations ---

GUIPromise<CharacterEditorScreen> CharacterEditorScreen::Show(bool initialMode, std::shared_ptr<ClothingData> equip) {
    // The closure keeps the piece alive until the screen exists and Setup takes it.
    return ShowRaw<CharacterEditorScreen>(
        [initialMode, equip = std::move(equip)](CharacterEditorScreen& screen) { screen.Setup(initialMode, equip); });
}

std::shared_ptr<AvatarBody> CharacterEditorScreen::MakeDefaultBody() {
    auto body = std::make_shared<AvatarBody>(AvatarBody::Gender::Female, AvatarBody::Modification::White);
    body->ValidateClothes();
    return body;
}

LocalStorageSet<korv::ItemId>& CharacterEditorScreen::knownSet() {
    // The seed holds the clothing known at the moment it is made, so right after seeding nothing
    // counts as new.
    const auto seeded = [] {
        LocalStorageSet<korv::ItemId> set;
        set.UpdateSet(AllKnownClothesForNotification(ClothingGroupType::None));
        return set;
    };
    LocalStorageSet<korv::ItemId>& known = KnownClothesSet::Get(seeded);
    // A stored null reads as a set without a list: everything would count as new.
    if (!known.Raw()) {
        korv::Logger::Current().LogWarning("[CharacterEditorScreen] The stored " + KnownClothesSet::Key() +
                                           " holds no list; it starts again with the clothing known now");
        // known is a reference, so this replaces the set that Get handed out and not a copy.
        known = seeded();
    }
    return known;
}

// Gathers ids from three sources: pieces that unlock by themselves, the wardrobe, and pieces
// active at present. An id can occur twice, for instance when an active piece is also in the
// wardrobe, so treat the result as a set and don't count it.
std::vector<korv::ItemId> CharacterEditorScreen::AllKnownClothesForNotification(ClothingGroupType type) {
    std::vector<korv::ItemId> ids;
    const modules::Roleplaying* roleplaying = Roleplaying();
    if (roleplaying == nullptr) return ids;
    const AvatarBody::Gender gender = PlayerGender();
    const auto wearable = [&](const std::shared_ptr<ClothingData>& clothing) {
        return clothing && InGroup(*clothing, type) && clothing->CanEquipOn(gender);
    };
    const auto addAutoUnlocked = [&](const auto& clothes) {
        for (const auto& clothing : clothes) {
            // A piece that needs a pattern is left out even if it unlocks by itself; it gets in
            // only through the wardrobe or the active pieces.
            if (wearable(clothing) && clothing->autoUnlock && !clothing->requirePattern && SharedUtils::Availible(clothing.get())) {
                ids.push_back(clothing->itemId);
            }
        }
    };
    // Without a group the whole catalogue is scanned; with one, the cached list of that slot is
    // enough.
    if (type == ClothingGroupType::None) {
        addAutoUnlocked(configs::GameData::All<ClothingData>());
    } else {
        addAutoUnlocked(ClothesByType(type));
    }
    for (const auto& clothing : roleplaying->wardrobe) {
        if (wearable(clothing)) ids.push_back(clothing->itemId);
    }
    if (const ClothesSystem* system = ClothesSystem::Instance()) {
        for (const auto& clothing : system->GetCurrentlyActive()) {
            if (wearable(clothing)) ids.push_back(clothing->itemId);
        }
    }
    return ids;
}

bool CharacterEditorScreen::HasNewClothes(ClothingGroupType group) {
    return knownSet().HasNewItems(AllKnownClothesForNotification(group));
}

void CharacterEditorScreen::RemoveKnownClothing(const ClothingData* clothing) {
    // With its id gone from the set, the piece counts as new again as soon as it is among the
    // known clothes.
    if (clothing != nullptr) knownSet().Remove(clothing->itemId);
}

// --- Opening and refreshing ---

void CharacterEditorScreen::Setup(bool initialMode, std::shared_ptr<ClothingData> equip) {
    // The caller's false is overruled while the character editor step of the new player experience
    // is not reached. Initial mode hides the clothes menu, randomizing and crafting, and makes
    // Close confirm.
    initial = initialMode || !Requirement::NpeRequirement(configs::NewPlayerExperienceProgression::CharacterEditor).met();
    SetActive(randomize, !initial);
    SetActive(clothingMenuRoot, !initial);
    if (LText* label = saveButtonText.Get()) label->SetText(Text(initial ? GlobalKeys::Start : GlobalKeys::Save));
    clothesToEquip = std::move(equip);
    SetActive(craftButton, !initial && ClothingCraftScreen::ClothingCraftAvailable());
}

void CharacterEditorScreen::OnCreated() {
    UIScreen<>::OnCreated();
    // The three lists are prepared here, before FirstRefresh gives them data.
    bodyTypes.InitOnCreate();
    clothingGroups.InitOnCreate();
    clothingElements.InitOnCreate();
    if (engine::ui::TextInput* input = playerName.Get()) {
        input->validator = ValidatePlayerNameCharacter;
        // Both handlers capture this, so their subscriptions are kept in members of the screen.
        nameChanged_ = input->changed.Subscribe([this](const std::string& text) { OnPlayerNameChanged(text); });
        nameEnded_ = input->endEdit.Subscribe([this](const std::string&) { OnNameEndEdit(); });
    }
    if (engine::ui::Button* button = confirmButton.Get()) confirmClick_.Listen(&button->Owner(), [this] { OnConfirmClick(); });
    undoClick_.Listen(undoBody, [this] { PopBodyHistory(); });
    randomizeClick_.Listen(randomize, [this] { RandomizeClothes(); });
    craftClick_.Listen(craftButton, [this] { ToCraftClick(); });
    removeAllClick_.Listen(removeAllButton, [this] { RemoveAll(); });
    RunLogged(ShowPreview());
}

korv::Task<void> CharacterEditorScreen::ShowPreview() {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    UIBlueprintView* view = avatarView.Get();
    if (view == nullptr || content == nullptr) co_return;
    // The screen can be destroyed while the view loads, so after the wait it is reached only
    // through this reference.
    const engine::core::ObjectRef<CharacterEditorScreen> self(this);
    co_await view->Set(content->playerAvatar);
    // Without a clip the routine goes straight to its idle actions.
    if (CharacterEditorScreen* screen = self.Get()) screen->PlayAnimation(nullptr);
}

void CharacterEditorScreen::FirstRefresh() {
    // The status table comes first, because selecting a tab further down builds the clothes list
    // from it. Without a system it is emptied, so no old entries remain.
    if (const ClothesSystem* system = ClothesSystem::Instance()) {
        system->CalculateClothesStatus(clothingStatus_);
    } else {
        clothingStatus_.Clear();
    }
    const modules::Roleplaying* roleplaying = Roleplaying();
    // The clone keeps the profile's own body unchanged while the player tries things on.
    avatarBody = roleplaying != nullptr && roleplaying->character ? roleplaying->character->Clone() : MakeDefaultBody();
    // Put on the working copy without an undo step, so undo does not take the requested piece off.
    if (clothesToEquip) avatarBody->Wear(clothesToEquip->clothingType, clothesToEquip);
    if (engine::ui::TextInput* input = playerName.Get()) {
        input->SetText(roleplaying != nullptr ? roleplaying->nick.value_or(std::string()) : std::string());
        // Called directly so that the highlight fits the first text whether or not SetText reports
        // a change.
        OnPlayerNameChanged(input->text());
    }

    std::vector<CharacterEditorBodyType> types;
    // Two modifications give four entries: both female ones first, then both male ones, each in
    // the order of listModifications.
    for (const AvatarBody::Gender gender : {AvatarBody::Gender::Female, AvatarBody::Gender::Male}) {
        for (const AvatarBody::Modification modification : listModifications) types.emplace_back(gender, modification);
    }
    bodyTypes.SetData(types);
    clothingGroups.SetData(clothingGroupList);

    const std::vector<ClothingGroupView*> tabs = clothingGroups.Elements();
    ClothingGroupView* tab = nullptr;
    // Opens the first clothing tab with new pieces, else the second tab, else the first. With
    // three tabs and news only in the third, the third opens; without news it is the second.
    // Initial mode takes the first.
    if (!initial) {
        const auto marked = std::find_if(tabs.begin(), tabs.end(), [this](ClothingGroupView* view) {
            return view->group != ClothingGroupType::None && HasNewItems(view->group);
        });
        if (marked != tabs.end()) {
            tab = *marked;
        } else if (tabs.size() > 1) {
            tab = tabs[1];
        }
    }
    if (tab == nullptr && !tabs.empty()) tab = tabs[0];
    if (tab != nullptr) SelectClothingGroup(*tab);

    ClearHistory();
    // Runs after the body is complete, and resets the animations because the preview may show
    // another body.
    RebuildPreview(true);
    SetActive(craftNotification, roleplaying != nullptr && (ClothingShopScreen::HasNewShopSet() ||
                                                            ClothingSetScreen::GetCurrentSetState() ==
                                                                modules::ClothesCollectionState::Collectable));
    Refresh();
}

void CharacterEditorScreen::Refresh() {
    UIScreen<>::Refresh();
    // Before FirstRefresh there is no body to compare the entries with.
    if (!avatarBody) return;
    selectedBodyType.SetSelected(bodyTypes.Find([this](CharacterEditorBodyTypeView& view) {
        return view.type == avatarBody->type && view.modification == avatarBody->modification;
    }));
}

// --- Tabs and the list ---

void CharacterEditorScreen::SelectClothingGroup(ClothingGroupView& groupView) {
    (void)ShowUnavailibleClothings();
    // Undo reaches back no further than the last tab change. The check for unavailable clothes
    // must come before this, as it returns to the last recorded body, which clearing would throw
    // away.
    ClearHistory();
    selectedGroup.SetSelected(&groupView);
    const bool bodyTab = groupView.group == ClothingGroupType::None;
    SetActive(basicSettings, bodyTab);
    SetActive(clothingMenuContent, !bodyTab);
    // The body tab has no clothes list, so the list and its selection stay as they were.
    if (bodyTab) return;
    clothingElements.SetData(GenerateOrderedListOfClothes(groupView.group));
    // Must follow SetData, as the worn piece is searched among the new cells. The body is
    // unchanged, so the preview is not rebuilt.
    RefreshCurrentSelection(false);
}

std::vector<std::shared_ptr<ClothingData>> CharacterEditorScreen::GenerateOrderedListOfClothes(ClothingGroupType group) const {
    // The gender of the edited body counts, not the profile's, so the list fits a body type just
    // chosen.
    const AvatarBody::Gender gender = avatarBody ? avatarBody->type : AvatarBody::Gender::Female;
    const ClothesSystem* system = ClothesSystem::Instance();
    std::vector<RankedClothing> ranked;
    // Shared by owned pieces and patterns, and falling by one for each: an owned piece, a pattern
    // and another owned piece get 0, -1 and -2. Their ranks 2 and 4 still keep the two kinds
    // apart.
    std::int64_t counter = 0;
    for (const auto& [clothing, status] : clothingStatus_) {
        if (clothing->clothingType != group) continue;
        if (clothing->genderRestriction != AvatarBody::Gender::Any && clothing->genderRestriction != gender) continue;
        // Handled before the status is looked at, so the entry that shows nothing is listed even
        // with status None.
        if (!clothing->visual.IsSet()) {
            ranked.push_back({clothing, 0, 0});
            continue;
        }
        switch (status) {
            case ClothesStatus::Teasing: {
                korv::Timestamp end;
                // A teased piece is listed only while it is active, with the end of that time as
                // its second key. Otherwise the break leaves the switch and the piece stays out.
                if (system == nullptr || !system->IsCurrentlyActive(*clothing, end)) break;
                ranked.push_back({clothing, 1, end.value});
                break;
            }
            case ClothesStatus::HasClothes:
                ranked.push_back({clothing, 2, counter--});
                break;
            case ClothesStatus::HasClothesAuto:
                ranked.push_back({clothing, 3, 0});
                break;
            case ClothesStatus::HasPattern:
                ranked.push_back({clothing, 4, counter--});
                break;
            case ClothesStatus::AutoUnlock:
                ranked.push_back({clothing, 5, 0});
                break;
            case ClothesStatus::None:
                break;
        }
    }
    return clothing_detail::SortClothes(std::move(ranked));
}

void CharacterEditorScreen::RefreshCurrentSelection(bool refreshAvatar) {
    if (refreshAvatar) RebuildPreview(false);
    const ClothingGroupView* tab = selectedGroup.selected();
    if (tab == nullptr || tab->group == ClothingGroupType::None || !avatarBody) return;
    // A worn piece of another group can suppress this one. Then no cell is marked, although the
    // slot may still hold a piece.
    currentClothingTypeSuppressor = avatarBody->GetClothingSuppressor(tab->group);
    const std::shared_ptr<ClothingData> worn = avatarBody->Worn(tab->group);
    ClothingElementView* cell = nullptr;
    if (currentClothingTypeSuppressor == ClothingGroupType::None && worn) {
        // Compares pointers, so the cell must hold the very object that the body wears.
        cell = clothingElements.Find([&worn](ClothingElementView& view) { return view.data == worn; });
    }
    activeClothing.SetSelected(cell);
}

// --- Editing ---

void CharacterEditorScreen::SelectBodyType(CharacterEditorBodyTypeView& view) {
    // Choosing the marked type again changes nothing and does not reset the animations.
    if (selectedBodyType.selected() == &view || !avatarBody) return;
    selectedBodyType.SetSelected(&view);
    avatarBody->type = view.type;
    avatarBody->modification = view.modification;
    // A first-time player gets the defaults for the new body. Later the outfit is kept and only
    // validated against the new type.
    if (initial) {
        avatarBody->ResetAllClothingToDefault();
    } else {
        avatarBody->ValidateClothes();
    }
    RebuildPreview(true);
}

void CharacterEditorScreen::TakeOnClothes(ClothingViewBase& view) {
    const std::shared_ptr<ClothingData> clothing = view.data;
    if (!clothing || !avatarBody) return;
    const ClothingGroupType group = clothing->clothingType;
    const ClothingGroupType suppressor = avatarBody->GetClothingSuppressor(group);
    // Worn and not suppressed means there is nothing to do, and no undo step is recorded. A worn
    // but suppressed piece goes on, so that a click can bring it back into view.
    if (avatarBody->Worn(group) == clothing && suppressor == ClothingGroupType::None) return;
    // Must come before the first change, since it clones the body as it is now.
    RecordHistory();
    avatarBody->Wear(group, clothing);
    // Other views derived from ClothingViewBase can get here too; only a cell of the list can be
    // marked.
    if (auto* cell = dynamic_cast<ClothingElementView*>(&view)) activeClothing.SetSelected(cell);
    // The suppressor was read before the new piece went on. Its group returns to the default so
    // that it no longer hides the piece just chosen.
    if (suppressor != ClothingGroupType::None) {
        avatarBody->ResetClothingToDefault(suppressor);
        currentClothingTypeSuppressor = ClothingGroupType::None;
    }
    RebuildPreview(false);
    std::shared_ptr<const engine::anim::Clip> reaction;
    if (!clothingChangeReactions.empty()) {
        // The group's number picks the reaction, and numbers past the end take the last one: with
        // three reactions, group 5 plays index 2.
        const auto index = std::clamp<std::int32_t>(static_cast<std::int32_t>(group), 0,
                                                    static_cast<std::int32_t>(clothingChangeReactions.size()) - 1);
        reaction = clothingChangeReactions[static_cast<std::size_t>(index)];
    }
    PlayAnimation(std::move(reaction));
}

void CharacterEditorScreen::RandomizeClothes() {
    const modules::Roleplaying* roleplaying = Roleplaying();
    const configs::CharacterCustomization* customization = configs::CharacterCustomization::Instance();
    if (!avatarBody || roleplaying == nullptr || customization == nullptr) return;
    // Recorded once before the loop, so a single undo brings back the whole former outfit.
    RecordHistory();
    korv::Random& random = RNG::AsyncRandom();
    for (std::size_t index = 0; index < customization->groups.size(); ++index) {
        // The position in the customization's list is itself the group type, so the order of that
        // list matters.
        const auto group = static_cast<ClothingGroupType>(index);
        const std::vector<std::shared_ptr<ClothingData>>& listed = ClothesByType(group);
        const float chance = customization->groups[index].randomizerChanceNothing;
        // With a chance of 0.3, a draw of 0.2 leaves the slot with the first listed entry, and a
        // draw of 0.5 goes on to choose a piece.
        if (chance > 0 && random.NextDouble() < chance) {
            avatarBody->Wear(group, listed.empty() ? nullptr : listed.front());
            continue;
        }
        RandomSelector<std::shared_ptr<ClothingData>> selector;
        // Where leaving the slot bare has its own chance, the first entry is skipped here so that
        // it isn't drawn a second time. With chance 0 it takes part like the others.
        for (std::size_t at = chance > 0 ? 1 : 0; at < listed.size(); ++at) {
            // Equal weights give each piece that can be equipped on this body type the same
            // chance.
            if (listed[at] && roleplaying->CanEquip(*listed[at], avatarBody->type)) selector.Add(listed[at], 1);
        }
        avatarBody->Wear(group, selector.selected());
    }
    RefreshCurrentSelection(true);
}

void CharacterEditorScreen::RecordHistory() {
    // A body with unavailable clothes is not recorded, so undo returns to one without them. From
    // outfit A the player puts on an unavailable piece, which records A, then another piece, which
    // records nothing; undo then leads straight back to A.
    if (!avatarBody || UnavailableClothing()) return;
    bodyHistory.push_back(avatarBody->Clone());
    SetActive(undoBody, true);
}

void CharacterEditorScreen::ClearHistory() {
    bodyHistory.clear();
    SetActive(undoBody, false);
}

void CharacterEditorScreen::PopBodyHistory() {
    // With an empty history the body stays as it is; selection, preview and button are refreshed
    // all the same.
    if (!bodyHistory.empty()) {
        avatarBody = std::move(bodyHistory.back());
        bodyHistory.pop_back();
    }
    RefreshCurrentSelection(true);
    SetActive(undoBody, !bodyHistory.empty());
}

void CharacterEditorScreen::RemoveAll() {
    if (!avatarBody) return;
    std::fill(avatarBody->clothes.begin(), avatarBody->clothes.end(), nullptr);
    RebuildPreview(false);
}

std::shared_ptr<ClothingData> CharacterEditorScreen::UnavailableClothing() const {
    const modules::Roleplaying* roleplaying = Roleplaying();
    // Null means that nothing stands in the way, and also that there is no module or body to
    // check.
    return roleplaying != nullptr && avatarBody ? roleplaying->CheckUnavailibleClothings(*avatarBody) : nullptr;
}

bool CharacterEditorScreen::ShowUnavailibleClothings() {
    std::shared_ptr<ClothingData> clothing = UnavailableClothing();
    if (!clothing) return false;
    // The piece was fetched before this call, because undoing replaces the body it was found on.
    // The shared pointer keeps it for the message.
    PopBodyHistory();
    // The message runs on its own; this method returns without waiting for the player's answer.
    AwaitableExtensions::Eat(ShowUnavailableMessage(std::move(clothing)));
    return true;
}

// --- The preview ---

PlayerAvatar* CharacterEditorScreen::PreviewAvatar() const {
    const UIBlueprintView* view = avatarView.Get();
    // There is no raw view until one is shown, so callers have to cope with a null avatar.
    engine::core::SceneObject* shown = view != nullptr ? view->rawView() : nullptr;
    return shown != nullptr ? shown->FindInChildren<PlayerAvatar>(true) : nullptr;
}

void CharacterEditorScreen::RebuildPreview(bool resetAnimations) {
    if (PlayerAvatar* preview = PreviewAvatar(); preview != nullptr && avatarBody) {
        // The preview gets its own clone, so later edits don't reach it until the next rebuild.
        RunLogged(preview->BuildAvatar(avatarBody->Clone(), resetAnimations, idleAnim));
    }
    // Initial mode leaves the button alone, so that a click on it can still ask for the missing
    // name.
    if (engine::ui::Button* button = confirmButton.Get(); button != nullptr && !initial) {
        button->interactable = UnavailableClothing() == nullptr;
    }
}

void CharacterEditorScreen::PlayAnimation(std::shared_ptr<const engine::anim::Clip> clip) {
    PlayerAvatar* preview = PreviewAvatar();
    // A reaction that is playing is not cut short. During the idle loop the flag is clear, so a
    // new reaction gets through.
    if (preview == nullptr || isPlayingAnimation) return;
    EntityController* entity = static_cast<EntityBehaviour*>(preview)->controller();
    if (entity == nullptr) return;
    (void)preview->StartAction(RoutineCoroutine::Share(PreviewAnimation(this, *entity, std::move(clip), idleActionAnim)));
}

// --- The name ---

void CharacterEditorScreen::OnPlayerNameChanged(const std::string& text) {
    const bool blank = IsBlankPlayerName(text);
    SetActive(playerNameHighlight, blank);
    // The arrow points at the name field and has done its work once a name is there.
    if (!blank) RemoveArrow();
}

void CharacterEditorScreen::OnNameEndEdit() {
    engine::ui::TextInput* input = playerName.Get();
    if (input == nullptr) return;
    (void)LocalizationUtils::GetCensoredText(*input, &NameInvalid);
    // The field is read again, so the highlight follows the text as it stands after the check.
    OnPlayerNameChanged(input->text());
}

std::optional<std::string> CharacterEditorScreen::NickToSend() {
    // No value means that the request carries no name. That is the case without a field, when the
    // check yields nothing, and for a blank name.
    engine::ui::TextInput* input = playerName.Get();
    if (input == nullptr) return std::nullopt;
    std::optional<std::string> censored = LocalizationUtils::GetCensoredText(*input, &NameInvalid);
    // A blank name would replace the profile's name with nothing visible.
    if (censored && IsBlankPlayerName(*censored)) return std::nullopt;
    return censored;
}

void CharacterEditorScreen::RemoveArrow() {
    if (engine::core::SceneObject* shown = arrow.Get()) shown->Table().Destroy(shown);
    // Cleared at once, so that the next click without a name can create a new arrow.
    arrow = nullptr;
}

// --- Confirming and closing ---

void CharacterEditorScreen::OnConfirmClick() {
    engine::ui::TextInput* input = playerName.Get();
    // Only initial mode insists on a name. Later a blank field passes, and NickToSend leaves the
    // name out of the request.
    if (!initial || (input != nullptr && !IsBlankPlayerName(input->text()))) {
        AwaitableExtensions::Eat(ConfirmChanges());
        return;
    }
    engine::ui::UiRect* anchor = nullptr;
    if (engine::ui::Button* button = confirmButton.Get()) anchor = button->Owner().Get<engine::ui::UiRect>();
    (void)TextTooltip::Show(Text(EnterNameFirst), anchor, nullptr, nullptr, TooltipPosition::Top);
    // One arrow is enough; further clicks show just the tooltip again.
    if (arrow.Get() == nullptr && input != nullptr) {
        const ScreenController* screens = ScreenController::Instance();
        engine::core::SceneObject* canvas = screens != nullptr ? screens->overayCanvas.Get() : nullptr;
        arrow = WorldServices::Current().createArrowInstance(input->Owner(), -90, canvas, true);
    }
}

korv::Task<void> CharacterEditorScreen::ConfirmChanges() {
    // A second click while the request is under way does nothing.
    if (confirming_) co_return;
    // With unavailable clothes nothing is sent: the body is rolled back, the message appears and
    // the screen closes.
    if (ShowUnavailibleClothings()) {
        ClearHistory();
        // The base class's Close is called on purpose. The screen's own would start ConfirmChanges
        // again in initial mode.
        UIScreen<>::Close();
        co_return;
    }
    const engine::core::ObjectRef<CharacterEditorScreen> self(this);
    confirming_ = true;
    try {
        // The lock lives inside the try block, so it is released before the screen closes and also
        // when the request throws.
        const ScreenLockScope lock;
        auto request = std::make_shared<modules::Roleplaying::UpdateProperties>();
        // A clone, so that edits to avatarBody during the wait don't change what is being sent.
        request->character = avatarBody->Clone();
        request->nick = NickToSend();
        co_await *request;
    } catch (...) {
        // Without this reset a failed request would block later attempts. The exception still goes
        // on to the caller.
        if (CharacterEditorScreen* screen = self.Get()) screen->confirming_ = false;
        throw;
    }
    // The screen may have been destroyed during the wait, so it is looked up again and members are
    // used only through this pointer.
    CharacterEditorScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    screen->confirming_ = false;
    PlayerAvatar* avatar = nullptr;
    // Follows the request, so that the avatar in the world is not updated before the change has
    // gone through.
    if (PlayerAvatar::TryGetInstance(avatar)) avatar->UpdateAvatar();
    screen->ClearHistory();
    screen->UIScreen<>::Close();
}

void CharacterEditorScreen::Close() {
    ClearHistory();
    // In initial mode closing counts as confirming. Otherwise the edited copy is simply dropped
    // and the profile stays as it was.
    if (initial) {
        AwaitableExtensions::Eat(ConfirmChanges());
        return;
    }
    UIScreen<>::Close();
}

korv::Task<void> CharacterEditorScreen::OnClose() {
    // The arrow is created with the overlay canvas and not kept as part of the screen, so closing
    // has to remove it.
    RemoveArrow();
    return UIScreen<>::OnClose();
}

void CharacterEditorScreen::Die() {
    // The predicate accepts any view, so Find yields the first tab, and the selection is back
    // there before the base class finishes.
    if (ClothingGroupView* first = clothingGroups.Find([](ClothingGroupView&) { return true; })) selectedGroup.SetSelected(first);
    UIScreen<>::Die();
}

void CharacterEditorScreen::ToCraftClick() {
    // The craft screen does not wait for the closing. Outside initial mode unsaved edits are lost
    // here.
    Close();
    (void)ClothingCraftScreen::Show();
}

// --- Registration ---

void RegisterCharacterEditorTypes(engine::content::ContentTypes& types) {
    // The strings are the names under which content finds the types and handlers, so they must
    // stay the same when a class or method is renamed.
    types.Component<CharacterEditorScreen>("CharacterEditorScreen");
    types.Invokable<CharacterEditorScreen>("RandomizeClothes", &CharacterEditorScreen::RandomizeClothes);
    types.Invokable<CharacterEditorScreen>("PopBodyHistory", &CharacterEditorScreen::PopBodyHistory);
    types.Invokable<CharacterEditorScreen>("RemoveAll", &CharacterEditorScreen::RemoveAll);
    types.Invokable<CharacterEditorScreen>("OnConfirmClick", &CharacterEditorScreen::OnConfirmClick);
    types.Invokable<CharacterEditorScreen>("OnNameEndEdit", &CharacterEditorScreen::OnNameEndEdit);
    types.Invokable<CharacterEditorScreen>("ToCraftClick", &CharacterEditorScreen::ToCraftClick);
    types.Component<CharacterEditorBodyTypeView>("CharacterEditorBodyTypeView");
    types.Invokable<CharacterEditorBodyTypeView>("Click", &CharacterEditorBodyTypeView::Click);
    types.Component<ClothingElementView>("ClothingElementView");
    types.Component<CharacterEditorRotationHandle>("CharacterEditorRotationHandle");
}

}  // namespace tamrows::client
