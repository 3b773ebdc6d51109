#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/characters/clothing/character_editor_views.h"
#include "client/characters/clothing/clothes_status.h"
#include "client/characters/clothing/clothing_views.h"
#include "client/world/world_fields.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/local_storage_set.h"
#include "client/widgets/ui_blueprint_view.h"
#include "engine/anim/clip.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/ui/controls.h"
#include "engine/ui/text_input.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class PlayerAvatar;

// The avatar editor: the body type, the clothing worn in each group (with undo and a random
// outfit) and the player's name, on a turning preview of the avatar. It edits a copy of the
// profile's avatar: only the confirm request (Roleplaying.UpdateProperties) changes the profile.
// In initial mode (the first creation of the avatar) only the body type and the name are offered
// and every way out sends the request. Owns the locally stored set of clothing the player has seen
// in it, from which the "new" marks of its cells and tabs (and of the main screen's avatar button)
// come. Found by its bundle "CharacterEditorScreen". Main thread.
class CharacterEditorScreen : public UIScreen<>, public IClothingScreen {
public:
    // The clothing ids seen in the editor, stored as "CharacterEditorScreen.KnownClothesSet".
    struct KnownClothesSet : LocalStorageData<KnownClothesSet, LocalStorageSet<korv::ItemId>> {
        static constexpr std::string_view owner = "CharacterEditorScreen";
        static constexpr std::string_view name = "KnownClothesSet";
    };

    static inline korv::localization::Lkey<> NameInvalid = "Введенное выражение не может быть использовано в качестве имени";
    static inline korv::localization::Lkey<> ClothesUnavailableHeader = "Одежда недоступна";
    static inline korv::localization::Lkey<> ClothesUnavailable = "Данный предмет экипировки еще не разблокирован";
    static inline korv::localization::Lkey<> EnterNameFirst = "Сначала введи имя";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // --- Authored ---
    engine::core::ObjectRef<engine::ui::Button> confirmButton;
    SimpleList<CharacterEditorBodyTypeView> bodyTypes;
    SimpleList<ClothingGroupView> clothingGroups;
    SimpleList<ClothingElementView> clothingElements;
    SimpleSelectionGroup<ClothingGroupView> selectedGroup;
    // The clothes panel root, the clothes list and the body-and-name panel.
    engine::core::ObjectRef<engine::core::SceneObject> clothingMenuRoot, clothingMenuContent, basicSettings;
    // The undo, random-outfit and tailor buttons, and the mark on the tailor button.
    engine::core::ObjectRef<engine::core::SceneObject> undoBody, randomize, craftButton, craftNotification;
    // The groups of the tabs in order; None is the body-and-name tab.
    std::vector<configs::ClothingGroupType> clothingGroupList;
    // The skins offered for each gender.
    std::vector<configs::AvatarBody::Modification> listModifications;
    // The preview's reaction to a changed piece, indexed by clothing group (clamped to the list);
    // the idle clip (set in code) and the occasional idle action.
    std::vector<std::shared_ptr<const engine::anim::Clip>> clothingChangeReactions;
    std::shared_ptr<const engine::anim::Clip> idleAnim, idleActionAnim;
    SimpleSelectionGroup<ClothingElementView> activeClothing;
    SimpleSelectionGroup<CharacterEditorBodyTypeView> selectedBodyType;
    engine::core::ObjectRef<LText> saveButtonText;
    engine::core::ObjectRef<engine::ui::TextInput> playerName;
    // Shown while the name is blank.
    engine::core::ObjectRef<engine::core::SceneObject> playerNameHighlight;
    engine::core::ObjectRef<UIBlueprintView> avatarView;
    // The button that empties every clothing slot.
    engine::core::ObjectRef<engine::core::SceneObject> removeAllButton;

    // --- Run-time state ---
    bool initial = false;
    // The group whose worn piece hides the selected tab's group; None when nothing hides it.
    configs::ClothingGroupType currentClothingTypeSuppressor = configs::ClothingGroupType::None;
    // The body being edited: always a copy, never the profile's.
    std::shared_ptr<configs::AvatarBody> avatarBody;
    // Earlier bodies (copies), the last one first to come back.
    std::vector<std::shared_ptr<configs::AvatarBody>> bodyHistory;
    // Put on at the first refresh; none by default.
    std::shared_ptr<configs::ClothingData> clothesToEquip;
    // The pointing arrow at the name field, while shown.
    engine::core::ObjectRef<engine::core::SceneObject> arrow;
    // True while a reaction clip plays on the preview.
    bool isPlayingAnimation = false;

    // --- Static ---
    // Opens the editor; initial mode also while the new-player-experience step CharacterEditor is
    // not met. `equip` (may be null) is put on at the first refresh.
    static GUIPromise<CharacterEditorScreen> Show(bool initial, std::shared_ptr<configs::ClothingData> equip);
    // A female, white body wearing each group's default. Also the default avatar of other features.
    static std::shared_ptr<configs::AvatarBody> MakeDefaultBody();
    // The seen set; made on first use from AllKnownClothesForNotification(None), so nothing is new
    // on a first run. A stored entry that cannot be read, or holds no list, is replaced the same
    // way (logged), never by an empty set that would mark everything new.
    static LocalStorageSet<korv::ItemId>& knownSet();
    // The clothing ids the player could wear on the profile's body type, of the group (None: every
    // group): the auto-unlocked clothes without a pattern whose prerequisite is met, then the
    // wardrobe, then the clothes an active source offers. An id may occur more than once.
    static std::vector<korv::ItemId> AllKnownClothesForNotification(configs::ClothingGroupType type);
    // The seen set lacks some id of AllKnownClothesForNotification(group). The main screen asks it
    // for None for its avatar button's mark.
    static bool HasNewClothes(configs::ClothingGroupType group);
    // Forgets the clothing in the seen set, so it counts as new again (an awarded piece); nothing
    // for null.
    static void RemoveKnownClothing(const configs::ClothingData* clothing);

    // --- IClothingScreen ---
    bool HasNewItems(configs::ClothingGroupType group) override { return HasNewClothes(group); }
    void SelectClothingGroup(ClothingGroupView& groupView) override;
    const ClothesStatusMap& clothingStatus() const override { return clothingStatus_; }
    engine::core::ObjectTable& Table() const override { return engine::core::TableEntry::Table(); }
    std::uint32_t Slot() const override { return engine::core::TableEntry::Slot(); }
    std::uint32_t Generation() const override { return engine::core::TableEntry::Generation(); }

    // --- Control handlers ---
    // Wears the view's body type (nothing when it is already selected): every group back to its
    // default in initial mode, else only the pieces the type may not wear replaced; no undo step.
    void SelectBodyType(CharacterEditorBodyTypeView& view);
    // Puts the cell's clothing on with an undo step; nothing when it is worn and shown already. A
    // group hidden by another group's piece gets that group back to its default.
    void TakeOnClothes(ClothingViewBase& view);
    // A random outfit (one undo step): per customization group, the first listed piece at the
    // group's randomizerChanceNothing, else one of the owned pieces the body may wear. Draws from
    // the shared logic's asynchronous generator.
    void RandomizeClothes();
    // Takes the last undo step back, if any.
    void PopBodyHistory();
    // Empties every clothing slot; no undo step.
    void RemoveAll();
    // Confirms the changes, except in initial mode with a blank name: then the EnterNameFirst
    // tooltip over the confirm button and the arrow at the name field.
    void OnConfirmClick();
    // Censors the name field (emptied with the NameInvalid box when refused).
    void OnNameEndEdit();
    // Closes the editor and opens the tailor.
    void ToCraftClick();

    // Sends the edited body and the name under a screen lock, then rebuilds the world's avatar and
    // closes; a worn piece that is unavailable closes without sending. A failed request leaves the
    // screen open with its edits (the failure reaches the caller). Blank names go as no nick.
    korv::Task<void> ConfirmChanges();
    // The clothes of the group with a status that the edited body's type may wear, in the order the
    // list shows them: those without a visual, then those an active source offers (by its end),
    // owned ones (the later in the status map first), automatically owned ones, those known by
    // pattern, auto-unlock ones not unlocked yet; equal places by config name.
    std::vector<std::shared_ptr<configs::ClothingData>> GenerateOrderedListOfClothes(configs::ClothingGroupType group) const;
    // The worn piece that is not available to the player, or null.
    std::shared_ptr<configs::ClothingData> UnavailableClothing() const;
    // The preview's avatar, or null while the preview is not there.
    PlayerAvatar* PreviewAvatar() const;
    // Starts on the preview (replacing its action) the clip, if any, then forever an idle action
    // every 5 to 10 seconds; nothing without a preview or while a reaction plays.
    void PlayAnimation(std::shared_ptr<const engine::anim::Clip> clip);

    // --- Screen ---
    void OnCreated() override;
    korv::Task<void> OnClose() override;
    // Empties the undo list; in initial mode confirms the changes instead of closing.
    void Close() override;
    // Marks the first tab as selected again (its group is not shown), then the base.
    void Die() override;
    bool fadeTopScreen() const override { return true; }
    // Selects the body-type view of the edited body.
    void Refresh() override;
    void FirstRefresh() override;

    CharacterEditorScreen() = default;
    CharacterEditorScreen(const CharacterEditorScreen& other);

    BOOST_DESCRIBE_CLASS(CharacterEditorScreen, (),
                         (confirmButton, bodyTypes, clothingGroups, clothingElements, clothingMenuRoot, clothingMenuContent,
                          basicSettings, undoBody, randomize, craftButton, craftNotification, clothingGroupList,
                          listModifications, clothingChangeReactions, idleActionAnim, saveButtonText, playerName,
                          playerNameHighlight, avatarView, removeAllButton),
                         (), ())

private:
    // Set up by Show before the screen opens.
    void Setup(bool initialMode, std::shared_ptr<configs::ClothingData> equip);
    // The unavailable-piece check: one undo step and the message; true when a piece was unavailable.
    bool ShowUnavailibleClothings();
    // Pushes a copy of the body with the undo control shown, unless a worn piece is unavailable.
    void RecordHistory();
    void ClearHistory();
    // The selected cell follows the worn piece of the tab's group (none while hidden); the preview
    // is rebuilt first when asked.
    void RefreshCurrentSelection(bool refreshAvatar);
    // Builds the preview from the edited body; outside initial mode the confirm button is enabled
    // only while nothing worn is unavailable.
    void RebuildPreview(bool resetAnimations);
    // The highlight while the name is blank; a non-blank name removes the arrow.
    void OnPlayerNameChanged(const std::string& text);
    void RemoveArrow();
    // The name to send: the censored field; none when refused or blank.
    std::optional<std::string> NickToSend();
    // Loads the preview template, then starts the idle loop.
    korv::Task<void> ShowPreview();

    ClothesStatusMap clothingStatus_;
    // A confirm request is in flight: a second confirm waits for nothing and sends nothing.
    bool confirming_ = false;
    engine::core::Subscription nameChanged_, nameEnded_;
    ButtonClickListener confirmClick_, undoClick_, randomizeClick_, craftClick_, removeAllClick_;
};

// Names the avatar editor, its cells, body-type views and rotation handle and their button
// actions for scene files. Called by RegisterClothingTypes.
void RegisterCharacterEditorTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
