// Feeds arbitrary bytes as a stored Scenes module and as the payloads of its clearing requests,
// against a loaded home scene: reading never crashes and raises only the system's exceptions, each
// progress record read keeps the scene it is stored under, the access rules answer for any cell a
// record or request names, and a module that was read writes the same bytes again once it has been
// read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/modules/home/scenes.h"

namespace {

using tamrows::CloudId;
using tamrows::SceneId;
using tamrows::configs::HomeSceneData;
using tamrows::configs::SceneProgress;
using tamrows::modules::Scenes;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        home = tamrows::configs::testing::MakeItem<HomeSceneData>(0x100, "home");
        home->isDefault = true;
        home->entities.resize(4);
        tamrows::configs::BasicCloudData cell;
        cell.flags = tamrows::configs::BasicCloudFlags::Playable;
        cell.objects = {SceneId{1}, SceneId{2}};
        cell.lastObstacle = 2;
        home->fixedClouds.countX = 2;
        home->fixedClouds.countY = 1;
        home->fixedClouds.clouds = {cell, cell};
        configs = std::make_unique<tamrows::configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{home});
    }
    std::shared_ptr<HomeSceneData> home;
    std::unique_ptr<tamrows::configs::testing::LoadedConfigs> configs;
};

// The read-only rules over a record: they answer for any stored cell and object.
void ReadRules(const SceneProgress& progress, tamrows::ObjectWithGroup obj) {
    (void)progress.CanAccessGroup(obj.group);
    (void)progress.CanAccessGroup(progress.avatarPos);
    (void)progress.CanAccessObject(obj);
    std::int32_t spent = 0;
    (void)progress.IsCleared(obj.id, spent);
    (void)progress.GetUnlockedGroupsAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    Scenes module;
    if (tamrows::fuzzing::TryRead(input, module)) {
        for (const auto& [scene, progress] : module.scenes) {
            if (!progress) continue;
            if (progress->config != scene) std::abort();
            ReadRules(*progress, {SceneId{1}, progress->avatarPos});
        }
        tamrows::fuzzing::RequireStableWrite(module);
    }

    SceneProgress fresh;
    bool valid = true;
    fresh.SetKey(world.home, valid);
    Scenes::Clear clear;
    if (tamrows::fuzzing::TryRead(input, clear)) {
        ReadRules(fresh, clear.obstacle);
        if (clear.clearGroups) {
            for (const CloudId cell : *clear.clearGroups) (void)fresh.CanAccessGroup(cell);
        }
    }
    Scenes::FixedDynamiteClear dynamite;
    if (tamrows::fuzzing::TryRead(input, dynamite)) {
        for (const auto& entry : dynamite.obstacles) ReadRules(fresh, entry);
    }
    Scenes::Interact interact;
    if (tamrows::fuzzing::TryRead(input, interact)) ReadRules(fresh, interact.obj.objectWithGroup());
    return 0;
}
