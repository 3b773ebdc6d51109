#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/modules/home/scenes.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

namespace {

using detail::HomeScene;
using detail::ReadModule;
using detail::SkipClockTo;

// The sample home scene, a row of cells: cell 0 holds two rocks (objects 3 and 4), cell 1 a bush
// (object 1), cell 2 is the start with the respawnable weeds (object 2) and a chest (object 5);
// object 6 is the scene's fixed dynamite.
constexpr korv::ItemId kHomeScene = static_cast<korv::ItemId>(12293);
constexpr SceneId kBush{1};
constexpr SceneId kWeeds{2};
constexpr SceneId kFirstRock{3};
constexpr SceneId kSecondRock{4};
constexpr SceneId kFixedDynamite{6};
constexpr CloudId kRocksCell{0};
constexpr CloudId kBushCell{1};
constexpr CloudId kStartCell{2};
}  // namespace

std::shared_ptr<configs::HomeSceneData> detail::HomeScene() { return configs::GameData::Get<configs::HomeSceneData>(kHomeScene); }

namespace {

// What `ask` answers of the stored progress of the home scene (of an empty progress before the
// player has one).
template <class TAsk>
auto AskHome(const korv::ProfileData& profile, TAsk ask) {
    modules::Scenes scenes;
    if (const korv::Bytes* bytes = profile["Scenes"]) korv::Serialization::Deserialize(*bytes, scenes);
    if (const configs::SceneProgress* progress = scenes.FindProgress(HomeScene().get())) return ask(*progress);
    const configs::SceneProgress none;
    return ask(none);
}

// Whether the stored home scene has the object cleared.
bool Cleared(const korv::ProfileData& profile, SceneId object) {
    return AskHome(profile, [object](const configs::SceneProgress& progress) { return progress.cleared[object]; });
}

// The stored time of the respawnable weeds' return; null while they stand.
korv::Timestamp WeedsReturn(const korv::ProfileData& profile) {
    return AskHome(profile, [](const configs::SceneProgress& progress) {
        korv::Timestamp time;
        progress.respawnObjects.TryGetValue(kWeeds, time);
        return time;
    });
}

// A Clear of one object of the home scene from its cell with that much energy.
ScriptCommand ClearStep(std::string name, SceneId object, CloudId cell, std::int32_t energy) {
    modules::Scenes::Clear clear;
    clear.scene = HomeScene();
    clear.obstacle = ObjectWithGroup{object, cell};
    clear.energy = energy;
    return ScriptCommand::Of(std::move(name), clear);
}

}  // namespace

// The home scene's steps, after the purchase.
void detail::AddHomeSceneSteps(std::vector<ScriptCommand>& script) {
    const auto bushStanding = [](const korv::ProfileData& profile) { return !Cleared(profile, kBush); };
    script.push_back(ClearStep("start clearing the bush", kBush, kBushCell, 1));
    // The first energy goes into the bush's progress; it is cleared by the next step.
    script.back().applies = [](const korv::ProfileData& profile) {
        return AskHome(profile, [](const configs::SceneProgress& progress) {
            return !progress.cleared[kBush] && progress.odata[kBush] == 0;
        });
    };
    script.push_back(ClearStep("finish clearing the bush", kBush, kBushCell, 1));
    script.back().applies = bushStanding;

    modules::Scenes::ClearGroups unlock;
    unlock.scene = HomeScene();
    unlock.groups = {kBushCell};
    script.push_back(ScriptCommand::Of("unlock the bush's cell", unlock));
    script.back().applies = [](const korv::ProfileData& profile) {
        return AskHome(profile, [](const configs::SceneProgress& progress) {
            return progress.cleared[kBush] && !progress.groups[kBushCell];
        });
    };

    // A dynamite of power 3 clears the first rock (2) and puts 1 into the second; the fixed
    // dynamite (energy 3) finishes it.
    modules::Scenes::DynamiteClear thrown;
    thrown.scene = HomeScene();
    thrown.obstacles = {ObjectWithGroup{kFirstRock, kRocksCell}, ObjectWithGroup{kSecondRock, kRocksCell}};
    script.push_back(ScriptCommand::Of("throw a dynamite", thrown));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::DynamiteConfig* dynamite = configs::DynamiteConfig::Instance();
        return !Cleared(profile, kFirstRock) && dynamite &&
               ReadModule<Inventory>(profile, "Inventory").Enough(configs::ItemStack::Item(dynamite->dynamite.get(), 1));
    };
    modules::Scenes::FixedDynamiteClear fixed;
    fixed.dynamiteId = kFixedDynamite;
    fixed.scene = HomeScene();
    fixed.obstacles = {ObjectWithGroup{kSecondRock, kRocksCell}};
    script.push_back(ScriptCommand::Of("set off the fixed dynamite", fixed));
    script.back().applies = [](const korv::ProfileData& profile) {
        return !Cleared(profile, kFixedDynamite) && !Cleared(profile, kSecondRock);
    };

    // The weeds come back an hour after clearing: once for a cash speed-up, once by waiting.
    const auto weedsStanding = [](const korv::ProfileData& profile) { return !Cleared(profile, kWeeds); };
    const auto weedsCleared = [](const korv::ProfileData& profile) { return Cleared(profile, kWeeds); };
    modules::Scenes::SpeedupRespawnable speedup;
    speedup.scene = HomeScene();
    speedup.respawnableId = kWeeds;
    speedup.cash = 1;
    modules::Scenes::RespawnObstacle respawn;
    respawn.target = kWeeds;
    respawn.scene = HomeScene();

    script.push_back(ClearStep("clear the weeds", kWeeds, kStartCell, 1));
    script.back().applies = weedsStanding;
    script.push_back(ScriptCommand::Of("speed up the weeds", speedup));
    script.back().applies = weedsCleared;
    script.push_back(ScriptCommand::Of("respawn the weeds", respawn));
    script.back().applies = weedsCleared;

    script.push_back(ClearStep("clear the weeds again", kWeeds, kStartCell, 1));
    script.back().applies = weedsStanding;
    script.push_back(SkipClockTo("wait for the weeds", WeedsReturn));
    script.push_back(ScriptCommand::Of("respawn the weeds again", respawn));
    script.back().applies = weedsCleared;
}

}  // namespace tamrows::client
