/*
 * Checks the rules for objects and tileables on the player's map: buying, placing awards, storing,
 * editing, recharging, upgrading and the fox, as well as validation and the stored form. HomeWorld
 * supplies the home's configs and a profile. The tests either send requests or use Own to put an
 * object on the map without the checks a request makes. Most refusals are compared by their
 * message through FailureOf, where an empty text means success. Authored objects have positive ids
 * and freely placed ones negative ids, and many of the rules depend on that difference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/tests/support/home_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::PlayerMapObject;
using configs::PlayerMapObjectExtra;
using configs::testing::FailureOf;
using ::tamrows::testing::StoredDocument;

// An entry of the home's initial objects.
configs::HomeInitialObjectData Initial(std::int32_t id, std::int32_t x, std::int32_t y, std::shared_ptr<configs::GameItem> entity) {
    configs::HomeInitialObjectData initial;
    initial.id = SceneId{id};
    initial.x = x;
    initial.y = y;
    initial.entity = std::move(entity);
    return initial;
}

// Writes the object directly, with no cost, limit or id check, so tests can also set up states
// that requests would refuse. Without the extra argument the object has no charge state.
void Own(PlayerMap& map, std::int32_t id, korv::ItemId type, std::shared_ptr<PlayerMapObjectExtra> extra = nullptr) {
    PlayerMapObject object;
    object.id = type;
    object.extra = std::move(extra);
    map.SetObject(SceneId{id}, object);
}

TEST(PlayerMap, NextIdIsBelowEverySmallestId) {
    HomeWorld world;
    PlayerMap& map = world.map();
    EXPECT_EQ(map.GetNextId(), SceneId{-1});
    Own(map, -3, world.decor->itemId);
    Own(map, 5, world.decor->itemId);
    // One below the smallest id: -3 gives -4, and the positive 5 plays no part. On an empty map
    // the result is -1.
    EXPECT_EQ(map.GetNextId(), SceneId{-4});
}

TEST(PlayerMap, PurchasePlacesUnderANewNegativeIdAndChecksItsRules) {
    HomeWorld world;
    PlayerMap::PurchaseObject purchase;
    purchase.data = world.decor;
    purchase.id = SceneId{-1};
    purchase.x = 3;
    purchase.y = -2;
    world.Run(purchase);
    // The player starts with 50 cash, so the decoration cost 10.
    EXPECT_EQ(world.cash(), 40);
    const PlayerMapObject& placed = world.map().Require(SceneId{-1});
    EXPECT_EQ(placed.id, world.decor->itemId);
    EXPECT_EQ(placed.x, 3);
    EXPECT_EQ(placed.y, -2);
    // A charged decoration starts with its charges and one unit ready.
    ASSERT_TRUE(placed.extra);
    EXPECT_EQ(placed.extra->charges, 2);
    // The time is set one 10-minute interval back, which is why the first unit is ready at once.
    EXPECT_EQ(placed.extra->time, ScenesWorld::kStart - korv::Duration::Minutes(10));
    EXPECT_EQ(world.TakeStats("building_place").size(), 1u);

    struct Case {
        std::int32_t id;
        std::string failure;
    };
    // Id -1 was taken by the purchase above, and 4 is refused because a purchased object needs a
    // negative id.
    for (const Case& c : {Case{-1, "SceneId already exists"}, Case{4, "Invalid SceneId"}}) {
        purchase.id = SceneId{c.id};
        EXPECT_EQ(FailureOf([&] { world.Run(purchase); }), c.failure) << c.id;
    }
    purchase.id = SceneId{-2};
    // The second decoration is still allowed and the third is not, so the limit here is 2.
    world.Run(purchase);
    purchase.id = SceneId{-3};
    EXPECT_EQ(FailureOf([&] { world.Run(purchase); }), "Limit reached");
    // Two decorations are already placed, yet with limit 0 and no cost the refusal is no longer
    // about the limit.
    world.decor->limit = 0;
    world.decor->cost.clear();
    EXPECT_EQ(FailureOf([&] { world.Run(purchase); }), "Unable to purchase this object");
}

TEST(PlayerMap, AwardsAreTakenInOrderWithTheirCharges) {
    HomeWorld world;
    PlayerMap& map = world.map();
    map.AddObjectAward(*world.decor, 1);
    // With -1 the award comes with the decoration's full charges, which are 2, while the award
    // before it holds just 1.
    map.AddObjectAward(*world.decor, -1);
    PlayerMap::InitEntityFromAward place;
    place.data = world.decor;
    for (const std::int32_t expected : {1, 2}) {
        // Asked for anew each time, because every placement takes the id that was free before it.
        place.id = map.GetNextId();
        world.Run(place);
        EXPECT_EQ(map.Require(place.id).extra->charges, expected);
    }
    place.id = map.GetNextId();
    // Both awards are used up, so a third placement has nothing to take.
    EXPECT_EQ(FailureOf([&] { world.Run(place); }), "Object does not exist");
}

TEST(PlayerMap, ShopBuysTheAuthoredObjectInPlaceOnce) {
    HomeWorld world;
    PlayerMap::InitEntityFromShop buy;
    // Id 6 belongs to an object authored in the home. The request carries only the id and the
    // place, and the object's kind comes from the home.
    buy.id = SceneId{6};
    buy.x = 1;
    world.Run(buy);
    EXPECT_EQ(world.cash(), 46);
    EXPECT_EQ(world.map().Require(SceneId{6}).id, world.building->itemId);
    EXPECT_EQ(FailureOf([&] { world.Run(buy); }), "Entity already purchased");
    // Id 1 fails with a different message from the repeated purchase: this object is not for sale
    // at all.
    buy.id = SceneId{1};
    EXPECT_EQ(FailureOf([&] { world.Run(buy); }), "Object cannot be purchased");
}

TEST(PlayerMap, StoringTakesOnlyFreeObjectsWithoutChargeState) {
    HomeWorld world;
    PlayerMap& map = world.map();
    Own(map, 6, world.building->itemId);
    // A default charge state is enough to block storing. The inventory keeps only a count per
    // item, so the charges would be lost.
    Own(map, -1, world.decor->itemId, std::make_shared<PlayerMapObjectExtra>());
    Own(map, -2, world.decor->itemId);
    PlayerMap::StoreObjectToInventory store;
    struct Case {
        std::int32_t id;
        std::string failure;
    };
    for (const Case& c : {Case{6, "Unable to store this object"}, Case{-1, "Can't store objects with extra data"}, Case{-2, ""}}) {
        store.id = SceneId{c.id};
        EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(store); }), c.failure) << c.id;
    }
    // Storing moves the object: it leaves the map, and the inventory gains one.
    EXPECT_EQ(map.Find(SceneId{-2}), nullptr);
    EXPECT_EQ(world.inventory().ItemCount(world.decor->itemId), 1);
    // Back on the map from the inventory, with no charge state.
    PlayerMap::InitEntityFromInventory place;
    place.data = world.decor;
    place.id = SceneId{-5};
    world.Run(place);
    EXPECT_EQ(world.inventory().ItemCount(world.decor->itemId), 0);
    // A purchase gives this decoration charges but the inventory does not. Otherwise storing a
    // used-up decoration and placing it again would refill it for free.
    EXPECT_FALSE(map.Require(SceneId{-5}).extra);
}

TEST(PlayerMap, MissingObjectsAreNullReferences) {
    HomeWorld world;
    PlayerMap::EditEntity edit;
    edit.id = SceneId{-9};
    EXPECT_THROW(world.Run(edit), korv::NullReferenceException);
    PlayerMap::StoreObjectToInventory store;
    store.id = SceneId{-9};
    EXPECT_THROW(world.Answer<Inventory::RewardsResponse>(store), korv::NullReferenceException);
    // The same request succeeds once the object exists, so only the missing object made it fail.
    Own(world.map(), -9, world.decor->itemId);
    edit.x = 4;
    edit.r = 2;
    world.Run(edit);
    EXPECT_EQ(world.map().Require(SceneId{-9}).x, 4);
    EXPECT_EQ(world.map().Require(SceneId{-9}).r, 2);
}

TEST(PlayerMap, TileablesTakeInventoryPiecesFirstAndBuyTheRest) {
    struct Case {
        std::int32_t held;
        std::vector<std::uint32_t> laidBefore;
        std::vector<std::uint32_t> remove;
        std::vector<std::uint32_t> add;
        std::int32_t heldAfter;
        std::int32_t cashSpent;
    };
    // The pieces needed are those added, less those lifted, less those held, and each missing
    // piece costs 2 cash. In the third row 3 - 0 - 1 = 2 pieces cost 4; in the last row 1 - 3
    // leaves 2 to give back.
    const std::vector<Case> cases = {
        {0, {1, 2}, {1, 2}, {3, 4, 5}, 0, 2},  // 2 lifted, 3 laid: one piece bought
        {1, {1, 2}, {1, 2}, {3, 4, 5}, 0, 0},  // ... or taken from the inventory
        {1, {}, {}, {3, 4, 5}, 0, 4},          // 1 taken, 2 bought
        {0, {1, 2, 3}, {1, 2, 3}, {4}, 2, 0},  // 3 lifted, 1 laid: 2 back to the inventory
    };
    for (const Case& c : cases) {
        HomeWorld world;
        world.inventory().RawAdd(world.tileable, c.held);
        PlayerMap::EditTileables edit;
        edit.tileable = world.tileable;
        edit.add = c.laidBefore;
        // Adds exactly the pieces the first edit lays, so that edit buys nothing and leaves the
        // held pieces for the second one.
        world.inventory().RawAdd(world.tileable, static_cast<std::int32_t>(c.laidBefore.size()));
        world.Run(edit);
        // Read between the two edits, so only the second one's cost is measured.
        const std::int32_t cashBefore = world.cash();
        edit.add = c.add;
        edit.remove = c.remove;
        world.Run(edit);
        EXPECT_EQ(world.inventory().ItemCount(world.tileable->itemId), c.heldAfter) << c.held << " " << c.add.size();
        EXPECT_EQ(cashBefore - world.cash(), c.cashSpent) << c.held << " " << c.add.size();
        // Each row lifts everything laid before, so only the added positions remain.
        EXPECT_EQ(world.map().TileablePositionCount(*world.tileable), static_cast<std::int32_t>(c.add.size()));
    }
}

TEST(PlayerMap, TileableEditsRefuseUnknownAndDuplicatePositions) {
    HomeWorld world;
    PlayerMap::EditTileables edit;
    edit.tileable = world.tileable;
    edit.remove = {7};
    EXPECT_EQ(FailureOf([&] { world.Run(edit); }), "Tileable does not exist");
    edit.remove.clear();
    // The two equal positions come in one request, so the check covers the list itself and not
    // only the map.
    edit.add = {7, 7};
    EXPECT_EQ(FailureOf([&] { world.Run(edit); }), "Adding duplicate tileables");
    // The inventory holds no piece, so this one would have to be bought, and without a price that
    // is impossible.
    world.tileable->price = configs::ItemStack::None;
    edit.add = {8};
    EXPECT_EQ(FailureOf([&] { world.Run(edit); }), "Tileable cannot be purchased");
}

TEST(PlayerMap, TileablePositionsAreStoredPackedInTwoHalves) {
    HomeWorld world;
    // x takes the upper 16 bits and y the lower 16, each in two's complement: -1 and 5 give
    // 0xFFFF0005. Stored as a signed 32-bit number this is -65531.
    const std::uint32_t packed = PlayerMapTileableData::Pack(-1, 5);
    EXPECT_EQ(packed >> 16, 0xFFFFu);
    EXPECT_EQ(packed & 0xFFFFu, 5u);
    EXPECT_EQ(PlayerMapTileableData::UnpackX(packed), -1);
    EXPECT_EQ(PlayerMapTileableData::UnpackY(packed), 5);
    // The two ends of the 16-bit range: 32767 is 0x7FFF and -32768 is 0x8000, whose sign has to
    // come back when unpacking.
    EXPECT_EQ(PlayerMapTileableData::UnpackY(PlayerMapTileableData::Pack(32767, -32768)), -32768);

    PlayerMap::EditTileables edit;
    edit.tileable = world.tileable;
    edit.add = {packed};
    world.Run(edit);
    const auto bytes = korv::Serialization::Serialize(world.map());
    const StoredDocument stored(bytes);
    const std::string key = world.tileable->itemIdAsString();
    // Only the positions are stored; the kind is the key.
    EXPECT_EQ(stored.Int32({"tileables", key.c_str(), "positions"}, "0"), static_cast<std::int32_t>(packed));
    EXPECT_EQ(stored.Elements({"tileables", key.c_str()}).size(), 1u);

    PlayerMap copy;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), copy);
    std::shared_ptr<PlayerMapTileableData> read;
    ASSERT_TRUE(copy.tileables.TryGetValue(world.tileable, read));
    // The kind is not among the stored fields, so reading has to set it again from the key.
    EXPECT_EQ(read->config, world.tileable);
    EXPECT_EQ(PlayerMapTileableData::UnpackX(read->positions.at(0)), -1);
}

TEST(PlayerMap, StoredModuleHoldsItsFieldsInDeclaredOrder) {
    HomeWorld world;
    Own(world.map(), -1, world.decor->itemId, std::make_shared<PlayerMapObjectExtra>(PlayerMapObjectExtra{2, ScenesWorld::kStart}));
    const auto bytes = korv::Serialization::Serialize(world.map());
    const StoredDocument stored(bytes);
    std::vector<std::string> names;
    for (const auto& element : stored.Elements()) names.push_back(element.name);
    // Compared as a list, so the order of the fields matters as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"objects", "awards", "tileables", "upgradedDecors", "fox"}));
    EXPECT_EQ(stored.Int32({"objects", "-1"}, "id"), static_cast<std::int32_t>(world.decor->itemId));
    EXPECT_EQ(stored.Int32({"objects", "-1", "extra"}, "charges"), 2);
}

TEST(PlayerMap, AChargedDecorationUsedUpLosesItsStateAndCanBeRecharged) {
    HomeWorld world;
    PlayerMap& map = world.map();
    PlayerMap::PurchaseObject purchase;
    purchase.data = world.decor;
    purchase.id = SceneId{-1};
    world.Run(purchase);

    PlayerMap::RechargeDecor recharge;
    recharge.id = SceneId{-1};
    recharge.data = world.decor;
    // The new decoration still has its charge state, and only one that has lost it can be
    // recharged.
    EXPECT_EQ(FailureOf([&] { world.Run(recharge); }), "Can`t recharge item");
    PlayerMap::CollectDecorAward collect;
    collect.id = SceneId{-1};
    world.Answer<Inventory::RewardsResponse>(collect);
    EXPECT_EQ(world.money(), 5);
    // The purchase gave 2 charges with one unit ready. Collecting it leaves 1 charge, which needs
    // another 10 minutes.
    EXPECT_EQ(map.Require(SceneId{-1}).extra->charges, 1);
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(collect); }), "Not ready");
    world.profile->AdvanceTime(korv::Duration::Minutes(10));
    world.Answer<Inventory::RewardsResponse>(collect);
    EXPECT_EQ(world.money(), 10);
    // The last charge removes the whole state instead of leaving it at 0, and the next collection
    // reports that.
    EXPECT_FALSE(map.Require(SceneId{-1}).extra);
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(collect); }), "Object is not charged decor");

    const std::int32_t cashBefore = world.cash();
    world.Run(recharge);
    EXPECT_EQ(cashBefore - world.cash(), 3);
    ASSERT_TRUE(map.Require(SceneId{-1}).extra);
    EXPECT_EQ(map.Require(SceneId{-1}).extra->charges, 2);

    recharge.id = SceneId{-7};
    EXPECT_EQ(FailureOf([&] { world.Run(recharge); }), "Can`t find object with id -7");
    // The request still names the decoration that was recharged above, so it is the kind of the
    // object on the map that leads to this refusal.
    Own(map, -8, world.building->itemId);
    recharge.id = SceneId{-8};
    EXPECT_EQ(FailureOf([&] { world.Run(recharge); }), "Decor is not rechargeable");
}

TEST(PlayerMap, TheFoxGivesItsRewardOnItsCooldownAndBonusCharges) {
    HomeWorld world;
    PlayerMap& map = world.map();
    // Sets the timer to the present moment, so no cooldown has run yet.
    map.fox->timer = ScenesWorld::kStart;
    PlayerMap::CollectFox collect;
    world.Answer<Inventory::RewardsResponse>(collect);
    EXPECT_EQ(world.money(), 0) << "nothing ready changes nothing";
    EXPECT_EQ(map.fox->timer, ScenesWorld::kStart);
    world.profile->AdvanceTime(korv::Duration::Hours(9));
    world.Answer<Inventory::RewardsResponse>(collect);
    EXPECT_EQ(world.money(), 7);
    // The full cap was ready: the cooldown restarts now.
    EXPECT_EQ(map.fox->timer, ScenesWorld::kStart + korv::Duration::Hours(9));

    // world.fox is the config, while map.fox is the player's own state; the two are easy to mix up
    // here.
    world.fox->bonusChargeAmount = 2;
    world.fox->bonusChargeCost = HomeWorld::Cash(5);
    world.fox->chargedRewards = HomeWorld::Money(1);
    PlayerMap::RechargeFox recharge;
    world.Run(recharge);
    EXPECT_EQ(world.cash(), 45);
    EXPECT_EQ(map.fox->charges, 2);
    // The timer was restarted just before, so this reward comes from a bonus charge: it pays 1
    // Money instead of 7 and uses one of the two charges.
    world.Answer<Inventory::RewardsResponse>(collect);
    EXPECT_EQ(world.money(), 8);
    EXPECT_EQ(map.fox->charges, 1);
}

TEST(PlayerMap, ValidationPlacesInitialObjectsAndDropsObjectsWithoutConfig) {
    HomeWorld world;
    // Id 6 is placed below although it stands after -1 in this list, so the walk does not begin at
    // the front.
    world.home->initial = {Initial(-1, 0, 0, world.decor), Initial(6, 2, 0, world.building)};
    PlayerMap& map = world.map();
    // On the first level on the normal home nothing changes.
    map.Validate();
    EXPECT_EQ(map.objects.Count(), 0);
    world.inventory().level = 2;
    // Item 999 has no config, but 3 is an authored id, so the object is kept and takes the kind
    // its entity has in the home.
    Own(map, 3, korv::ItemId(999));
    // The building is not a free object, so it may not stay under a negative id; the decoration
    // under -5 may.
    Own(map, -4, world.building->itemId);
    Own(map, -5, world.decor->itemId);
    map.fox = nullptr;
    map.Validate();
    EXPECT_EQ(map.Require(SceneId{6}).x, 2);
    // Authored objects take their entity's config; free ones need a free-object config.
    EXPECT_EQ(map.Require(SceneId{3}).id, world.home->entities[3]->itemId);
    EXPECT_EQ(map.Find(SceneId{-4}), nullptr);
    EXPECT_NE(map.Find(SceneId{-5}), nullptr);
    EXPECT_EQ(map.Find(SceneId{-1}), nullptr) << "the walk stops at the first id below 1";
    EXPECT_TRUE(map.fox);

    // The true flag stands for the player's creation, when the walk goes on into the negative ids.
    map.SpawnInitialObjects(true, *world.home);
    EXPECT_NE(map.Find(SceneId{-1}), nullptr);
}

TEST(PlayerMap, InitialTileableEntriesLaySegmentsOnlyWhenThePlayerIsCreated) {
    HomeWorld world;
    world.Load();
    world.home->initial = {Initial(-2, -3, 6, world.tileable), Initial(-1, 0, 0, world.decor)};
    PlayerMap& map = world.map();
    map.SpawnInitialObjects(false, *world.home);
    EXPECT_EQ(map.TileablePositionCount(*world.tileable), 0) << "only the player's creation walks the negative ids";
    map.SpawnInitialObjects(true, *world.home);
    // Run twice on purpose: the second pass finds the cell already laid and must not add it again.
    map.SpawnInitialObjects(true, *world.home);
    std::shared_ptr<PlayerMapTileableData> laid;
    ASSERT_TRUE(map.tileables.TryGetValue(world.tileable, laid));
    EXPECT_EQ(laid->positions, std::vector<std::uint32_t>{PlayerMapTileableData::Pack(-3, 6)}) << "a laid cell stays one segment";
    EXPECT_EQ(map.Find(SceneId{-2}), nullptr) << "the tileable entry makes no object";
    EXPECT_NE(map.Find(SceneId{-1}), nullptr);
    // The tileable entry left its id -2 unused, so the decoration at -1 is the smallest and -2 is
    // next.
    EXPECT_EQ(map.GetNextId(), SceneId{-2});
}

TEST(PlayerMap, UpgradeStatesOnlyRise) {
    HomeWorld world;
    auto upgradable = MakeItem<configs::UpgradeDecorData>(404, "statue");
    // The statue is not part of the standard home, so it has to be added before Load builds the
    // configs.
    world.extraItems.push_back(upgradable);
    world.Load();
    PlayerMap& map = world.map();
    map.UpdateUpgradeDecor(*upgradable, 1);
    // An equal state is refused as well, so a repeated upgrade fails instead of passing unnoticed.
    EXPECT_EQ(FailureOf([&] { map.UpdateUpgradeDecor(*upgradable, 1); }), "Current decor state is larger than updating state");
    std::int32_t state = 0;
    ASSERT_TRUE(map.TryGetUpgradeState(*upgradable, state));
    EXPECT_EQ(state, 1);
    // An upgradable decoration gets a charge state with 0 charges, which is not the same as the
    // null a plain building gets.
    EXPECT_EQ(PlayerMap::GetInitialPlayerObjectExtra(upgradable.get())->charges, 0);
    EXPECT_EQ(PlayerMap::GetInitialPlayerObjectExtra(world.building.get()), nullptr);
}

}  // namespace
}  // namespace tamrows::modules::testing
