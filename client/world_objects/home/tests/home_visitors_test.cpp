/*
 * Drives the research station, power station, fox, trader and farm behaviours through a simulated
 * home world. A test sets the module records against the fake clock, attaches an entity, then taps
 * it, notifies a change or advances time, and checks view states, overhead icons, sent requests
 * and locks. A request stays pending until it is answered, which lets a test look at the locks in
 * the middle of a flow. Running frames then lets the waiting flow resume. Tests that go through
 * several cases build a new world for each, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/home/player_map_fox_entity_behaviour.h"
#include "client/world_objects/home/power_station_entity_behaviour.h"
#include "client/world_objects/home/research_station_entity_behaviour.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/home/trader_entity_behaviour.h"
#include "client/world_objects/tooltips/decor_entity_tooltip.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "client/world_objects/home/farm_entity_behaviour.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/modules/home/research_station.h"
#include "shared/modules/home/trader.h"

namespace tamrows::client::testing {
namespace {

// The home world with icon rows, the station and visitor modules and their configs loaded: a fox
// of 3 slots (100 s uncharged, 10 s charged), a trader with a one-hour cooldown, and three power
// recipes (the first two cost 100 Money, the third 1 Money).
class VisitorWorld : public HomeObjectWorld {
public:
    VisitorWorld() {
        profile.Add(craft);
        profile.Add(research);
        profile.Add(trader);
        InstallIconRows();
        fox->charges = 3;
        fox->defaultCooldown = korv::Duration(100);
        fox->chargedCooldown = korv::Duration(10);
        fox->defaultRewards = configs::ItemStack::Money(2);
        fox->chargedRewards = configs::ItemStack::Money(7);
        fox->bonusChargeCost = configs::ItemStack::Cash(5);
        fox->bonusChargeAmount = 4;
        traderData->cooldown = korv::Duration::Hours(1);
        // The order matters: the cheap recipe comes third, outside the two on offer until an
        // earlier one is bought.
        for (const std::int32_t price : {100, 100, 1}) {
            auto recipe = std::make_shared<configs::PowerStationRecipe>();
            // Taken from the size before the push, so the ids run 1, 2, 3 in config order.
            recipe->fileId = korv::FileId{static_cast<std::int32_t>(power->elements.size()) + 1};
            recipe->cost = {configs::ItemStack::Money(price)};
            power->elements.push_back(recipe);
        }
        // Comes last, once the configs hold their values and the recipe list is complete.
        world.configs->Reload({world.home, world.lagoon, fox, traderData, power});
    }

    modules::CraftRecipes craft;
    modules::ResearchStation research;
    modules::Trader trader;
    // These default initialisers run before the constructor's body, which can therefore fill the
    // configs in.
    std::shared_ptr<configs::PlayerMapFoxData> fox = configs::testing::MakeItem<configs::PlayerMapFoxData>(0x7001, "Fox");
    std::shared_ptr<configs::TraderData> traderData = configs::testing::MakeItem<configs::TraderData>(0x7002, "Trader");
    std::shared_ptr<configs::PowerStationData> power = configs::testing::MakeItem<configs::PowerStationData>(0x7003, "Power");
};

TEST(ResearchStationEntityBehaviour, AFinishedResearchShowsItsItemAndATapCollectsWithoutAScreen) {
    VisitorWorld w;
    w.research.item = configs::ItemStack::Money(9);
    // One second in the past, so the research counts as finished from the first state update.
    w.research.endTime = korv::Timestamp(w.clock.now - 1);
    int screens = 0;
    // Counts screen openings; a finished station must collect without reaching this hook.
    HomeObjectServices::Current().researchStationScreen = [&screens] { ++screens; };
    auto& station = w.Object<ResearchStationEntityBehaviour>("Lab", 4, 2, 2);
    station.InProgressStateName = "Researching";
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*station.controller()), 1);
    EXPECT_EQ(station.GetBaseViewState(), std::nullopt);
    station.controller()->Tap(nullptr);
    // The request is there without a frame having run: the tap runs the flow straight up to its
    // wait for the answer.
    const auto finishes = w.Sent<modules::ResearchStation::Finish>();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]->cash, 0);
    EXPECT_EQ(screens, 0);
    // The answer is still outstanding, so the flow is suspended and holds its lock.
    EXPECT_TRUE(ScreenController::Instance()->locked());
    // True makes the answer a failure; the frame after it lets the flow resume and unwind.
    w.AnswerNext(true);
    w.Frames(1);
    EXPECT_FALSE(ScreenController::Instance()->locked()) << "a failed finish releases the screen lock";
}

TEST(ResearchStationEntityBehaviour, ARunningResearchRefreshesAtItsEndWithoutAModuleChange) {
    VisitorWorld w;
    w.research.item = configs::ItemStack::Money(9);
    // The end is 60 s ahead, so advancing by 61 s steps just past it.
    w.research.endTime = korv::Timestamp(w.clock.now + 60);
    auto& station = w.Object<ResearchStationEntityBehaviour>("Lab", 4, 2, 2);
    station.InProgressStateName = "Researching";
    EXPECT_EQ(station.GetBaseViewState(), std::optional<std::string>("Researching"));
    // A running station clears its overhead content, which reads as -1 and not as 0 icons.
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*station.controller()), -1);
    // NotifyChanges is not called, so the new icon below has to come from the timer armed for the
    // end time.
    w.Advance(61);
    w.Frames(3);
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*station.controller()), 1);
    EXPECT_EQ(station.GetBaseViewState(), std::nullopt);

    // No notification is needed for this part: the tap reads the end time directly from the
    // module.
    w.research.endTime = korv::Timestamp::Null;
    int screens = 0;
    HomeObjectServices::Current().researchStationScreen = [&screens] { ++screens; };
    station.controller()->Tap(nullptr);
    EXPECT_EQ(screens, 1) << "an idle station opens the research screen";
}

TEST(PowerStationEntityBehaviour, OnlyTheFirstTwoRecipesNotYetBoughtCanLightIt) {
    VisitorWorld w;
    // With 10 Money the two recipes at 100 are out of reach, while the third at 1 could be paid if
    // it were on offer.
    w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 10;
    auto& station = w.Object<PowerStationEntityBehaviour>("Power", 5, 2, 2);
    engine::core::SceneObject& lights = w.world.table().Create("Lights", &station.Owner());
    engine::core::SceneObject& base = w.world.table().Create("Base", &station.Owner());
    station.lightsObject = &lights;
    station.baseObject = &base;
    // The lights and base were assigned after the entity was set up, so this call fills the cached
    // list and brings both objects up to date.
    station.UpdateRecipeList();
    ASSERT_EQ(station.nextRecipes().size(), 2u);
    EXPECT_FALSE(station.affordable()) << "a cheaper third recipe does not light it";
    EXPECT_FALSE(lights.ActiveSelf());
    EXPECT_TRUE(base.ActiveSelf());
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*station.controller()), -1);

    // Buying recipe 1 moves the pair on offer from 1 and 2 to 2 and 3. Recipe 3 costs 1 against
    // the 10 held, so the station lights up.
    w.craft.powerRecipes.Set(korv::FileId{1}, true);
    // Reaches UpdateRecipeList through the subscription made on spawn, so the test does not call
    // it again.
    w.craft.NotifyChanges();
    ASSERT_EQ(station.nextRecipes().size(), 2u);
    EXPECT_EQ(station.nextRecipes()[1]->fileId, korv::FileId{3});
    EXPECT_TRUE(station.affordable());
    EXPECT_TRUE(lights.ActiveSelf());
    EXPECT_FALSE(base.ActiveSelf());

    // With all three bought no recipe is left to offer, and an empty list cannot be affordable.
    for (const std::int32_t id : {2, 3}) w.craft.powerRecipes.Set(korv::FileId{id}, true);
    w.craft.NotifyChanges();
    EXPECT_TRUE(station.nextRecipes().empty());
    EXPECT_FALSE(lights.ActiveSelf()) << "all bought: dark";
}

// The fox on the map, its record `timerAgo` seconds old with `charges` bought charges.
PlayerMapFoxEntityBehaviour& Fox(VisitorWorld& w, std::int64_t timerAgo, std::int32_t charges) {
    // The record is written before Attach, so the first state the entity works out already sees
    // it.
    w.map.fox->timer = korv::Timestamp(w.clock.now - timerAgo);
    w.map.fox->charges = charges;
    EntityController& entity = w.Entity("Fox", 9);
    auto& fox = entity.Owner().Add<PlayerMapFoxEntityBehaviour>();
    // Two different names let a test tell from the view state alone whether the charged branch was
    // taken.
    fox.stateNormal = "Sleepy";
    fox.stateCharged = "Lively";
    w.Attach(entity);
    return fox;
}

TEST(PlayerMapFoxEntityBehaviour, ReadyUnitsTheChargeInvitationAndTheTimer) {
    struct Case {
        std::int64_t timerAgo;
        std::int32_t charges;
        std::int32_t ready;
        bool never;
        std::int32_t icons;
        const char* state;
    };
    // Uncharged, a unit takes 100 s: 1000 s would make 10 but is capped at the 3 slots, 150 s
    // makes 1, and 50 s makes none yet shows one icon, the invitation to charge. Charged, a unit
    // takes 10 s: 5 s makes none and shows no icon, since there is nothing to invite to, and 25 s
    // makes 2.
    for (const Case c : {Case{1000, 0, 3, true, 3, "Sleepy"}, Case{150, 0, 1, false, 1, "Sleepy"}, Case{50, 0, 0, false, 1, "Sleepy"},
                         Case{5, 2, 0, false, -1, "Lively"}, Case{25, 2, 2, false, 2, "Lively"}}) {
        VisitorWorld w;
        auto& fox = Fox(w, c.timerAgo, c.charges);
        korv::Timestamp next;
        EXPECT_EQ(fox.SimpleAmountReady(next), c.ready) << c.timerAgo;
        EXPECT_EQ(next == korv::Timestamp::Never, c.never) << "full slots arm no timer";
        EXPECT_EQ(HomeObjectWorld::OverheadIcons(*fox.controller()), c.icons) << c.timerAgo << " " << c.charges;
        EXPECT_EQ(fox.GetOverriddenViewState(), std::optional<std::string>(c.state));
        EXPECT_EQ(fox.type(), configs::SpeedupType::Invalid);
        // The tooltip's reward follows the charges and not the ready count: 7 Money with charges,
        // 2 without.
        EXPECT_EQ(fox.decorTooltipReward(), c.charges > 0 ? w.fox->chargedRewards : w.fox->defaultRewards);
    }
}

TEST(PlayerMapFoxEntityBehaviour, TheTapCollectsOpensTheDecorTooltipOrAsksToCharge) {
    {
        VisitorWorld w;
        // 150 s at 100 s per unit leaves one unit ready, so the tap collects.
        auto& fox = Fox(w, 150, 0);
        fox.controller()->Tap(nullptr);
        w.Frames(1);
        ASSERT_EQ(w.Sent<modules::PlayerMap::CollectFox>().size(), 1u);
        EXPECT_EQ(fox.controller()->locks(), 1);
        // A failed answer must release the entity lock too, or the fox would stay locked.
        w.AnswerNext(true);
        w.Frames(1);
        EXPECT_EQ(fox.controller()->locks(), 0);
    }
    {
        VisitorWorld w;
        engine::core::SceneObject& templ = w.world.table().Create("Decor tooltip");
        // The template is kept inactive; the check below looks for a tooltip under the fox's own
        // container, not for this object.
        templ.SetActive(false);
        GUIProvider::LoadedUIElements()[typeid(DecorEntityTooltip)] = &templ.Add<DecorEntityTooltip>();
        // 5 s of the 10 s have passed and charges remain: there is nothing to collect and no
        // reason to ask, which leaves the decor tooltip.
        auto& fox = Fox(w, 5, 2);
        fox.controller()->Tap(nullptr);
        w.Frames(1);
        EXPECT_NE(fox.GetTooltipContainer()->Owner().FindInChildren<DecorEntityTooltip>(true), nullptr);
        EXPECT_TRUE(w.world.sender->sent.empty());
        // The registry is reached statically and holds a plain pointer into this world, so the
        // entry is removed before the world is destroyed.
        GUIProvider::LoadedUIElements().erase(typeid(DecorEntityTooltip));
    }
    // Runs the charge question once refused and once accepted; a recharge request may follow only
    // the second.
    for (const bool charge : {false, true}) {
        VisitorWorld w;
        int asked = 0;
        HomeObjectServices::Current().energyFoxScreen = [&asked, charge](const EnergyFoxScreenData& data) {
            ++asked;
            // The amount and the cost come from the fox config that VisitorWorld fills in.
            EXPECT_EQ(data.chargesCount, 4);
            EXPECT_EQ(data.chargedCost, configs::ItemStack::Cash(5));
            // An already completed task, so the tap's flow gets its answer without a screen to
            // close.
            return korv::Task<bool>::FromResult(charge);
        };
        // No charges and 50 s of the 100 s: nothing is ready, so the tap asks.
        auto& fox = Fox(w, 50, 0);
        fox.controller()->Tap(nullptr);
        w.Frames(1);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w.Sent<modules::PlayerMap::RechargeFox>().size(), charge ? 1u : 0u);
        // A request left pending would keep the tap's flow alive past the world.
        w.world.AnswerRequests();
        w.Frames(1);
    }
}

// The trader on the map.
TraderEntityBehaviour& Wagon(VisitorWorld& w) {
    EntityController& entity = w.Entity("Wagon", 10);
    auto& wagon = entity.Owner().Add<TraderEntityBehaviour>();
    wagon.activeView = "Here";
    wagon.notificationIcon = std::make_shared<engine::render::Sprite>();
    wagon.timerIcon = std::make_shared<engine::render::Sprite>();
    w.Attach(entity);
    return wagon;
}

TEST(TraderEntityBehaviour, ADueTraderShowsItsActiveViewAndTheTapGeneratesTheVisit) {
    VisitorWorld w;
    // 4000 s ago is more than the one-hour cooldown of 3600 s, so the trader has been due for 400
    // s.
    w.trader.departure = korv::Timestamp(w.clock.now - 4000);
    int screens = 0;
    HomeObjectServices::Current().traderScreen = [&screens] { ++screens; };
    auto& wagon = Wagon(w);
    EXPECT_EQ(wagon.GetOverriddenViewState(), std::optional<std::string>("Here")) << "due before any order exists";
    EXPECT_TRUE(wagon.refreshCallback().empty()) << "a due trader waits for nothing";
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*wagon.controller()), 1);
    wagon.controller()->Tap(nullptr);
    ASSERT_EQ(w.Sent<modules::Trader::GenerateTrader>().size(), 1u);
    // The screen must wait for the answer, since the visit does not exist before it.
    EXPECT_EQ(screens, 0);
    // Puts the new visit in the module before the answer is delivered, so the resumed flow finds a
    // trader that stays another 600 s.
    w.trader.departure = korv::Timestamp(w.clock.now + 600);
    w.AnswerNext();
    w.Frames(1);
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(wagon.controller()->locks(), 0);
    EXPECT_EQ(wagon.GetOverriddenViewState(), std::optional<std::string>("Here"));
    EXPECT_FALSE(wagon.refreshCallback().empty()) << "present: a wait for the departure";
}

// A trader that counts its view-state answers (one per state update).
class CountingWagon final : public TraderEntityBehaviour {
public:
    // Mutable because the overridden method that counts is const.
    mutable int answers = 0;
    std::optional<std::string> GetOverriddenViewState() const override {
        ++answers;
        return TraderEntityBehaviour::GetOverriddenViewState();
    }
};

TEST(TraderEntityBehaviour, RepeatedStateUpdatesLeaveOneTimeWaitSoTheArrivalRefreshesAsAfterOne) {
    // The refreshes at the arrival time, after `extra` more state updates while away.
    const auto arrivalAnswers = [](int extra) {
        VisitorWorld w;
        // 60 s into a 3600 s cooldown, the arrival is 3540 s away; advancing by 3600 s passes it
        // by 60 s.
        w.trader.departure = korv::Timestamp(w.clock.now - 60);
        EntityController& entity = w.Entity("Wagon", 10);
        auto& wagon = entity.Owner().Add<CountingWagon>();
        wagon.activeView = "Here";
        w.Attach(entity);
        EXPECT_EQ(wagon.GetOverriddenViewState(), std::nullopt) << "away";
        // If each update left a wait of its own, all of them would fire at the arrival and raise
        // the count.
        for (int i = 0; i < extra; ++i) entity.UpdateState();
        EXPECT_FALSE(wagon.refreshCallback().empty());
        w.Frames(2);
        // Sampled after the frames have run, so updates left over from the setup are not counted
        // as arrival refreshes.
        const int before = wagon.answers;
        w.Advance(3600);
        w.Frames(3);
        EXPECT_EQ(wagon.GetOverriddenViewState(), std::optional<std::string>("Here"));
        EXPECT_EQ(wagon.type(), configs::SpeedupType::Trader);
        EXPECT_EQ(wagon.source()->sourceType(), std::optional<std::string>("Trader"));
        // The 1 taken off is the test's own call to GetOverriddenViewState after the arrival,
        // which the counter also records.
        return wagon.answers - before - 1;
    };
    const int once = arrivalAnswers(0);
    // Without this check, a trader that never refreshed would pass the comparison below as 0
    // against 0.
    EXPECT_GE(once, 1);
    EXPECT_EQ(arrivalAnswers(5), once);
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// A trader config whose requirement is a player level.
class LevelLockedTrader final : public configs::TraderData {
public:
    // Above the player's level 1 that the test starts with, and equal to the level it later
    // grants.
    std::int32_t level = 5;
    Requirement requirement() const override { return Requirement::Level(level); }
};

TEST(TraderEntityBehaviour, ALockedTraderKeepsOnePrerequisiteWaitAndRefreshesOnceItHolds) {
    // The refreshes when the level is reached, after `extra` more state updates while locked.
    const auto unlockAnswers = [](int extra) {
        VisitorWorld w;
        auto locked = std::make_shared<LevelLockedTrader>();
        locked->itemId = static_cast<korv::ItemId>(0x7010);
        locked->Init();
        w.profile.inventory.level = 1;
        // The departure is long past, so time does not hold the trader back; once the level is
        // granted, the active view appears with no change to the clock.
        w.trader.departure = korv::Timestamp(w.clock.now - 4000);
        EntityController& entity = w.Entity("Wagon", 10);
        auto& wagon = entity.Owner().Add<CountingWagon>();
        wagon.activeView = "Here";
        wagon.notificationIcon = std::make_shared<engine::render::Sprite>();
        w.Attach(entity);
        EXPECT_EQ(wagon.GetOverriddenViewState(), std::nullopt) << "locked: the default state";
        EXPECT_TRUE(wagon.prerequisiteWaitPending());
        EXPECT_EQ(HomeObjectWorld::OverheadIcons(entity), -1) << "no icon while locked";
        for (int i = 0; i < extra; ++i) entity.UpdateState();
        // Tapped before the count is sampled, so state updates the tap may cause stay out of the
        // result.
        entity.Tap(nullptr);
        EXPECT_TRUE(w.Sent<modules::Trader::GenerateTrader>().empty()) << "a locked trader's tap only floats its requirement";
        const int before = wagon.answers;
        w.profile.inventory.level = 5;
        // The wait hears of the new level through this notification; assigning the field alone
        // announces nothing.
        w.profile.inventory.NotifyChanges();
        w.Frames(2);
        EXPECT_FALSE(wagon.prerequisiteWaitPending());
        EXPECT_EQ(wagon.GetOverriddenViewState(), std::optional<std::string>("Here"));
        // `locked` goes out of scope before `w`, so the world's usual configs are loaded again
        // while it still exists.
        w.world.configs->Reload({w.world.home, w.world.lagoon, w.fox, w.traderData, w.power});
        // Takes off the one GetOverriddenViewState call the test made itself after the unlock.
        return wagon.answers - before - 1;
    };
    const int once = unlockAnswers(0);
    EXPECT_GE(once, 1);
    EXPECT_EQ(unlockAnswers(4), once) << "the extra updates added no waits";
}

TEST(FarmEntityBehaviour, TheTapOpensTheToolOrTheSpeedupByTheCropAndTheSpeedupLocksTheScreen) {
    struct Case {
        bool sown;
        std::int64_t sownAgo;
        int seed, collect;
    };
    // The crop takes 100 s. An unsown field opens the seed tool, one sown 500 s ago is ripe and
    // opens the collect tool, and one sown 10 s ago is still growing and opens neither.
    for (const Case c : {Case{false, 0, 1, 0}, Case{true, 500, 0, 1}, Case{true, 10, 0, 0}}) {
        VisitorWorld w;
        modules::FarmRecipes farm;
        w.profile.Add(farm);
        auto recipes = configs::testing::MakeItem<configs::RecipeCollection>(0x6202, "Crops");
        auto crop = std::make_shared<configs::RecipeData>();
        crop->fileId = korv::FileId{1};
        crop->duration = korv::Duration(100);
        recipes->elements = {crop};
        auto fieldConfig = configs::testing::MakeItem<configs::FarmBuildingData>(0x6201, "Field");
        // Sets the field by name through the type description of RecipesBuildingData, hence the
        // cast of the farm config to that class.
        korv::ConfigType::Of<configs::RecipesBuildingData>().FindField("recipes")->set(
            static_cast<configs::RecipesBuildingData*>(fieldConfig.get()), korv::ConfigValueTraits<std::shared_ptr<configs::RecipeCollection>>::Get(recipes));
        // The entity list is indexed by scene id: slot 2 must exist and match both the SceneId of
        // the record and the id the field is created with.
        w.world.home->entities.resize(8);
        w.world.home->entities[2] = fieldConfig;
        auto record = std::make_shared<modules::FarmBuilding>();
        record->building = fieldConfig;
        // An unsown record keeps its default recipe and start, which the field reads as empty.
        if (c.sown) {
            record->recipe = korv::FileId{1};
            record->start = korv::Timestamp(w.clock.now - c.sownAgo);
        }
        farm.recipes.Set(SceneId{2}, record);
        int seed = 0;
        int collect = 0;
        // Set again for each case, because the hooks capture counters that live for a single pass
        // of the loop.
        HomeObjectServices::Current().seedFarmTool = [&seed](FarmEntityBehaviour&) { ++seed; };
        HomeObjectServices::Current().collectFarmTool = [&collect] { ++collect; };
        auto& field = w.Object<FarmEntityBehaviour>("Field", 2, 1, 1);
        field.controller()->Tap(nullptr);
        EXPECT_EQ(seed, c.seed);
        EXPECT_EQ(collect, c.collect);
        EXPECT_EQ(field.isReady(), c.collect == 1);
        if (c.sown && c.sownAgo < 100) {
            // Sown 10 s ago with 100 s to grow, the crop is ready 90 s from now.
            EXPECT_EQ(field.endTime(), korv::Timestamp(w.clock.now - c.sownAgo + 100));
            EXPECT_EQ(field.duration(), korv::Duration(100));
            field.Speedup(12);
            const auto sent = w.Sent<modules::FarmRecipes::Collect>();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]->cash, 12);
            EXPECT_EQ(sent[0]->buildings, std::vector<SceneId>{SceneId{2}});
            // The speed-up's request is pending here, so its flow still holds the screen lock.
            EXPECT_TRUE(ScreenController::Instance()->locked());
            w.AnswerNext(true);
            w.Frames(1);
            EXPECT_FALSE(ScreenController::Instance()->locked()) << "a failed speed-up releases the screen lock";
        }
    }
}

TEST(CraftEntityBehaviour, AnAnswerForADestroyedBuildingTouchesNothing) {
    VisitorWorld w;
    // Despite its name this is the research module's record, which the station reads its item and
    // end time from.
    auto& stationConfig = w.research;
    stationConfig.item = configs::ItemStack::Money(3);
    stationConfig.endTime = korv::Timestamp(w.clock.now - 5);
    auto& station = w.Object<ResearchStationEntityBehaviour>("Lab", 4, 2, 2);
    station.controller()->Tap(nullptr);
    ASSERT_EQ(w.Sent<modules::ResearchStation::Finish>().size(), 1u);
    // Destroys the building while its request is pending, so the answer below resumes a flow whose
    // entity is gone.
    w.world.table().DestroyNow(&station.controller()->Owner());
    w.AnswerNext();
    w.Frames(2);
    // The lock belongs to the flow and not to the building, so it is released when the flow ends,
    // whether or not the building still exists.
    EXPECT_FALSE(ScreenController::Instance()->locked()) << "the lock goes with the flow";
}

}  // namespace
}  // namespace tamrows::client::testing
