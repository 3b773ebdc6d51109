/*
 * Checks which source the clothes system records for a piece of clothing, which status it gives it
 * and whether an offer is active now. The tests share a fixture that gathers clothes, events and
 * shop sets in memory; the test fills these in, then starts the system, which loads the catalogue
 * and initialises it, and only then queries it. Event run times come from a callback that looks
 * them up in a map held by the fixture. One test walks a table of source and ownership
 * combinations, while the others cover map order, expedition rewards and partly owned sets.
 */
#include "client/characters/clothing/clothes_system.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {
namespace {

using configs::ClothingData;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;

// The obstacle world with the Roleplaying module, a catalogue of clothes, game events whose shop
// sells them and a clothing shop; the test says which events run and until when.
struct ClothesWorld {
    ClothesWorld() {
        w.profile.Add(roleplaying);
        roleplaying.character = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female,
                                                                      configs::AvatarBody::Modification::White);
        w.profile.inventory.level = 10;
        shop = MakeItem<configs::ClothingShop>(0xC10, "clothing shop");
        // The callback captures this and reads runningUntil on each call, so a test may fill the
        // map after construction, but the fixture has to stay at the same address while the
        // callback is installed. An event missing from the map yields nullopt, which stands for
        // not running.
        WorldObjectServices::Current().gameEventBehaviourEnd =
            [this](const configs::GameEventData& event) -> std::optional<korv::Timestamp> {
            auto running = runningUntil.find(&event);
            if (running == runningUntil.end()) return std::nullopt;
            return running->second;
        };
    }
    // The destructor body runs before the members are destroyed, so the callback is dropped while
    // runningUntil still exists and cannot outlive the fixture it points to.
    ~ClothesWorld() { WorldObjectServices::Reset(); }

    // Only clothes made before Start() reach the loaded catalogue, since Start() copies items at
    // that moment. The returned pointer is shared, so fields set on it before Start() are what
    // gets loaded.
    std::shared_ptr<ClothingData> Clothing(std::int32_t id) {
        auto clothing = MakeItem<ClothingData>(id, "clothing");
        items.push_back(clothing);
        return clothing;
    }
    // A game event whose shop has one item rewarding the clothes.
    std::shared_ptr<configs::GameEventData> Event(std::int32_t id, const std::vector<std::shared_ptr<ClothingData>>& clothes) {
        auto eventShop = MakeComponent<configs::GameEventShopSystem>(1, "shop");
        configs::GameEventShopSystem::ShopItem item;
        // The stack is built from a raw pointer; the clothes stay alive because Clothing() also
        // put them in items. All of them become rewards of the same shop item, one piece each.
        for (const auto& clothing : clothes) item.rewards.push_back(configs::ItemStack::Special(clothing.get(), 1));
        eventShop->shops.resize(1);
        eventShop->shops[0].shopItems.push_back(item);
        auto event = MakeItem<configs::GameEventData>(id, "event");
        event->elements = {eventShop};
        items.push_back(event);
        return event;
    }
    // Loads the catalogue and creates the clothes system anew.
    ClothesSystem& Start() {
        std::vector<std::shared_ptr<korv::GameItemBase>> all{w.entities.world.home, w.entities.world.lagoon, shop};
        all.insert(all.end(), items.begin(), items.end());
        // The configs are loaded before the system is created and initialised, so that Init() runs
        // against the finished catalogue. Shop sets have to be in shop->shopSets by now as well.
        w.entities.world.configs->Reload(all);
        System<ClothesSystem>::CreateSystem();
        ClothesSystem::Instance()->Init();
        return *ClothesSystem::Instance();
    }
    // Times are relative to the profile's clock, not the machine's, so Now(-60) is in the past and
    // Now(3600) in the future however long the test takes.
    korv::Timestamp Now(std::int32_t offset) const { return korv::Timestamp(w.profile.now + offset); }

    testing::ObstacleWorld w;
    modules::Roleplaying roleplaying;
    std::shared_ptr<configs::ClothingShop> shop;
    std::vector<std::shared_ptr<korv::GameItemBase>> items;
    // Keyed by the event's address, with the end of its run as value. Leaving an event out is how
    // a test says that it does not run.
    std::map<const configs::GameEventData*, korv::Timestamp> runningUntil;
};

// Which source a clothing has recorded.
enum class Recorded { None, FirstEvent, SecondEvent, Shop };

// One row of the table below. Designated initialisers must follow the order of these fields, so
// moving a field here means reordering the rows too. A row leaves out whatever matches the
// defaults: not owned, no auto-unlock, requirement met, no offers.
struct SourceCase {
    const char* name;
    bool inWardrobe = false;
    bool patternOwned = false;
    bool autoUnlock = false;
    bool requirePattern = false;
    // The player's level against a requirement of level 5.
    bool requirementHolds = true;
    // The events that offer it, each running until now plus the offset (none: not running).
    std::vector<std::optional<std::int32_t>> events = {};
    // A pattern-shop set that sells it, from now plus the first offset to now plus the second.
    std::optional<std::pair<std::int32_t, std::int32_t>> shopSet = std::nullopt;
    ClothesStatus status;
    Recorded recorded;
    // Also gives the expected size of the currently active list: one entry if true, none if false.
    bool activeNow;
};

// Read together, the rows fix a precedence. HasClothes and HasPattern survive an active offer, but
// an auto-unlock still waiting for its requirement gives way to Teasing. A source can be recorded
// without giving a status: an event that does not run is recorded with status None. With events
// {7200, 3600} the second ends first and is recorded; with {3600, 3600} the tie goes to the first.
const SourceCase kSourceCases[] = {
    {.name = "event over a shop set that has not started",
     .events = {3600},
     .shopSet = std::pair{7200, 90000},
     .status = ClothesStatus::Teasing,
     .recorded = Recorded::FirstEvent,
     .activeNow = true},
    {.name = "of two active events the one ending first",
     .events = {7200, 3600},
     .status = ClothesStatus::Teasing,
     .recorded = Recorded::SecondEvent,
     .activeNow = true},
    {.name = "of two active events with equal ends the first recorded",
     .events = {3600, 3600},
     .status = ClothesStatus::Teasing,
     .recorded = Recorded::FirstEvent,
     .activeNow = true},
    {.name = "an active shop set replaces an event that does not run",
     .events = {std::nullopt},
     .shopSet = std::pair{-60, 90000},
     .status = ClothesStatus::Teasing,
     .recorded = Recorded::Shop,
     .activeNow = true},
    {.name = "a wardrobe clothing an active event offers keeps HasClothes",
     .inWardrobe = true,
     .events = {3600},
     .status = ClothesStatus::HasClothes,
     .recorded = Recorded::FirstEvent,
     .activeNow = true},
    {.name = "an owned pattern an active event offers keeps HasPattern",
     .patternOwned = true,
     .events = {3600},
     .status = ClothesStatus::HasPattern,
     .recorded = Recorded::FirstEvent,
     .activeNow = true},
    {.name = "auto-unlock needing a pattern, requirement holds, no pattern bought",
     .autoUnlock = true,
     .requirePattern = true,
     .status = ClothesStatus::HasPattern,
     .recorded = Recorded::None,
     .activeNow = false},
    {.name = "auto-unlock whose requirement does not hold, pattern owned",
     .patternOwned = true,
     .autoUnlock = true,
     .requirePattern = true,
     .requirementHolds = false,
     .status = ClothesStatus::AutoUnlock,
     .recorded = Recorded::None,
     .activeNow = false},
    {.name = "auto-unlock without pattern whose requirement holds",
     .autoUnlock = true,
     .status = ClothesStatus::HasClothesAuto,
     .recorded = Recorded::None,
     .activeNow = false},
    {.name = "auto-unlock not yet unlocked that an active event offers",
     .autoUnlock = true,
     .requirementHolds = false,
     .events = {3600},
     .status = ClothesStatus::Teasing,
     .recorded = Recorded::FirstEvent,
     .activeNow = true},
    {.name = "a set whose end lies before its start counts as ended",
     .shopSet = std::pair{-60, -3600},
     .status = ClothesStatus::None,
     .recorded = Recorded::Shop,
     .activeNow = false},
    {.name = "an event that does not run gives no status",
     .events = {std::nullopt},
     .status = ClothesStatus::None,
     .recorded = Recorded::FirstEvent,
     .activeNow = false},
};

TEST(ClothesSystemTest, SourcesAndStatuses) {
    for (const SourceCase& c : kSourceCases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each row, destroyed at the end of the iteration, keeps wardrobe,
        // events and the callback of one row from leaking into the next.
        ClothesWorld world;
        auto clothing = world.Clothing(0xC01);
        clothing->autoUnlock = c.autoUnlock;
        clothing->requirePattern = c.requirePattern;
        clothing->requrieLevel = 5;
        // The requirement is level 5, so level 10 meets it and level 1 does not. This overrides
        // the level set by the fixture.
        world.w.profile.inventory.level = c.requirementHolds ? 10 : 1;
        if (c.inWardrobe) world.roleplaying.wardrobe.push_back(clothing);
        if (c.patternOwned) world.roleplaying.patterns.push_back(clothing);
        std::vector<std::shared_ptr<configs::GameEventData>> events;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            events.push_back(world.Event(0xE01 + static_cast<std::int32_t>(i), {clothing}));
            // A row's nullopt adds no entry, so the event is in the catalogue but does not run. An
            // offset of 3600 makes it run until now + 3600.
            if (c.events[i]) world.runningUntil[events.back().get()] = world.Now(*c.events[i]);
        }
        if (c.shopSet) {
            configs::ClothingShopSet set;
            set.starts = world.Now(c.shopSet->first);
            set.ends = world.Now(c.shopSet->second);
            set.entries.push_back({clothing, configs::ItemStack::Money(10)});
            world.shop->shopSets.push_back(set);
        }

        ClothesSystem& system = world.Start();
        ClothesStatusMap map;
        system.CalculateClothesStatus(map);
        EXPECT_EQ(StatusOf(map, *clothing), c.status);
        // Clothes without a status must be absent from the map altogether, which the status lookup
        // above could not tell apart from a stored None.
        EXPECT_EQ(map.Contains(*clothing), c.status != ClothesStatus::None);

        const ClothesSource* source = system.SourceOf(*clothing);
        EXPECT_EQ(system.HasSource(*clothing), c.recorded != Recorded::None);
        switch (c.recorded) {
            case Recorded::None:
                EXPECT_EQ(source, nullptr);
                break;
            case Recorded::FirstEvent:
            case Recorded::SecondEvent: {
                auto* event = dynamic_cast<const ClothesSourceGameEvent*>(source);
                // ASSERT rather than EXPECT because the next line dereferences the pointer. A
                // failure leaves the whole test, so the remaining rows are not run.
                ASSERT_NE(event, nullptr);
                // events was filled in row order, so index 0 is the first event of the row and
                // index 1 the second.
                EXPECT_EQ(event->gameEvent, events[c.recorded == Recorded::FirstEvent ? 0 : 1]);
                break;
            }
            case Recorded::Shop:
                EXPECT_NE(dynamic_cast<const ClothesSourcePatternShop*>(source), nullptr);
                break;
        }
        // Starts from a set value, so that the null checked below for clothes without a source
        // must have been written by the call.
        korv::Timestamp end(1);
        EXPECT_EQ(system.IsCurrentlyActive(*clothing, end), c.activeNow);
        if (c.recorded == Recorded::None) {
            EXPECT_TRUE(end.IsNull());
        }
        EXPECT_EQ(system.GetCurrentlyActive().size(), c.activeNow ? 1u : 0u);
    }
}

// The status map keeps the order in which clothes first got a status (a later overwrite keeps the
// place), and a second calculation starts from an empty map.
TEST(ClothesSystemTest, StatusMapOrderFollowsFirstEntry) {
    ClothesWorld world;
    auto early = world.Clothing(0xC01);
    auto crafted = world.Clothing(0xC02);
    auto teased = world.Clothing(0xC03);
    // crafted comes before early although its id is higher, so a map sorted by id would fail. It
    // is also in the wardrobe, which has to leave one entry for it, with HasClothes, still in
    // first place.
    world.roleplaying.patterns = {crafted, early};
    world.roleplaying.wardrobe = {crafted};
    auto event = world.Event(0xE01, {teased});
    world.runningUntil[event.get()] = world.Now(3600);

    ClothesSystem& system = world.Start();
    ClothesStatusMap map;
    // Made after Start(), so it is not in the loaded catalogue. The entry is a leftover that the
    // calculation has to clear: it is missing from the expected list.
    map.Set(world.Clothing(0xC09), ClothesStatus::HasClothes);
    system.CalculateClothesStatus(map);
    std::vector<std::pair<const ClothingData*, ClothesStatus>> seen;
    for (const auto& [clothing, status] : map) seen.emplace_back(clothing.get(), status);
    const std::vector<std::pair<const ClothingData*, ClothesStatus>> expected{
        {crafted.get(), ClothesStatus::HasClothes}, {early.get(), ClothesStatus::HasPattern}, {teased.get(), ClothesStatus::Teasing}};
    // Compares the full sequence, so an extra entry fails the test as much as a wrong order or
    // status.
    EXPECT_EQ(seen, expected);
}

// An event that opens an expedition offers what the expedition's quests reward and its crafts
// make; stacks that are not clothing are skipped.
TEST(ClothesSystemTest, ExpeditionEventOffersItsQuestAndCraftClothes) {
    ClothesWorld world;
    auto questReward = world.Clothing(0xC01);
    auto crafted = world.Clothing(0xC02);
    auto quest = MakeComponent<configs::ENodeQuest>(1, "quest");
    // The money stack comes first, so the clothing behind it is found only if a stack that is not
    // clothing is passed over instead of ending the search.
    quest->rewards = {configs::ItemStack::Money(5), configs::ItemStack::Special(questReward.get(), 1)};
    auto craft = MakeComponent<configs::ENodeMultiCraft>(2, "craft");
    craft->recipes.resize(1);
    craft->recipes[0].product = configs::ItemStack::Special(crafted.get(), 1);
    auto expedition = MakeItem<configs::ExpeditionData>(0xE50, "expedition");
    expedition->elements = {quest, craft};
    auto event = MakeItem<configs::ExpeditionGameEventData>(0xE51, "expedition event");
    event->expedition = expedition;
    // Built without the fixture's helpers, so both have to be added to items by hand to be loaded.
    // The event gets no entry in runningUntil: its clothes are expected to have a source even
    // while it does not run.
    world.items.push_back(expedition);
    world.items.push_back(event);

    ClothesSystem& system = world.Start();
    for (const auto& clothing : {questReward, crafted}) {
        auto* source = dynamic_cast<const ClothesSourceGameEvent*>(system.SourceOf(*clothing));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->gameEvent, event);
    }
}

// A set still needs buying while one entry's pattern is not owned.
TEST(ClothesSystemTest, NonPurchasedPatternOfASet) {
    ClothesWorld world;
    auto first = world.Clothing(0xC01);
    auto second = world.Clothing(0xC02);
    configs::ClothingShopSet set;
    set.entries = {{first, configs::ItemStack::Money(10)}, {second, configs::ItemStack::Money(10)}};
    world.Start();
    // Patterns are assigned after Start() and changed again between the two checks, so the answer
    // has to follow the current list rather than one taken at start. The set is passed in directly
    // and never added to the shop. Owning one of two patterns gives true, owning both gives false.
    world.roleplaying.patterns = {first};
    EXPECT_TRUE(ClothesSystem::HasNonPurchasedPattern(set));
    world.roleplaying.patterns = {first, second};
    EXPECT_FALSE(ClothesSystem::HasNonPurchasedPattern(set));
}

}  // namespace
}  // namespace tamrows::client
