/*
 * Checks what the start-up registration leaves in the reflection tables: the exact set of modules,
 * the requests that can be found by route, and the cheat requests that can be created from theirs.
 * Each test calls RegisterSharedLogic and then ReflectionInitialization::Initialize, as a real
 * program does, and reads the result back. The tables and BuildVersion::Cheats are shared by the
 * whole process, so a test that depends on the flag sets it before registering and puts it back to
 * false at its end.
 */
#include "shared/startup/shared_logic_registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/runtime/build_version.h"
#include "shared/runtime/module.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_base.h"

namespace tamrows {
namespace {

// Returns the names sorted, so the order of registration does not matter to the comparison.
// Duplicates are kept: a module registered twice appears twice and makes the comparison fail.
std::vector<std::string> RegisteredModules() {
    std::vector<std::string> names;
    for (const auto& info : korv::ModuleBase::allModules()) names.push_back(info.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The server deletes stored modules whose names are not registered, so a module that the start-up
// path forgets to register loses every player's data for it. This list changes only on purpose.
TEST(SharedLogicRegistration, RegistersEveryModuleOfTheGame) {
    // Runs the whole start-up twice in one process, which also exercises registering the same
    // libraries again. The second pass has to add exactly one module to the result of the first.
    for (const bool cheats : {false, true}) {
        SCOPED_TRACE(cheats ? "cheats allowed" : "no cheats");
        // Has to come before the two calls below, because the set of modules they produce depends
        // on the flag.
        korv::BuildVersion::Cheats = cheats;
        RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
        // The names are written out rather than taken from the module classes, so renaming a
        // module fails here too; stored data is matched by these names. "SDebug" is expected in
        // both passes, not only with cheats.
        std::vector<std::string> expected = {"ABTests", "Advertisement", "Animals", "ComebackBonus", "CraftRecipes", "DailyBonus", "DailyQuests",
                                             "Expedition", "FarmRecipes", "Friends", "FuelRecipes", "Gacha",
                                             "GameEvents", "Inventory", "Mailbox", "Notifications", "Offers", "OnlineBonus",
                                             "Orderboard", "Passport", "Payments", "Plane", "PlayerMap",
                                             "PopupNoise", "ProfileExtra", "Ratings", "RNG", "Relations",
                                             "ResearchStation", "Roleplaying", "SDebug", "Scenes", "SeasonPass",
                                             "Status", "TamrowerBonus", "Trader", "Tutorials"};
        if (cheats) expected.push_back("Cheat");
        // The list above is only roughly alphabetical, while std::sort compares character codes:
        // "RNG" goes before "Ratings" because 'N' is 78 and 'a' is 97. "Cheat", appended last,
        // moves between "Animals" and "ComebackBonus".
        std::sort(expected.begin(), expected.end());
        // Compares whole lists, so an extra module fails as well as a missing one. Being an
        // EXPECT, a mismatch in the first pass still lets the second run and the flag be reset.
        EXPECT_EQ(RegisteredModules(), expected);
    }
    // The flag is static and outlives the test; the next one registers without setting it.
    korv::BuildVersion::Cheats = false;
}

// Covers requests outside the Cheat module, so it leaves the cheats flag alone. It checks lookup
// only; creating an object from a route is tested separately below.
TEST(SharedLogicRegistration, RequestsAreRegisteredUnderTheRequestBase) {
    RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
    // Every lookup below starts from this base type. If the base itself is not registered, the
    // test stops here with one clear failure instead of one for each route.
    ASSERT_NE(korv::ReflectionInitialization::Find(typeid(korv::RequestBase<void>)), nullptr);
    // Each entry is a full route, the module name and the request name joined by a dot, and has to
    // match the registered text exactly: "Inventory.LevelUpRequest" keeps its ending while
    // "Inventory.Buy" has none. The list is not checked for completeness, so a new request does
    // not fail the test until it is added here, while a removed or renamed one does.
    for (const char* name : {"Inventory.Buy", "Inventory.LevelUpRequest", "Status.AuthRequest", "ProfileExtra.SetFlag",
                             "ProfileExtra.CollectOneTimeAward", "ProfileExtra.SendTutorialStat",
                             "Tutorials.EncounterTutorial", "PopupNoise.ScreenOpened", "PopupNoise.BatchShown", "Scenes.Move",
                             "Scenes.Warp", "Scenes.RespawnHomeSceneObjects", "Scenes.CompleteNewPlayerExperience", "Scenes.Clear",
                             "Scenes.Interact", "Scenes.DynamiteClear", "Scenes.FixedDynamiteClear", "Scenes.ClearGroups",
                             "Scenes.RespawnObstacle", "Scenes.SpeedupRespawnable", "PlayerMap.PurchaseObject",
                             "PlayerMap.InitEntityFromInventory", "PlayerMap.InitEntityFromAward", "PlayerMap.InitEntityFromEvent",
                             "PlayerMap.InitEntityFromShop", "PlayerMap.StoreObjectToInventory", "PlayerMap.EditEntity",
                             "PlayerMap.EditTileables", "PlayerMap.CollectDecorAward", "PlayerMap.RechargeDecor",
                             "PlayerMap.CollectFox", "PlayerMap.RechargeFox", "Orderboard.CollectOrder",
                             "Orderboard.ResetOrder", "Orderboard.SpeedupCooldown", "ProfileExtra.FinishMinigame", "Scenes.AddFuel",
                             "Scenes.SpeedupFuel", "CraftRecipes.AddToQueue", "CraftRecipes.Collect", "CraftRecipes.UpgradeQueue",
                             "CraftRecipes.UpgradeMansion", "CraftRecipes.CompletePowerStationRecipe", "FarmRecipes.Seed",
                             "FarmRecipes.Collect", "FuelRecipes.AddFuel", "FuelRecipes.Speedup", "Animals.Collect",
                             "Animals.RechargeAnimal", "Animals.RestartAnimals", "Payments.PreProcessPayment",
                             "Payments.ProcessPayment", "Payments.WebTokenPayment", "Offers.UpdateDay", "Offers.StartOffer",
                             "Offers.ActivateOffer", "Offers.EndOffer", "Offers.CancelOffer", "Offers.InteractWithOffer",
                             "Offers.SendOfferClientAnalytics", "Gacha.TakeReward", "Gacha.Finish", "Gacha.MarkShown", "Expedition.StartExpedition",
                             "Expedition.CompleteExpedition", "Expedition.CloseExpedition", "Expedition.CloseOutdatedExpedition",
                             "Expedition.StartNode", "Expedition.InteractWithNode", "Expedition.CompleteNode",
                             "ResearchStation.Start", "ResearchStation.Finish", "Advertisement.Update", "Advertisement.UpdateNewDay",
                             "Advertisement.SendWatchingEvent", "Advertisement.TakeReward", "Advertisement.TakeExtraReward",
                             "Advertisement.ChangeHomeActiveChest", "Advertisement.ShowFlashNoAdsOffer", "Trader.GenerateTrader",
                             "Trader.CompleteOrder", "Trader.CancelOrder", "Trader.SpeedupTrader", "Plane.Start", "Plane.Update",
                             "Plane.CompleteOrder", "Plane.Send", "Plane.CollectReward",
                             "Roleplaying.UpdateProperties", "Roleplaying.CraftClothes", "Roleplaying.PurchaseClothes",
                             "Roleplaying.UpdateActiveCollection", "Roleplaying.CompleteCollection",
                             "Friends.ActivateInvitation", "Friends.ClaimInviteeReward", "Friends.InviteButtonClick",
                             "Notifications.CollectNotificationReward", "Mailbox.AcceptMail", "Mailbox.ClaimNewsReward",
                             "Mailbox.RefreshMail", "Mailbox.ClaimPromoCode", "Payments.XSollaPayment", "Offers.UpdateAdminOffers",
                             "GameEvents.StartGameEvent", "GameEvents.StopGameEvent", "GameEvents.StartParallelEvent",
                             "GameEvents.UpdateEvent", "GameEvents.Interact", "GameEvents.ClaimReward",
                             "GameEvents.InteractWithComponent", "GameEvents.CollectBattlePassReward", "GameEvents.Buy",
                             "GameEvents.BuyRandomShop", "GameEvents.RefreshRandomShop", "GameEvents.MarkGameEventTutorialAsViewed",
                             "GameEvents.GetLeaderboardPlace", "GameEvents.GetLeaderboards", "Ratings.StartRating",
                             "Ratings.FinishRating", "Ratings.GetLeaderboardPlace", "Ratings.GetLeaderboards",
                             "DailyQuests.GenerateQuests",
                             "DailyQuests.CollectExerciseRewards", "DailyQuests.CollectSprintReward", "SeasonPass.Start",
                             "SeasonPass.StartExtra", "SeasonPass.TakeReward", "SeasonPass.UseAdvantage", "SeasonPass.Finish",
                             "SeasonPass.TutorialShown", "SeasonPass.NotificationShown", "Passport.Start",
                             "Passport.CompleteExercise", "Passport.Finish", "Relations.LevelUpFame",
                             "Relations.CollectCharacterGift", "Relations.UpgradeLevel", "Relations.StartParty",
                             "Relations.UpdatePartyProgress", "Relations.FinishParty",
                             "ComebackBonus.ActivateReturnBonus", "ComebackBonus.ProceedReturnBonus",
                             "ComebackBonus.ActivateComeBackTomorrow", "ComebackBonus.ClaimComeBackTomorrow",
                             "ComebackBonus.CollectComebackBonus", "TamrowerBonus.CollectTamrowerBonus",
                             "TamrowerBonus.CollectTamrowerGift", "TamrowerBonus.CollectCompensation",
                             "TamrowerBonus.CollectChapterGift", "DailyBonus.ResetRewards",
                             "DailyBonus.CollectDailyReward", "DailyBonus.CollectWeeklyReward", "OnlineBonus.Start",
                             "OnlineBonus.Update", "OnlineBonus.TakeReward", "OnlineBonus.Finish"}) {
        // An EXPECT with the route in its message, so one run reports all the missing routes
        // instead of stopping at the first.
        EXPECT_NE(korv::ReflectionInitialization::GetSubType(typeid(korv::RequestBase<void>), name), nullptr) << name;
    }
}

// The server creates a request from its route as the request base; a request declared without that
// base is found by its route but fails every time the server handles it.
TEST(SharedLogicRegistration, TheServerCanCreateEveryCheatRequestFromItsRoute) {
    // Set before registration, since the Cheat module is registered only when cheats are allowed;
    // with the flag off these routes would have no module behind them.
    korv::BuildVersion::Cheats = true;
    RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
    // As with the list above, a new cheat request is covered only once its route is added here.
    for (const char* name : {"Cheat.Award", "Cheat.UpdateTimeDiff", "Cheat.UpdateProfile", "Cheat.CauseError",
                             "Cheat.ResetProfile", "Cheat.SendDevTestEvent", "Cheat.CheatRatingScore",
                             "Cheat.CheatGameEventScore", "Cheat.AddFakeUserToLeaderboards", "Cheat.AddFakeUserToRating"}) {
        const korv::ReflectedType* type = korv::ReflectionInitialization::GetSubType(typeid(korv::RequestBase<void>), name);
        // An ASSERT, because the next line dereferences type and a null pointer would crash the
        // whole test program.
        ASSERT_NE(type, nullptr) << name;
        // Goes one step further than the lookup: it builds the object and asks for it as the
        // request base, passing Find as the way to look up types. A "Cheat.Award" declared without
        // that base would pass the check above and fail this one.
        EXPECT_NE(korv::CreateAs<korv::RequestBase<void>>(*type, korv::ReflectionInitialization::Find), nullptr) << name;
    }
    // Back to the value the other tests expect, so the result does not depend on the order in
    // which they run.
    korv::BuildVersion::Cheats = false;
}

}  // namespace
}  // namespace tamrows
