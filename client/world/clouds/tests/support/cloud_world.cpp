/*
 * Builds small cloud grids and a running game scene over them for tests. The constructor puts a
 * profile with default Status and Scenes modules in the global slot. Activate then fills the
 * lagoon config and stores a progress record for it in Scenes before it makes any scene object, so
 * the scene starts on finished data. Unlock writes to the record kept by the fixture and notifies
 * through the module. The destructor takes all this down again, the scene first.
 */
#include "client/world/clouds/tests/support/cloud_world.h"

#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/status.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/module.h"

namespace tamrows::client::testing {

configs::CloudGrid ConnectedGrid(std::int32_t countX, std::int32_t countY, bool square, bool playable) {
    configs::CloudGrid grid;
    grid.countX = countX;
    grid.countY = countY;
    grid.squareTopology = square;
    // The counts and the topology are set before the grid is asked for its length, positions and
    // default flags.
    const std::int32_t length = grid.Length();
    grid.clouds.resize(static_cast<std::size_t>(length));
    for (std::int32_t id = 0; id < length; ++id) {
        auto flags = static_cast<std::int32_t>(grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(id)));
        if (playable) flags |= static_cast<std::int32_t>(configs::BasicCloudFlags::Playable);
        grid.clouds[static_cast<std::size_t>(id)].flags = static_cast<configs::BasicCloudFlags>(flags);
    }
    return grid;
}

void AddFlags(configs::CloudGrid& grid, std::int32_t id, configs::BasicCloudFlags flags) {
    // at() throws std::out_of_range for an id outside the grid; a negative id turns into a huge
    // index and throws too.
    auto& cell = grid.clouds.at(static_cast<std::size_t>(id));
    cell.flags = static_cast<configs::BasicCloudFlags>(static_cast<std::int32_t>(cell.flags) | static_cast<std::int32_t>(flags));
}

CloudWorld::CloudWorld() {
    korv::ModuleBase::Register<Status>();
    korv::ModuleBase::Register<modules::Scenes>();
    auto data = std::make_shared<korv::ProfileData>();
    data->Id = "player-1";
    data->Hash = "h0";
    data->Set("Status", korv::Serialization::Serialize(Status{}));
    data->Set("Scenes", korv::Serialization::Serialize(modules::Scenes{}));
    profile = std::make_unique<korv::ClientProfile>();
    profile->SetAsGlobal();
    profile->LoadFromServer(data);

    const auto solid = [this](float width, float height) {
        auto sprite = std::make_shared<engine::render::Sprite>();
        // The sprite gets a plain pointer; the fixture's texture member keeps the texture alive.
        sprite->texture = texture.get();
        sprite->texelRect = {0, 0, width, height};
        sprite->pixelsPerUnit = 16;
        return sprite;
    };
    cloudSprite = solid(32, 16);
    biggerSprite = solid(64, 32);
}

CloudWorld::~CloudWorld() {
    // The scene goes while the profile is still current. Members are freed after this body, so the
    // global slot is emptied before the profile it names is gone. Without an Activate call there
    // is no scene to destroy.
    if (scene != nullptr) table().DestroyNow(&scene->Owner());
    modules::Scenes::ClearEvents();
    korv::Profile::SetCurrent(nullptr);
}

SceneClouds& CloudWorld::Activate(configs::CloudGrid grid, Options options) {
    lagoon->fixedClouds = std::move(grid);
    lagoon->entities.resize(options.objects);
    record = std::make_shared<configs::SceneProgress>();
    record->config = lagoon;
    for (const std::int32_t id : options.unlocked) record->groups.Set(static_cast<CloudId>(id), true);
    modules::Scenes::Instance().scenes.Set(lagoon, record);

    engine::core::SceneObject& root = table().Create("Clouds");
    // The root stays off until the fields are set and options.build has run, so activation meets a
    // complete scene.
    root.SetActive(false);
    scene = &root.Add<GameScene>();
    scene->attachedSceneData = SceneDataRef(lagoon);
    scene->squareCloudTopology = options.square;
    scene->hasRooms = options.roomClouds;
    if (options.view) {
        engine::core::SceneObject& child = table().Create("Clouds view", &root);
        view = &child.Add<CloudsView>();
        if (options.sprites) {
            view->cloud = cloudSprite;
            view->biggerCloud = biggerSprite;
        }
    }
    if (options.build) options.build(root, *scene);
    root.SetActive(true);
    scene->InitGrid();
    return scene->clouds();
}

void CloudWorld::Unlock(std::initializer_list<std::int32_t> ids) {
    for (const std::int32_t id : ids) record->groups.Set(static_cast<CloudId>(id), true);
    Notify();
}

void CloudWorld::Notify() { modules::Scenes::Instance().NotifyChanges(); }

}  // namespace tamrows::client::testing
