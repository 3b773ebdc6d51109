/*
 * Builds and tears down the shared world for the production screen tests, and makes the objects,
 * recipes and craft records they need. The constructor links one workshop config to one recipe
 * collection and places that workshop in the home, so recipes and queues set later refer to the
 * same building. It also changes global state, which the destructor puts back.
 */
#include "client/screens/home/production/tests/support/production_world.h"

#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/icon.h"

namespace tamrows::client::testing {

ProductionWorld::ProductionWorld() {
    // No client initialisation runs here; the shortage checks otherwise take one for open.
    UserGlobal::EnsureEnoughInProgress = -1;
    profile.Add(craft);
    workshop = configs::testing::MakeItem<configs::CraftBuildingData>(0x6001, "Workshop");
    recipes = configs::testing::MakeItem<configs::RecipeCollection>(0x6002, "Recipes");
    // The field is set by name through the config type that declares it, hence the cast to
    // RecipesBuildingData.
    korv::ConfigType::Of<configs::RecipesBuildingData>().FindField("recipes")->set(
        static_cast<configs::RecipesBuildingData*>(workshop.get()),
        korv::ConfigValueTraits<std::shared_ptr<configs::RecipeCollection>>::Get(recipes));
    // Indexes run from 0 to 7, and ids 1 to 3 share the one workshop.
    world.home->entities.resize(8);
    for (int id = 1; id <= 3; ++id) world.home->entities[static_cast<std::size_t>(id)] = workshop;
    WorldCameraController& camera = world.controller->cameraController;
    camera.SetScene({-100, -100, 200, 200}, 1, 10);
    camera.SetSize(5);
    camera.SetLocalFocus({100, 100});
    Frames(1);
}

// Runs before the members and the base world are destroyed, so the camera routine is stopped while
// its controller still exists.
ProductionWorld::~ProductionWorld() {
    world.controller->cameraController.StopControlRoutine();
    HomeServices::Reset();
    UserGlobal::EnsureEnoughInProgress = 0;
}

engine::core::SceneObject& ProductionWorld::Part(engine::core::SceneObject& parent, std::string name) {
    engine::core::SceneObject& object = world.table().Create(std::move(name), &parent);
    object.Add<engine::ui::UiRect>();
    return object;
}

LText& ProductionWorld::Label(engine::core::SceneObject& parent, std::string name) { return Part(parent, std::move(name)).Add<LText>(); }

ScreenFade& ProductionWorld::Fade(engine::core::SceneObject& parent) { return Part(parent, "Fade").Add<ScreenFade>(); }

std::shared_ptr<configs::RecipeData> ProductionWorld::Recipe(std::int32_t fileId, std::int64_t seconds) {
    auto recipe = std::make_shared<configs::RecipeData>();
    recipe->fileId = korv::FileId{fileId};
    recipe->duration = korv::Duration(seconds);
    recipe->icon = std::make_shared<Icon>();
    return recipe;
}

// Replaces the contents of the existing collection, so the workshop's link to it stays valid.
void ProductionWorld::SetRecipes(std::vector<std::shared_ptr<configs::RecipeData>> list) { recipes->elements = std::move(list); }

std::shared_ptr<modules::CraftBuilding> ProductionWorld::Queue(std::int32_t id, std::vector<std::int32_t> queue, std::int64_t ago,
                                                               std::int32_t additional) {
    auto record = std::make_shared<modules::CraftBuilding>();
    for (const std::int32_t entry : queue) record->queue.push_back(korv::FileId{entry});
    record->additionalSlot = korv::FileId{additional};
    // With the clock at 1000 and ago at 30, the queue starts at 970.
    record->start = korv::Timestamp(clock.now - ago);
    record->buildingData = workshop;
    craft.recipes.Set(static_cast<SceneId>(id), record);
    return record;
}

void ProductionWorld::SettleCamera() {
    // The condition is tested before each frame, so a camera at rest costs none. After 600 frames
    // the loop gives up quietly, even if the move is still running.
    for (int i = 0; i < 600 && world.controller->cameraController.hasControlRoutine(); ++i) Frames(1);
}

}  // namespace tamrows::client::testing
