#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/tests/support/screen_parts.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/message_box_popup.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/user_global.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/framework/core/guid.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {

// The obstacle world over local play with the Roleplaying module (a female, white avatar named
// "Anna" at level 10), a clothing shop, a character customization whose every group defaults to
// its "none" piece, the items map, and the avatar editor built as its scene file is: tabs for the
// body and the shirt, costume and hat groups, two skins, cells, the name field, the undo, random,
// tailor and remove-all buttons, the confirm button with its label, the preview showing an avatar
// (controller and behaviour, not animated unless the test animates it); with a message box, the text
// tooltip and an arrow maker that records its arrows. The test makes the clothes, then Start loads
// them and creates the clothes system. Requests are answered by PlayNext (the shared rules) or
// AnswerNext.
class EditorWorld {
public:
    using ClothingData = configs::ClothingData;
    using ClothingGroupType = configs::ClothingGroupType;
    using SceneObject = engine::core::SceneObject;

    EditorWorld() {
        LocalStorage::Clear();
        UserGlobal::EnsureEnoughInProgress = -1;
        w.profile.Add(roleplaying);
        roleplaying.character = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female,
                                                                      configs::AvatarBody::Modification::White);
        roleplaying.nick = "Anna";
        w.profile.inventory.level = 10;
        shop = configs::testing::MakeItem<configs::ClothingShop>(0xC10, "clothing shop");
        customization = configs::testing::MakeItem<configs::CharacterCustomization>(0xC11, "customization");
        customization->groups.resize(9);
        for (std::int32_t group = 0; group < 9; ++group) {
            auto none = Clothing(0xE00 + group, "none " + std::to_string(group), static_cast<ClothingGroupType>(group), false);
            none->autoUnlock = true;
            customization->groups[static_cast<std::size_t>(group)].defaults = {none, none};
            defaults.push_back(none);
        }
        BuildScreen();
        box = &LoadedMessageBox(table());
        LoadedTextTooltip(table());
        SceneObject& events = table().Create("Events");
        events.Add<engine::ui::PointerEvents>();
        events.Add<InputModuleWithTutorial>();
        WorldServices::Current().createArrowInstance = [this](SceneObject& target, float angle, SceneObject*, bool hand) {
            arrows.push_back({&target, angle, hand});
            return &table().Create("Arrow");
        };
    }
    ~EditorWorld() {
        if (ownsClothesSource_) configs::PrecomputedItemsCache::clothesByTypeSource = nullptr;
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        WorldServices::Reset();
        CharacterServices::Reset();
        UserGlobal::EnsureEnoughInProgress = 0;
        if (ClothesSystem* system = ClothesSystem::Instance()) system->Dispose();
        LocalStorage::Unload();
    }
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // A clothing `name` of the group, with a visual unless `visual` is false.
    std::shared_ptr<ClothingData> Clothing(std::int32_t id, const std::string& name, ClothingGroupType group = ClothingGroupType::Shirt,
                                           bool visual = true) {
        auto clothing = configs::testing::MakeItem<ClothingData>(id, name);
        clothing->clothingType = group;
        if (visual) {
            const std::string guid = "00000000-0000-0000-0000-" + std::string(12 - std::to_string(id).size(), '0') + std::to_string(id);
            clothing->visual = configs::AssetReferenceClothing(*korv::Guid::TryParse(guid));
        }
        items.push_back(clothing);
        return clothing;
    }
    // A clothing of the group in the wardrobe.
    std::shared_ptr<ClothingData> Owned(std::int32_t id, const std::string& name, ClothingGroupType group = ClothingGroupType::Shirt) {
        auto clothing = Clothing(id, name, group);
        roleplaying.wardrobe.push_back(clothing);
        return clothing;
    }
    // A pattern-shop set offering the clothes from now plus `from` to now plus `to`.
    void ShopSet(std::int32_t from, std::int32_t to, const std::vector<std::shared_ptr<ClothingData>>& clothes) {
        testing::AddShopSet(*shop, w.profile.now, from, to, clothes);
    }
    // Loads the catalogue, builds the items map and creates the clothes system. Without the config
    // registration of the shared logic (not run in this program) the items map's clothing lists
    // come from a stand-in: the test's clothes of each group, those without a visual first.
    void Start() {
        if (!configs::PrecomputedItemsCache::clothesByTypeSource) {
            configs::PrecomputedItemsCache::clothesByTypeSource = [this](configs::PrecomputedItemsCache::ClothesSlots& slots) {
                for (const auto& item : items) {
                    const auto clothing = std::dynamic_pointer_cast<ClothingData>(item);
                    if (!clothing) continue;
                    auto& list = slots.at(static_cast<std::size_t>(clothing->clothingType));
                    list.insert(clothing->visual.IsSet() ? list.end() : list.begin(), clothing);
                }
            };
            ownsClothesSource_ = true;
        }
        std::vector<std::shared_ptr<korv::GameItemBase>> all{w.entities.world.home, w.entities.world.lagoon, shop, customization};
        all.insert(all.end(), items.begin(), items.end());
        w.entities.world.configs->Reload(all);
        System<configs::ItemsMap>::CreateSystem();
        configs::ItemsMap::Instance()->Init();
        System<ClothesSystem>::CreateSystem();
        ClothesSystem::Instance()->Init();
    }
    CharacterEditorScreen& Open(bool initial, std::shared_ptr<ClothingData> equip = nullptr) {
        (void)CharacterEditorScreen::Show(initial, std::move(equip));
        w.Frames(60);
        EXPECT_TRUE(screen->IsFullyOpened());
        if (!screen->IsFullyOpened()) {
            ADD_FAILURE() << "state " << static_cast<int>(screen->state()) << " visible " << screen->visible();
        }
        return *screen;
    }
    ClothingGroupView* Tab(ClothingGroupType group) const {
        return screen->clothingGroups.Find([&](ClothingGroupView& tab) { return tab.group == group; });
    }
    void ShowTab(ClothingGroupType group) { screen->SelectClothingGroup(*Tab(group)); }
    ClothingElementView* CellOf(const std::shared_ptr<ClothingData>& clothing) const {
        return screen->clothingElements.Find([&](ClothingElementView& cell) { return cell.data == clothing; });
    }
    // The listed clothes' names in order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (ClothingElementView* cell : screen->clothingElements.Elements()) names.push_back(cell->data->sheetName());
        return names;
    }
    // The selected cell's clothing, or null.
    std::shared_ptr<ClothingData> SelectedCell() const {
        const ClothingElementView* cell = screen->activeClothing.selected();
        return cell != nullptr ? cell->data : nullptr;
    }
    CharacterEditorBodyTypeView* BodyType(configs::AvatarBody::Gender gender, configs::AvatarBody::Modification skin) const {
        return screen->bodyTypes.Find([&](CharacterEditorBodyTypeView& view) { return view.type == gender && view.modification == skin; });
    }
    std::shared_ptr<ClothingData> Worn(ClothingGroupType group) const { return screen->avatarBody->Worn(group); }
    // Taps the cell of the clothing (as its button does).
    void Tap(const std::shared_ptr<ClothingData>& clothing) { ClickOn(CellOf(clothing)->Owner()); }
    // A left click on the Button of `object`, as the pointer events deliver it.
    static void ClickOn(SceneObject& object) {
        engine::ui::PointerData click;
        object.Get<engine::ui::Button>()->OnPointerClick(click);
    }
    // The open text tooltip (a copy under the top of the screen's hierarchy), or null.
    TextTooltip* OpenTooltip() const {
        SceneObject* top = &screen->Owner();
        while (top->Parent() != nullptr) top = top->Parent();
        return top->FindInChildren<TextTooltip>(false);
    }
    void CloseTooltip() {
        if (TextTooltip* tooltip = OpenTooltip()) {
            tooltip->Close();
            w.Frames(3);
        }
    }
    std::vector<modules::Roleplaying::UpdateProperties*> Sent() const { return w.Sent<modules::Roleplaying::UpdateProperties>(); }
    // The source text of the key a label shows.
    static std::string KeyOf(const engine::core::ObjectRef<LText>& label) {
        const korv::localization::ILkey* key = label->text() ? label->text()->keySource() : nullptr;
        return key != nullptr ? key->debugValue() : "<none>";
    }
    static std::string TextOf(const engine::core::ObjectRef<LText>& label) {
        return label->text() ? label->text()->Text().value_or("") : "<none>";
    }

    ObstacleWorld w;
    TestGameClock clock{w.profile, w.profile.now};
    modules::Roleplaying roleplaying;
    std::shared_ptr<configs::ClothingShop> shop;
    std::shared_ptr<configs::CharacterCustomization> customization;
    // The "none" piece (no visual, auto-unlocked) of each group, the group's default.
    std::vector<std::shared_ptr<ClothingData>> defaults;
    std::vector<std::shared_ptr<korv::GameItemBase>> items;
    CharacterEditorScreen* screen = nullptr;
    // The preview's avatar object (a test may animate it).
    SceneObject* previewAvatar = nullptr;
    MessageBoxPopup* box = nullptr;
    struct Arrow {
        SceneObject* target;
        float angle;
        bool hand;
    };
    std::vector<Arrow> arrows;

private:
    bool ownsClothesSource_ = false;
    engine::core::ObjectTable& table() { return w.entities.world.table(); }
    SceneObject& Button(const std::string& name, SceneObject& parent) {
        SceneObject& object = table().Create(name, &parent);
        object.Add<engine::ui::UiRect>();
        object.Add<engine::ui::Button>();
        return object;
    }
    void BuildScreen() {
        screen = &LoadedScreen<CharacterEditorScreen>(table(), "CharacterEditorScreen", [this](CharacterEditorScreen& s, SceneObject& root) {
            s.confirmButton = Button("Confirm", root).Get<engine::ui::Button>();
            s.saveButtonText = &table().Create("Caption", &s.confirmButton->Owner()).Add<LText>();
            s.basicSettings = &table().Create("Body and name", &root);
            SceneObject& types = table().Create("Body types", s.basicSettings.Get());
            SceneObject& typeObject = Button("Body type", types);
            auto& type = AddRead<CharacterEditorBodyTypeView>(typeObject);
            type.check = &table().Create("Check", &typeObject);
            s.bodyTypes.view = &type;
            s.listModifications = {configs::AvatarBody::Modification::White, configs::AvatarBody::Modification::Black};
            SceneObject& nameObject = table().Create("Name", s.basicSettings.Get());
            nameObject.Add<engine::ui::UiRect>();
            s.playerName = &nameObject.Add<engine::ui::TextInput>();
            s.playerName->characterLimit = 20;
            s.playerNameHighlight = &table().Create("Name highlight", s.basicSettings.Get());

            SceneObject& tabs = table().Create("Tabs", &root);
            SceneObject& tabObject = Button("Tab", tabs);
            auto& tab = AddRead<ClothingGroupView>(tabObject);
            tab.notification = &table().Create("Badge", &tabObject);
            s.clothingGroups.view = &tab;
            s.clothingGroupList = {ClothingGroupType::None, ClothingGroupType::Shirt, ClothingGroupType::Costume, ClothingGroupType::Hat};

            s.clothingMenuRoot = &table().Create("Clothes panel", &root);
            s.clothingMenuContent = &table().Create("Clothes", s.clothingMenuRoot.Get());
            SceneObject& cellObject = Button("Cell", *s.clothingMenuContent);
            auto& cell = AddRead<ClothingElementView>(cellObject);
            cell.locked = &table().Create("Locked", &cellObject);
            cell.excMark = &table().Create("New", &cellObject);
            cell.active = &table().Create("Frame", &cellObject);
            s.clothingElements.view = &cell;
            s.undoBody = &Button("Undo", *s.clothingMenuRoot);
            s.randomize = &Button("Random", *s.clothingMenuRoot);
            s.removeAllButton = &Button("Remove all", *s.clothingMenuRoot);
            s.craftButton = &Button("Tailor", root);
            s.craftNotification = &table().Create("Tailor mark", s.craftButton.Get());
            auto& view = table().Create("Preview", &root).Add<UIBlueprintView>();
            s.avatarView = &view;
            // The preview as the loaded avatar template shows it: the avatar's controller and behaviour.
            SceneObject& shown = table().Create("Avatar", &view.Owner());
            shown.Add<EntityController>();
            shown.Add<PlayerAvatar>();
            view.view = &shown;
            previewAvatar = &shown;
        });
    }
};

}  // namespace tamrows::client::testing
