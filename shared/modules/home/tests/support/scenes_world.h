#pragma once

// The world of the scenes module's tests: the whole shared logic registered (the real Scenes and
// Inventory modules) with the "Offers" and "Expedition" stand-ins, the economy's test balance, and loaded configs of
// one home scene whose five cloud cells stand in a row:
//
//   cell 0        cell 1                       cell 2 (start)   cell 3             cell 4
//   obstacle 7    obstacles 1 (cost 10) and    nothing          object 5 (extras    not playable
//   (cost 2)      2, 3, 4 (cost 2 each)                          only: 5 Money)
//
// Each cell is playable (but cell 4) and joined to its neighbours on the row; cell 2 is the
// grid's initial cell and the avatar's spawn. Object 8 is a fixed dynamite of energy 3. The player
// starts with 20 Normal energy, 50 cash and 5 dynamites, on the home scene, with its statistics
// kept as the status debug lines.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/test_profile.h"

namespace tamrows::modules::testing {

using configs::testing::InRequest;
using configs::testing::MakeItem;

// A cell of the test grid joined to its left and right neighbours.
inline configs::BasicCloudData Cell(std::vector<SceneId> objects, std::int32_t obstacles, bool playable = true) {
    configs::BasicCloudData cell;
    auto flags = static_cast<std::int32_t>(configs::BasicCloudFlags::ConnectLeft) |
                 static_cast<std::int32_t>(configs::BasicCloudFlags::ConnectRight);
    if (playable) flags |= static_cast<std::int32_t>(configs::BasicCloudFlags::Playable);
    cell.flags = static_cast<configs::BasicCloudFlags>(flags);
    cell.objects = std::move(objects);
    cell.lastObstacle = obstacles;
    return cell;
}

inline std::shared_ptr<configs::ObstacleData> Obstacle(std::int32_t id, std::int32_t cost) {
    auto obstacle = MakeItem<configs::ObstacleData>(id, "obstacle" + std::to_string(id));
    obstacle->energyCost = cost;
    return obstacle;
}

class ScenesWorld {
public:
    static constexpr korv::Timestamp kStart{1'000'000'000};

    // With `expeditionStandIn` false the name "Expedition" keeps finding the real module (the
    // expedition module's own tests); otherwise the expedition stand-in answers for it.
    explicit ScenesWorld(bool expeditionStandIn = true)
        : registered_(expeditionStandIn
                          ? RegisterWithStandIns<configs::testing::OffersStandIn, configs::testing::ExpeditionStandIn>()
                          : RegisterWithStandIns<configs::testing::OffersStandIn>()) {
        IEconomyBalance::SetCurrent(balance);
        home = MakeItem<configs::HomeSceneData>(100, "home");
        home->isDefault = true;
        home->cloudsHash = 1;
        home->entities.resize(9);
        for (std::int32_t id : {1, 2, 3, 4, 7}) home->entities[static_cast<std::size_t>(id)] = Obstacle(id + 10, id == 1 ? 10 : 2);
        configs::SceneObstacleExtraData extra;
        extra.id = SceneId{5};
        extra.rewards = {configs::ItemStack::Currency(configs::CurrencyType::Money, 5)};
        home->obstacleExtras = {extra};
        configs::SceneDynamiteData fixed;
        fixed.id = SceneId{8};
        fixed.energy = 3;
        home->dynamites = {fixed};
        configs::CloudGrid& grid = home->fixedClouds;
        grid.countX = 5;
        grid.countY = 1;
        grid.clouds = {Cell({SceneId{7}}, 1), Cell({SceneId{1}, SceneId{2}, SceneId{3}, SceneId{4}}, 4), Cell({}, 0),
                       Cell({SceneId{5}}, 1), Cell({}, 0, false)};
        // The row's ends have no neighbour outward.
        grid.clouds.front().flags = static_cast<configs::BasicCloudFlags>(static_cast<std::int32_t>(grid.clouds.front().flags) &
                                                                         ~static_cast<std::int32_t>(configs::BasicCloudFlags::ConnectLeft));
        grid.clouds.back().flags = configs::BasicCloudFlags::ConnectLeft;
        grid.initialGroups = {CloudId{2}};
        grid.avatarSpawn = CloudId{2};

        dynamiteItem = MakeItem<configs::ItemData>(200, "dynamite");
        dynamite = MakeItem<configs::DynamiteConfig>(201, "dynamites");
        dynamite->dynamite = dynamiteItem;
        dynamite->dynamitePower = 3;
        offer = MakeItem<configs::testing::EmptySaleOffer>(300, "offer");
        Load();

        profile = std::make_unique<TestProfile>(kStart);
        profile->GetModule<Status>(false).logEnabled = true;
        Inventory& owned = inventory();
        owned.energy[configs::EnergyType::Normal]->amount = 20;
        owned.energy[configs::EnergyType::Normal]->ts = kStart;
        owned.CurrencyOf(configs::CurrencyType::Cash).count = 50;
        owned.RawAdd(dynamiteItem, 5);
    }
    ~ScenesWorld() { korv::Profile::SetCurrent(nullptr); }

    // Loads the configs again (after a test added some).
    void Load() {
        std::vector<std::shared_ptr<korv::GameItemBase>> items{home, dynamiteItem, dynamite, offer};
        items.insert(items.end(), extraItems.begin(), extraItems.end());
        for (const auto& entity : home->entities) {
            if (entity) items.push_back(entity);
        }
        configs.Reload(items);
        // A loaded GlobalConfigs installs itself as the balance; the tests keep theirs.
        IEconomyBalance::SetCurrent(balance);
    }

    Scenes& scenes() { return profile->GetModule<Scenes>(false); }
    configs::SceneProgress& progress() { return scenes().RequireProgress(home.get()); }
    Inventory& inventory() { return profile->GetModule<Inventory>(false); }
    configs::testing::OffersStandIn& offers() { return profile->GetModule<configs::testing::OffersStandIn>(false); }
    configs::testing::ExpeditionStandIn& expeditions() { return profile->GetModule<configs::testing::ExpeditionStandIn>(false); }
    std::int32_t energy() { return inventory().NormalEnergyCount(); }
    std::int32_t money() { return inventory().money(); }

    // Runs the rule of a request without a response on its module inside a request scope.
    template <class TRequest>
    void Run(TRequest& request) {
        InRequest(7, [&] { request.Process(ModuleOf(request)); });
    }
    // Runs the rule of a request with a response on its module inside a request scope, as the
    // framework does (the response collects the awards); answers the response.
    template <class TResponse, class TRequest>
    TResponse Answer(TRequest& request) {
        TResponse response;
        InRequest(7, [&] {
            response.ResponsePreProcess();
            request.Process(ModuleOf(request), response);
            response.ResponsePostProcess();
        });
        return response;
    }
    // The module a request of module TModule runs on, taken for writing.
    template <class TModule, class TResult>
    TModule& ModuleOf(korv::ModuleRequest<TModule, TResult>&) {
        return profile->GetModule<TModule>(false);
    }

    // A new-player experience (ids 103 to 105) whose home scene has the home's grid, ending at
    // level 5; added to the configs a test loads with Load.
    struct NewPlayerExperience {
        std::shared_ptr<configs::HomeSceneData> home;
        std::shared_ptr<configs::NewPlayerExperienceConfig> npe;
        std::shared_ptr<configs::NewPlayerExperienceGlobalConfig> global;
    };
    NewPlayerExperience AddNewPlayerExperience() {
        NewPlayerExperience added{MakeItem<configs::HomeSceneData>(103, "npeHome"), MakeItem<configs::NewPlayerExperienceConfig>(104, "npe"),
                                  MakeItem<configs::NewPlayerExperienceGlobalConfig>(105, "npeGlobal")};
        added.home->fixedClouds = home->fixedClouds;
        added.npe->homeScene = added.home;
        added.global->level = 5;
        added.global->defaultNpe = added.npe;
        extraItems.insert(extraItems.end(), {added.home, added.npe, added.global});
        return added;
    }
    // Runs the login's new-player-experience step.
    void RunNewPlayerLoginStep() {
        Status& status = profile->GetModule<Status>(false);
        Status::AuthRequest login;
        AuthResponseData response;
        InRequest(3, [&] { LoginSteps::Run(LoginStep::NewPlayerExperience, status, login, response).GetResult(); });
    }

    // The statistics lines sent since the last call whose text contains `name`.
    std::vector<std::string> TakeStats(std::string_view name) {
        return configs::testing::TakeLinesContaining(profile->GetModule<Status>(false).debugLines, name);
    }
    // The statistics events of the action sent since the last call (their name is the action's
    // migrated form).
    std::vector<std::string> TakeEvents(std::string_view action) {
        return TakeStats("name: " + StatEvent::MigrateName(action) + ",");
    }

    // A Clear request of one object through its cell.
    std::unique_ptr<Scenes::Clear> ClearOf(std::int32_t id, std::int32_t cell, std::int32_t energyOffered) const {
        auto clear = std::make_unique<Scenes::Clear>();
        clear->scene = home;
        clear->obstacle = ObjectWithGroup{SceneId{id}, CloudId{cell}};
        clear->energy = energyOffered;
        return clear;
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance = std::make_shared<::tamrows::testing::TestBalance>();
    std::shared_ptr<configs::HomeSceneData> home;
    std::shared_ptr<configs::ItemData> dynamiteItem;
    std::shared_ptr<configs::DynamiteConfig> dynamite;
    std::shared_ptr<configs::testing::EmptySaleOffer> offer;
    // Further configs a test loads with Load.
    std::vector<std::shared_ptr<korv::GameItemBase>> extraItems;

private:
    bool registered_;
    configs::testing::LoadedConfigs configs{{}};

public:
    std::unique_ptr<TestProfile> profile;
};

// An expedition scene with its own grid (the home's), opened by a scene-access node, the root of
// its expedition; loaded into the world.
struct ExpeditionScene {
    explicit ExpeditionScene(ScenesWorld& world) {
        cave->fixedClouds = world.home->fixedClouds;
        cave->entities = world.home->entities;
        access->scene = cave;
        world.extraItems.insert(world.extraItems.end(), {cave, expedition});
        world.Load();
    }
    std::shared_ptr<configs::RegularSceneData> cave = MakeItem<configs::RegularSceneData>(110, "cave");
    std::shared_ptr<configs::ENodeSceneAccess> access = configs::testing::MakeNode<configs::ENodeSceneAccess>(1, "access");
    std::shared_ptr<configs::ExpeditionData> expedition = configs::testing::MakeExpedition(111, {access});
};

}  // namespace tamrows::modules::testing
