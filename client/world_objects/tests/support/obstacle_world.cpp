/*
 * Builds a small playable scene for obstacle tests: a three-cell cloud grid with its progress
 * record, a profile, the systems obstacles rely on, a main screen and a tooltip template. Register
 * writes objects into the scene config, and AnswerNext looks them up there again. Taps go through
 * the WorldController, and requests wait at the sender until AnswerNext plays the server and
 * updates the profile. The constructor sets up process-wide state, which the destructor takes down
 * again.
 */
#include "client/world_objects/tests/support/obstacle_world.h"

#include "client/gui/core/gui_provider.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/respawnable_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client {

// Makes a test's game scene the world's current one, as a scene load does.
class WorldControllerTestAccess {
public:
    static void SetScene(WorldController& controller, GameScene& scene) { controller.SetScene(scene); }
};

namespace testing {

ObstacleWorld::ObstacleWorld() {
    IEconomyBalance::SetCurrent(balance);
    profile.Add(scenes);
    profile.Add(status);
    profile.Add(extra);
    ResourceFakeSystem::CreateSystem();
    ResourceFakeSystem::Instance()->Init();
    ObstacleQueueSystem::CreateSystem();
    GameCallbacks::CreateSystem();
    GameCallbacks::Instance()->Init();
    sender = entities.world.sender;

    const std::shared_ptr<configs::RegularSceneData>& lagoon = entities.world.lagoon;
    lagoon->fixedClouds = ConnectedGrid(3, 1, true);
    // Slots are indexed by entity id, so ids 0 to 7 can be registered; the at() in Register throws
    // for a higher one.
    lagoon->entities.resize(8);
    // The profile's scene table holds this same record, so tests can change progress through it
    // directly, followed by NotifyChanges.
    record = std::make_shared<configs::SceneProgress>();
    record->config = lagoon;
    for (const std::int32_t cell : {0, 1, 2}) record->groups.Set(static_cast<CloudId>(cell), true);
    scenes.scenes.Set(lagoon, record);
    scenes.scene = lagoon;

    scene = entities.scene;
    scene->attachedSceneData = SceneDataRef(std::shared_ptr<configs::SceneData>(lagoon));
    scene->squareCloudTopology = true;
    scene->InitGrid();
    // The objects' visibility stays the test's (every object visible).
    EntityClouds::Install(*scene, &entities.clouds);
    // Besides setting the amount, this creates the Normal energy entry that AnswerNext later
    // dereferences.
    SetEnergy(0);

    engine::core::ObjectTable& table = entities.world.table();
    LoadScreen<TestMainScreen>("Main");
    (void)UIScreen<>::ShowRaw<TestMainScreen>();
    WorldControllerTestAccess::SetScene(*entities.world.controller, *scene);

    engine::core::SceneObject& templ = table.Create("Obstacle tooltip");
    templ.SetActive(false);
    tooltipTemplate = &templ.Add<ObstacleTooltip>();
    tooltipTemplate->text = &table.Create("Text", &templ).Add<LText>();
    engine::core::SceneObject& block = table.Create("Discount", &templ);
    tooltipTemplate->discountBlock = &block;
    tooltipTemplate->discountPrevText = &table.Create("Was", &block).Add<LText>();
    tooltipTemplate->anim = &table.Create("Layout", &templ).Add<AnimatedLayoutElement>();
    // Registered under its type for the GUI to find. The template belongs to this world's table,
    // so the destructor has to remove the entry.
    GUIProvider::LoadedUIElements()[typeid(ObstacleTooltip)] = tooltipTemplate;
    Frames(3);
}

void ObstacleWorld::Tap(engine::math::Vector2 at, engine::ui::PointerButton button) {
    engine::ui::PointerData pointer;
    pointer.eligibleForClick = true;
    pointer.position = at;
    pointer.button = button;
    // Press and release use the same position, which makes this a tap and not a drag. The frames
    // between them let the press be handled first.
    entities.world.controller->OnPointerDown(pointer);
    Frames(2);
    entities.world.controller->OnPointerUp(pointer);
    Frames(3);
}

engine::math::Vector3 ObstacleWorld::AlongRay(engine::math::Vector2 at, float distance) const {
    // Different distances for one screen point give positions that lie behind one another, which
    // is how tests stack objects under a tap. The result holds for the camera as it stands at the
    // call.
    return entities.world.controller->ScreenToRay(at).PointAt(distance);
}

ObstacleTooltip* ObstacleWorld::TooltipOf(const ObstacleBehaviour& obstacle) { return obstacle.activeTooltip.Get(); }

ObstacleWorld::~ObstacleWorld() {
    GUIProvider::LoadedUIElements().erase(typeid(ObstacleTooltip));
    // The null check covers a queue system that no longer exists; otherwise jobs left by the test
    // are dropped with the world.
    if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->ClearEverything();
    ResourceFakeSystem::Instance()->Dispose();
    GameCallbacks::Instance()->Dispose();
    UserGlobal::Screens() = ShortageScreens();
    WorldObjectServices::Reset();
    modules::Scenes::ClearEvents();
    IEconomyBalance::SetCurrent(nullptr);
}

std::shared_ptr<configs::ObstacleData> ObstacleWorld::Config(std::int32_t id, std::int32_t cost, const std::vector<std::int32_t>& stages,
                                                             bool respawnable) {
    std::shared_ptr<configs::ObstacleData> data;
    if (respawnable) {
        // Inside this branch the name means the new item and hides the bool parameter.
        auto respawnable = configs::testing::MakeItem<configs::RespawnableObstacleData>(20000 + id, "Respawnable");
        respawnable->timeout = korv::Duration(600);
        data = respawnable;
    } else {
        data = configs::testing::MakeItem<configs::ObstacleData>(20000 + id, "Rock");
    }
    data->energyCost = cost;
    // Names count from 1: stages {5} gives threshold 5 the name "stage1", the view state an
    // obstacle shows once 5 has been spent.
    for (std::size_t i = 0; i < stages.size(); ++i) data->clearStages.emplace_back(stages[i], "stage" + std::to_string(i + 1));
    return data;
}

void ObstacleWorld::Register(std::int32_t id, std::shared_ptr<configs::GameItem> config, bool obstacle) {
    entities.world.lagoon->entities.at(static_cast<std::size_t>(id)) = std::move(config);
    configs::CloudGrid& grid = entities.world.lagoon->fixedClouds;
    // Objects go into cell 1, the middle of the three.
    grid.clouds[1].objects.push_back(SceneId{id});
    // Stores the list length after the push, so obstacles should be registered before other
    // objects. Ids 1 and 2 as obstacles, then 4 as something else, leave it at 2; with 4
    // registered first it would end at 3 and take in 4 as well.
    if (obstacle) grid.clouds[1].lastObstacle = static_cast<std::int32_t>(grid.clouds[1].objects.size());
}

void ObstacleWorld::ShowScene(GameScene& shown) { WorldControllerTestAccess::SetScene(*entities.world.controller, shown); }

void ObstacleWorld::ReloadClouds() {
    // Repeats the constructor's order, grid first and then the visibility hook, after Register has
    // changed the config.
    scene->InitGrid();
    EntityClouds::Install(*scene, &entities.clouds);
    Frames(1);
}

void ObstacleWorld::PlayLocally() {
    localPlay_ = true;
    // Takes away the test's own visibility hook before the grid is set up again.
    EntityClouds::Install(*scene, nullptr);
    scene->InitGrid();
    scenes.NotifyChanges();
}

void ObstacleWorld::PlayNext() {
    entities.world.PlayNextLocally();
    profile.inventory.NotifyChanges();
    scenes.NotifyChanges();
}

EntityController& ObstacleWorld::Character(const std::string& name) {
    // A character has no slot in the scene config, so it gets no id and skips Register.
    EntityController& entity = entities.Entity(name, SceneId::None);
    entity.Owner().SetActive(true);
    return entity;
}

void ObstacleWorld::SetEnergy(std::int32_t amount) {
    // Replaces the whole entry instead of editing the amount, so its timestamp also starts from
    // the profile's present time.
    auto stored = std::make_shared<EnergyAmount>();
    stored->ts = korv::Timestamp(profile.now);
    stored->amount = amount;
    profile.inventory.energy[configs::EnergyType::Normal] = stored;
    profile.inventory.NotifyChanges();
}

std::int32_t ObstacleWorld::Shown() const {
    return UserGlobal::InventoryCount(configs::ItemStack::Energy(configs::EnergyType::Normal, 1), true);
}

void ObstacleWorld::SetSpent(std::int32_t id, std::int32_t spent) {
    // The same total that AnswerNext adds to, so a test can start partway through an obstacle.
    record->odata.Set(SceneId{id}, spent);
    scenes.NotifyChanges();
}

// Needs a waiting request, since the front of the pending list is read. A failed answer changes
// neither energy nor progress, and a request other than Clear gets a plain answer.
void ObstacleWorld::AnswerNext(bool fail) {
    korv::SharedMessage answer;
    if (fail) {
        answer.Error = std::make_shared<korv::SharedError>();
        answer.Error->Type = korv::ErrorType::Disconnected;
        answer.Error->Message = "refused";
    } else if (const auto* clear = dynamic_cast<const modules::Scenes::Clear*>(sender->pending.front().get())) {
        // The server's part: the energy is taken and recorded on the object, which is cleared once
        // it reaches the object's cost.
        const SceneId id = clear->obstacle.id;
        std::int32_t spent = 0;
        record->odata.TryGetValue(id, spent);
        spent += clear->energy;
        const auto data = entities.world.lagoon->GetEntityData<configs::ObstacleData>(static_cast<std::int32_t>(id));
        // With cost 10 and 3 spent, a clear of 2 stores 5; from 8, the same clear reaches 10, so
        // the object is marked cleared and its running total removed. Without a config the total
        // is just stored.
        if (data && spent >= data->energyCost) {
            record->cleared.Set(id, true);
            record->odata.Remove(id);
        } else {
            record->odata.Set(id, spent);
        }
        profile.inventory.energy[configs::EnergyType::Normal]->amount -= clear->energy;
    }
    // Answered after the profile is updated, so code that resumes on the answer reads the new
    // energy and progress.
    sender->Answer(answer);
    profile.inventory.NotifyChanges();
    scenes.NotifyChanges();
}

}  // namespace testing
}  // namespace tamrows::client
