/*
 * Drives PlaceDecor and the two decoration entries through a home world in which the test controls
 * the asset loader, the editing tool and the answers to requests. A test starts a placement, runs
 * frames until the request is out, checks it, writes the granted object into the map with Own,
 * answers, and runs the task to its end. Own comes before AnswerNext, so that the map already
 * holds the object when the flow goes on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/shop/shop_item.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

using Mode = ShopitemNonPersistent::PlaceDecorMode;

constexpr const char* kBenchView = "5a1b2c3d4e5f40718293a4b5c6d7e8b1";

// A home world with a bench decoration whose view (an inactive template with a decoration of one
// cell) loads at once, and an editing tool the test answers.
class PlaceWorld {
public:
    PlaceWorld() {
        bench->view.assetGuid = korv::Guid::Parse(kBenchView);
        // The bare config is loaded as well but gets no view, which the failure test relies on.
        w.world.configs->Reload({w.world.home, bench, bare});
        view = &w.world.table().Create("Bench view");
        view->SetActive(false);
        view->Add<EntityController>();
        PlayerNonPersistentEntityBehaviour& behaviour = view->Add<PlayerNonPersistentEntityBehaviour>();
        behaviour.gridSizeX = 1;
        behaviour.gridSizeY = 1;
        behaviour.data = bench;
        engine::core::SceneObject* templ = view;
        AssetLoading::SetLoader([templ](const korv::Guid&, std::type_index, bool) {
            // Aliasing an empty owner gives a pointer that owns nothing, so releasing the loaded
            // view does not delete the template.
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
        });
        // Answers at once: with confirm set it gives cell (9, 8) and 1, which must come back as x,
        // y and r of the request; without it, nullopt means a cancel.
        HomeObjectServices::Current().editEntityTool = [this](PlayerEntityBehaviour& placed, bool regular, bool capture) {
            ++toolOpened;
            EXPECT_FALSE(regular) << "placement mode";
            captured = capture;
            EXPECT_FALSE(placed.controller()->scene() != nullptr) << "not attached while it is placed";
            return korv::Task<std::optional<EditEntityResult>>::FromResult(confirm ? std::optional<EditEntityResult>(EditEntityResult{{9, 8}, 1})
                                                                                 : std::nullopt);
        };
    }
    // The loader is global and would otherwise keep a pointer to this world's template after the
    // world is gone.
    ~PlaceWorld() { AssetLoading::SetLoader({}); }
    // The copies of the bench view under the home scene.
    int Copies() const {
        int copies = 0;
        // The template has the same name but is not a child of the root, so a world without
        // placements counts 0.
        for (const engine::core::SceneObject* child : w.root->Children()) copies += child->name == "Bench view" ? 1 : 0;
        return copies;
    }
    void Own(std::int32_t sceneId) {
        // Uses the same cell and r as the tool's answer, so the map agrees with the request.
        // Called before a placement, it occupies an id.
        auto object = std::make_shared<configs::PlayerMapObject>();
        object->id = bench->itemId;
        object->x = 9;
        object->y = 8;
        object->r = 1;
        w.map.objects.Set(static_cast<SceneId>(sceneId), object);
    }

    HomeObjectWorld w;
    std::shared_ptr<configs::PlayerDecorData> bench = configs::testing::MakeItem<configs::PlayerDecorData>(0x3001, "bench");
    std::shared_ptr<configs::PlayerDecorData> bare = configs::testing::MakeItem<configs::PlayerDecorData>(0x3002, "bare");
    engine::core::SceneObject* view = nullptr;
    bool confirm = true;
    bool captured = false;
    int toolOpened = 0;
};

TEST(PlaceDecor, EachModeSendsItsRequestUnderTheNextIdAndOnlyAConfirmedAnsweredPlacementStays) {
    struct Case {
        const char* name;
        Mode mode;
        std::int32_t cash;
        bool confirm;
        bool refuse;
        std::vector<std::int32_t> owned;
        const std::type_info* request;  // null: none sent
        std::int32_t id;
        bool placed;
    };
    // The id follows from the owned ones: with -1, -3 and 7 the smallest is -3, so the next is -4;
    // with only 7 it is min(7, 0) - 1 = -1, as on an empty map; with -2 it is -3. Rows that send
    // nothing keep 0, under which no entity is expected.
    const Case cases[] = {
        {"bought", Mode::Purchase, 0, true, false, {-1, -3, 7}, &typeid(modules::PlayerMap::PurchaseObject), -4, true},
        {"from storage", Mode::FromStorage, 0, true, false, {7}, &typeid(modules::PlayerMap::InitEntityFromInventory), -1, true},
        {"a pending award", Mode::PendingReward, 0, true, false, {}, &typeid(modules::PlayerMap::InitEntityFromAward), -1, true},
        {"an event's", Mode::EventEntity, 0, true, false, {-2}, &typeid(modules::PlayerMap::InitEntityFromEvent), -3, true},
        {"the cost declined", Mode::Purchase, 5, true, false, {}, nullptr, 0, false},
        {"the tool cancelled", Mode::Purchase, 0, false, false, {}, nullptr, 0, false},
        {"the request refused", Mode::PendingReward, 0, true, true, {}, &typeid(modules::PlayerMap::InitEntityFromAward), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so that owned ids, sent requests and copies do not carry over.
        PlaceWorld p;
        p.confirm = c.confirm;
        p.bench->cost = c.cash > 0 ? std::vector<configs::ItemStack>{configs::ItemStack::Cash(c.cash)} : std::vector<configs::ItemStack>{};
        for (const std::int32_t id : c.owned) p.Own(id);
        const auto event = std::make_shared<configs::GameEventData>();
        korv::Task<bool> placing = ShopitemNonPersistent::PlaceDecor(*p.w.home, {}, p.bench, c.mode, true,
                                                                     configs::PlayerMapObjectAward{p.bench, 0}, event);
        p.w.Frames(2);
        // The row with a cost of 5 must stop before the tool opens, which proves the cost comes
        // first; the cancelled row does open it.
        EXPECT_EQ(p.toolOpened, c.cash > 0 ? 0 : 1);
        const auto sent = p.w.Sent<modules::PlayerMap::SpawnNonPersistentRequest>();
        // An assertion that stops the test, because sent[0] below needs the request to exist.
        ASSERT_EQ(sent.size(), c.request != nullptr ? 1u : 0u);
        if (c.request != nullptr) {
            const modules::PlayerMap::SpawnNonPersistentRequest& request = *sent[0];
            // The requests are collected by their base class; typeid on a reference gives the
            // dynamic type, which tells them apart.
            EXPECT_EQ(typeid(request), *c.request);
            EXPECT_EQ(request.id, static_cast<SceneId>(c.id)) << "min(smallest id, 0) - 1";
            EXPECT_EQ(request.data, p.bench);
            EXPECT_EQ(request.x, 9);
            EXPECT_EQ(request.y, 8);
            EXPECT_EQ(request.r, 1);
            if (const auto* fromEvent = dynamic_cast<const modules::PlayerMap::InitEntityFromEvent*>(&request)) {
                EXPECT_EQ(fromEvent->eventData, event);
            }
            // The object already stands in the scene while its request is unanswered.
            EXPECT_EQ(p.Copies(), 1);
            if (!c.refuse) p.Own(c.id);
            p.w.AnswerNext(c.refuse);
        }
        bool placed = false;
        bool failed = false;
        try {
            // A refusal comes out of Run as an exception, while a declined cost or a cancel
            // returns false; the two flags keep these outcomes apart.
            placed = p.w.world.Run(std::move(placing));
        } catch (const std::exception&) {
            failed = true;
        }
        p.w.Frames(1);
        EXPECT_EQ(failed, c.refuse);
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(p.Copies(), c.placed ? 1 : 0) << "a placement that did not go through leaves no object";
        EntityController* entity = p.w.home->GetEntity(static_cast<SceneId>(c.id));
        EXPECT_EQ(entity != nullptr, c.placed);
        if (entity != nullptr) {
            EXPECT_TRUE(entity->spawned());
            EXPECT_EQ(entity->GetBehaviour<PlayerEntityBehaviour>()->gridPosition(), (engine::math::Vector2Int{9, 8}));
        }
        if (c.placed) {
            EXPECT_TRUE(p.captured);
        }
    }
}

TEST(PlaceDecor, AConfigWithoutAViewOrAnUnknownModeFailsBeforeAnythingIsShownOrSent) {
    PlaceWorld p;
    EXPECT_THROW(p.w.world.Run(ShopitemNonPersistent::PlaceDecor(*p.w.home, {}, p.bare, Mode::FromStorage, false)), korv::ArgumentException);
    try {
        // The value 4 is one past EventEntity. The enum has a fixed underlying type, so the cast
        // is well defined and the value reaches the flow's own check.
        p.w.world.Run(ShopitemNonPersistent::PlaceDecor(*p.w.home, {}, p.bench, static_cast<Mode>(4), false));
        ADD_FAILURE() << "an unknown mode must fail";
    } catch (const korv::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "mode");
        EXPECT_NE(std::string(error.what()).find("mode"), std::string::npos);
    }
    // These checks cover both failures, as they share one world.
    EXPECT_EQ(p.toolOpened, 0);
    EXPECT_EQ(p.Copies(), 0);
    EXPECT_TRUE(p.w.world.sender->sent.empty());
}

TEST(PlaceDecor, TheShopAndStorageEntriesPlaceInTheirModes) {
    PlaceWorld p;
    p.w.profile.inventory.items.Set(p.bench, 1);
    // A stack object is enough here, since this BeginPurchase does not call shared_from_this; it
    // is declared before the task and so outlives it.
    ShopItemStorage stored(p.bench);
    korv::Task<void> fromStorage = stored.BeginPurchase(*p.w.home, {}, false);
    p.w.Frames(2);
    ASSERT_EQ(p.w.Sent<modules::PlayerMap::InitEntityFromInventory>().size(), 1u);
    EXPECT_FALSE(p.captured);
    p.Own(-1);
    p.w.AnswerNext();
    p.w.world.Run(std::move(fromStorage));

    const auto entry = ShopItem::GetShopItemFromGameItem(p.bench);
    korv::Task<void> bought = entry->BeginPurchase(*p.w.home, {}, true);
    p.w.Frames(2);
    ASSERT_EQ(p.w.Sent<modules::PlayerMap::PurchaseObject>().size(), 1u);
    // The first placement took -1, so the next id is min(-1, 0) - 1 = -2.
    EXPECT_EQ(p.w.Sent<modules::PlayerMap::PurchaseObject>()[0]->id, SceneId{-2});
    p.Own(-2);
    p.w.AnswerNext();
    p.w.world.Run(std::move(bought));
    // The stored bench and the bought one both remain.
    EXPECT_EQ(p.Copies(), 2);
}

}  // namespace
}  // namespace tamrows::client::testing
