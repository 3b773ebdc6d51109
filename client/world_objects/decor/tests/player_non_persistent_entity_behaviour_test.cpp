/*
 * Checks how placed decorations are stored into the inventory and how the home scene creates them.
 * The store tests follow one path with three outcomes: refused on the client, accepted, and
 * rejected by the answer. In each they compare the screen lock, the requests sent and whether the
 * object survives. The last test swaps in an asset loader that hands out a template, then creates
 * one object without a record and one from a map record. Hooks and templates put into global
 * tables are taken out again at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/decor/decor_entity_behaviour.h"
#include "client/world_objects/decor/pile_of_gifts_player_entity_behaviour.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/decor/tests/support/decoration_world.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/guid.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

// A decoration that cannot be stored now and says so with the cannot-store tooltip.
class EventLockedDecoration final : public PlayerNonPersistentEntityBehaviour {
public:
    bool canStore() const override { return false; }
    bool showCantStoreTooltip() const override { return true; }
};

TEST(PlayerNonPersistentEntityBehaviour, StoringWhatCannotBeStoredShowsTheTooltipAndSendsNothing) {
    DecorationWorld w;
    engine::core::SceneObject& templ = w.world.table().Create("Text tooltip");
    templ.SetActive(false);
    // The template is registered as already loaded, so the tooltip can be shown without an asset
    // load.
    GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &templ.Add<TextTooltip>();
    auto config = configs::testing::MakeItem<configs::PlayerNonPersistentEntityData>(0x6201, "Statue");
    auto& decor = w.Decoration<EventLockedDecoration>("Statue", -2, config);
    auto& button = w.world.table().Create("Store button", w.screens->worldUiCanvas.Get()).Add<engine::ui::UiRect>();
    const bool stored = w.world.Run(decor.Store(&button));
    EXPECT_FALSE(stored);
    EXPECT_TRUE(w.world.sender->sent.empty());
    EXPECT_TRUE(w.knownShopItems.empty());
    EXPECT_FALSE(ScreenController::Instance()->locked());
    // The template was created outside the screens' tree, so a count of one means exactly one copy
    // was shown.
    std::vector<TextTooltip*> shown;
    for (TextTooltip* tip : w.screens->Owner().FindAllInChildren<TextTooltip>(true)) shown.push_back(tip);
    EXPECT_EQ(shown.size(), 1u) << "the cannot-store tooltip";
    // The table outlives the test and holds a plain pointer into this world, so the entry has to
    // go before the world does.
    GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
}

TEST(PlayerNonPersistentEntityBehaviour, StoringMarksTheConfigSeenAndPutsTheObjectIntoTheInventory) {
    DecorationWorld w;
    // Local play makes the store request act on the fixture's own map and inventory, which is what
    // the checks below read.
    w.world.sender->runLocally = true;
    auto config = configs::testing::MakeItem<configs::PlayerNonPersistentEntityData>(0x6202, "Gifts");
    w.Load({config});
    auto& decor = w.Decoration<PileOfGiftsPlayerEntityBehaviour>("Gifts", -4, config);
    ASSERT_TRUE(decor.canStore());
    // Storing destroys the object, so decor may not be used after the frames below. This reference
    // turns false instead of dangling, and so can be checked then.
    const engine::core::ObjectRef<EntityController> entity(decor.controller());
    EXPECT_EQ(decor.autoFolder(), "PlayerNonPersistent");
    const bool stored = w.world.Run(decor.Store(nullptr));
    EXPECT_TRUE(stored);
    // The item id arrives through the hook that DecorationWorld installs for known shop items.
    EXPECT_EQ(w.knownShopItems, std::vector<korv::ItemId>{config->itemId});
    const auto sent = w.Sent<modules::PlayerMap::StoreObjectToInventory>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->id, SceneId{-4});
    // The object moves rather than being copied: its record leaves the map and the inventory count
    // goes from nothing to 1.
    EXPECT_EQ(w.map.Find(SceneId{-4}), nullptr);
    EXPECT_EQ(w.profile.inventory.ItemCount(config->itemId), 1);
    w.Frames(2);
    EXPECT_FALSE(entity) << "the stored object is destroyed";
    EXPECT_FALSE(w.Registered(-4)) << "and leaves the scene's entity table";
    EXPECT_FALSE(ScreenController::Instance()->locked());
}

TEST(PlayerNonPersistentEntityBehaviour, ARefusedStoreReleasesTheScreenLockAndKeepsTheObjectAndItsChargeState) {
    DecorationWorld w;
    auto config = w.DecorConfig(0x6203, 2, 1, 3600);
    auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -5, config);
    const engine::core::ObjectRef<EntityController> entity(decor.controller());
    // The task is held instead of run to its end, because the lock can only be observed while the
    // request is still unanswered.
    auto store = decor.Store(nullptr);
    EXPECT_TRUE(ScreenController::Instance()->locked()) << "held while the request runs";
    w.AnswerNext(true);
    w.Frames(2);
    ASSERT_TRUE(store.IsCompleted());
    // The refusal is kept in the completed task and comes out as an exception when the result is
    // read. The lock must already be free by then, or the player would stay locked out after an
    // error.
    EXPECT_THROW(store.GetResult(), std::exception);
    EXPECT_FALSE(ScreenController::Instance()->locked());
    EXPECT_TRUE(entity);
    EXPECT_TRUE(w.Registered(-5));
    EXPECT_TRUE(decor.canStore());
}

TEST(PlayerNonPersistentEntityBehaviour, TheHomeSceneCreatesAPlacedObjectAtItsCellAndForgetsItWhenDestroyed) {
    DecorationWorld w(false);
    const korv::Guid guid = korv::Guid::Parse("00000000-0000-0000-0000-00000000d3c0");
    engine::core::SceneObject& templ = w.world.table().Create("Bench view");
    templ.SetActive(false);
    templ.Add<EntityController>();
    auto& behaviour = templ.Add<PlayerNonPersistentEntityBehaviour>();
    behaviour.gridSizeX = 1;
    behaviour.gridSizeY = 1;
    engine::core::SceneObject* source = &templ;
    // Only the bench's guid yields an object; any other request completes with null. The returned
    // pointer shares ownership with an empty one, so it refers to the template without ever
    // deleting it.
    AssetLoading::SetLoader([source, guid](const korv::Guid& wanted, std::type_index, bool) {
        if (wanted != guid) return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>());
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), source));
    });
    auto config = configs::testing::MakeItem<configs::PlayerNonPersistentEntityData>(0x6204, "Bench");
    config->view.assetGuid = guid;
    w.Load({config});

    // This path takes only a config and a cell. The object has no map record yet, so it must not
    // appear in the scene's entity table.
    PlayerNonPersistentEntityBehaviour* placed = w.world.Run(w.home->CreateNonPersistentObject(*config, {6, 7}));
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, &behaviour) << "the copy's behaviour, not the template's";
    EXPECT_EQ(placed->gridPosition(), (engine::math::Vector2Int{6, 7}));
    EXPECT_FALSE(w.Registered(static_cast<std::int32_t>(placed->controller()->id))) << "not registered yet";

    w.OwnDecoration(-6, *config, std::nullopt, {2, 9});
    // The record is copied out of the map, so the spawned object's data does not depend on the
    // map's own entry.
    auto record = std::make_shared<const configs::PlayerMapObject>(*w.map.Find(SceneId{-6}));
    PlayerNonPersistentEntityBehaviour* decoration = w.world.Run(w.home->SpawnNonPersistentObject(record, SceneId{-6}));
    ASSERT_NE(decoration, nullptr);
    // The controller is fetched while the behaviour is alive; destroying its owner below ends
    // both.
    EntityController* spawned = decoration->controller();
    w.Frames(1);
    EXPECT_TRUE(w.Registered(-6));
    EXPECT_EQ(decoration->gridPosition(), (engine::math::Vector2Int{2, 9}));
    EXPECT_EQ(decoration->entityData(), config) << "the record's config";
    engine::core::Destroy(&spawned->Owner());
    w.Frames(1);
    EXPECT_FALSE(w.Registered(-6));
    // The loader captured a pointer to this test's template, so it is cleared before the world
    // goes away.
    AssetLoading::SetLoader({});
}

}  // namespace
}  // namespace tamrows::client::testing
