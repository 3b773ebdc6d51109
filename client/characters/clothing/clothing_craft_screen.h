#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/characters/clothing/clothes_status.h"
#include "client/characters/clothing/clothing_views.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/local_storage_set.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/ui_blueprint_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The tailor: lists the clothes whose pattern the player owns or can obtain (the offered ones
// first, then the owned patterns, premium first, then the auto-unlock ones, then the crafted
// ones), shows the selected one on a mannequin, crafts it from its pattern and sends the player to
// the avatar editor to wear it. Owns the locally stored set of patterns already seen, from which
// the "new" marks of its cells and group tabs come. Found by its bundle "ClothingCraftScreen".
// Main thread.
class ClothingCraftScreen : public UIScreen<>, public IClothingScreen {
public:
    // The patterns already seen at the tailor, stored as "ClothingCraftScreen.KnownClothesSet".
    struct KnownClothesSet : LocalStorageData<KnownClothesSet, LocalStorageSet<std::shared_ptr<configs::ClothingData>>> {
        static constexpr std::string_view owner = "ClothingCraftScreen";
        static constexpr std::string_view name = "KnownClothesSet";
    };

    static inline korv::localization::Lkey<> CraftComplete = "Вы создали новую шмотку!";
    static inline korv::localization::Lkey<> TakeOn = "Примерить";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<UIBlueprintView> avatarView;
    SimpleList<ClothingCraftElementView> list;
    SimpleList<ClothingGroupView> groupList;
    SimpleSelectionGroup<ClothingCraftElementView> selected;
    SimpleSelectionGroup<ClothingGroupView> selectedGroup;
    engine::core::ObjectRef<engine::core::SceneObject> craftGroup, noCraftGroup, noCraftText, setsGroup, setsNotification,
        shopNotification, shopButton;
    engine::core::ObjectRef<LText> setsTimer;
    ItemStackList craftPrice;
    engine::core::ObjectRef<ItemStackView> craftPriceMoney;
    engine::core::ObjectRef<engine::ui::SelectableControl> craftButton;
    engine::core::ObjectRef<engine::core::SceneObject> takeOnButton;
    engine::core::ObjectRef<LText> clothingName;
    // The buttons to the clothing sets, to the avatar editor and to the help page.
    engine::core::ObjectRef<engine::core::SceneObject> setsButton, editorButton, helpButton;
    // The groups shown as tabs, in order.
    std::vector<configs::ClothingGroupType> clothingGroupList;
    FullScreenHelpPage help;

    // The body type of the player's avatar (Female without a profile or an avatar).
    static configs::AvatarBody::Gender PlayerGender();
    // Whether the player owns at least one tailor building (ClothingShop.craftBuilding).
    static bool ClothingCraftAvailable();
    // Opens the tailor; its promise.
    static GUIPromise<ClothingCraftScreen> Show();
    // The seen patterns; made on first use holding every pattern the player owns then, so
    // nothing is new the first time.
    static LocalStorageSet<std::shared_ptr<configs::ClothingData>>& patternKnownSet();
    // The catalogue's pattern clothes, in catalogue order, of the group (None: any) whose pattern
    // the player owns, without those in the wardrobe when `exceptWardrobe`.
    static std::vector<std::shared_ptr<configs::ClothingData>> AllPatternsForNotification(int group, bool exceptWardrobe);
    // The seen set lacks some pattern of AllPatternsForNotification(group, false).
    static bool HasNewPatterns(int group);

    // Selects the listed cell of the clothing; nothing when it is not listed.
    void Select(const configs::ClothingData& clothing);
    // Makes the cell (null: none) the selected one and redraws the selected part.
    void SetSelected(ClothingCraftElementView* cell);

    // IClothingScreen.
    bool HasNewItems(configs::ClothingGroupType group) override;
    void SelectClothingGroup(ClothingGroupView& groupView) override;
    const ClothesStatusMap& clothingStatus() const override { return clothingStatus_; }
    engine::core::ObjectTable& Table() const override { return engine::core::TableEntry::Table(); }
    std::uint32_t Slot() const override { return engine::core::TableEntry::Slot(); }
    std::uint32_t Generation() const override { return engine::core::TableEntry::Generation(); }

    // Crafts the selected clothing from its pattern, once its price is covered, then offers to
    // put it on. A refused price sends nothing; a failed request leaves the screen as it was.
    korv::Task<void> CraftClick();
    void EquipClick();
    // Closes the tailor and opens the avatar editor putting the clothing on; nothing for null.
    void Equip(std::shared_ptr<configs::ClothingData> clothing);
    // Closes the tailor and opens the avatar editor.
    void ToCharacterEditor();
    // The pattern shop, the clothing-set screen and the help page over the tailor.
    void ToShop();
    void ToSets();
    void HelpClick();
    // The craft button: CraftClick, its failure logged.
    void CraftButtonClick();

    // The clothes in the order the list shows them: those of the status map that need a pattern
    // or have one, of the selected tab's group, wearable by the player's gender, ranked.
    std::vector<std::shared_ptr<configs::ClothingData>> ListedClothes() const;

    void OnCreated() override;
    void FirstRefresh() override;
    void Refresh() override;
    korv::Task<void> OnActivate(bool push) override;

    ClothingCraftScreen() = default;
    ClothingCraftScreen(const ClothingCraftScreen& other);

    BOOST_DESCRIBE_CLASS(ClothingCraftScreen, (),
                         (avatarView, list, groupList, craftGroup, noCraftGroup, noCraftText, setsGroup, setsNotification,
                          shopNotification, shopButton, setsTimer, craftPrice, craftPriceMoney, craftButton, takeOnButton,
                          clothingName, clothingGroupList, setsButton, editorButton, helpButton, help),
                         (), ())

private:
    // Recomputes the statuses (none without the clothes system).
    void CalculateStatuses();
    // Recomputes the statuses and rebuilds the list.
    void Recalculate();
    // Shows ListedClothes in the list.
    void RefreshCraftList();
    // The selected clothing's buttons, price, name and mannequin.
    void RefreshSelected();
    // The selected clothing, or null.
    std::shared_ptr<configs::ClothingData> SelectedClothing() const;

    ClothesStatusMap clothingStatus_;
    ButtonClickListener craftClick_, takeOnClick_, shopClick_, setsClick_, editorClick_, helpClick_;
};

}  // namespace tamrows::client
