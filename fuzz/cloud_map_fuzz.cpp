// Reads the bytes as a scene's cloud grid and a player's progress, activates a scene's cloud map
// over them and refreshes it, then runs its lookups and searches. Layout (missing bytes read as 0,
// words are two little-endian bytes folded into their range): countX and countY (−3 to 28), the
// offsets (−3 to 3), a flag byte (bit 0: square cells), the object table's size (0 to 24), the
// number of cell records (0 to 1,000, fewer or more than the grid's cells), then per record its
// flags (16 bits), height (−5 to 40), floor plane (−1 to 3), obstacle count (−2 to 5) and up to 5
// object ids (−3 to 30); then up to 12 links (ends −3 to the cell count + 3); then rounds of
// unlocked and cleared bits (ids −3 to the cell count + 3), each round followed by a refresh. Every
// refresh must end within its cap (the operation count it logs is at most 100002) and leave
// nothing queued; the lookups must answer clouds of the map or none, the paths run over
// neighbours. A crash, sanitizer report or broken check is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "engine/core/object_table.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/logger.h"

namespace {

using namespace tamrows;
using namespace tamrows::client;

using Reader = fuzz::ByteReader;

// Keeps the operation count of the last "Cloud refresh finished in N operations" line.
class RefreshLog final : public korv::ILogger {
public:
    long long operations = -1;
    void Log(std::string_view text) override {
        constexpr std::string_view prefix = "Cloud refresh finished in ";
        if (text.substr(0, prefix.size()) == prefix) operations = std::stoll(std::string(text.substr(prefix.size())));
    }
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogException(const std::exception&) override {}
};

bool OfTheMap(const SceneClouds& clouds, const ClientCloud* cloud) {
    if (cloud == nullptr) return true;
    return !clouds.clientClouds.empty() && cloud >= &clouds.clientClouds.front() && cloud <= &clouds.clientClouds.back();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto log = [] {
        auto logger = std::make_shared<RefreshLog>();
        korv::Logger::SetCurrent(logger);
        return logger;
    }();
    Reader in(data, size);
    auto config = std::make_shared<configs::RegularSceneData>();
    configs::CloudGrid& grid = config->fixedClouds;
    grid.countX = in.Int(-3, 28);
    grid.countY = in.Int(-3, 28);
    grid.offsetX = in.Int(-3, 3);
    grid.offsetY = in.Int(-3, 3);
    const bool square = (in.Byte() & 1) != 0;
    grid.squareTopology = square;
    config->entities.resize(static_cast<std::size_t>(in.Int(0, 24)));
    const std::int32_t records = in.Int(0, 1000);
    for (std::int32_t i = 0; i < records && !in.empty(); ++i) {
        configs::BasicCloudData cell;
        cell.flags = static_cast<configs::BasicCloudFlags>(in.Half());
        cell.h = in.Fraction(-5, 40);
        cell.plane = static_cast<configs::PlaneId>(in.Int(-1, 3));
        cell.lastObstacle = in.Int(-2, 5);
        const std::int32_t objects = in.Int(0, 5);
        for (std::int32_t k = 0; k < objects; ++k) cell.objects.push_back(static_cast<SceneId>(in.Int(-3, 30)));
        grid.clouds.push_back(std::move(cell));
    }
    const std::int32_t cells = std::max(grid.Length(), 0);
    const std::int32_t links = in.Int(0, 12);
    for (std::int32_t i = 0; i < links; ++i) {
        grid.links.push_back({static_cast<CloudId>(in.Int(-3, cells + 3)), static_cast<CloudId>(in.Int(-3, cells + 3))});
    }

    engine::core::ObjectTable table;
    engine::core::SceneObject& root = table.Create("Scene");
    GameScene& scene = root.Add<GameScene>();
    scene.attachedSceneData = SceneDataRef(config);
    scene.squareCloudTopology = square;
    scene.InitGrid();
    SceneClouds& clouds = scene.clouds();
    auto progress = std::make_shared<configs::SceneProgress>();
    progress->config = config;
    clouds.progress = progress;

    for (int round = 0; round < 4; ++round) {
        const std::int32_t bits = in.Int(0, 16);
        for (std::int32_t i = 0; i < bits; ++i) {
            const std::int32_t id = in.Int(-3, cells + 3);
            const bool cleared = (in.Byte() & 1) != 0;
            if (id < 0) continue;
            if (cleared) {
                progress->cleared.Set(static_cast<SceneId>(id % 32), true);
            } else {
                progress->groups.Set(static_cast<CloudId>(id), true);
            }
        }
        log->operations = -1;
        clouds.RefreshClouds();
        Check(log->operations >= 0 && log->operations <= 100002);
        Check(clouds.refreshQueue.empty());
        if (round == 2) clouds.InitLabyrinthClouds();
    }

    // Lookups and searches over what the refreshes left.
    for (std::int32_t id = -2; id < static_cast<std::int32_t>(config->entities.size()) + 2; ++id) {
        const auto object = static_cast<SceneId>(id);
        (void)clouds.GetEntityVisibility(object);
        (void)clouds.EntityVisible(object);
        (void)clouds.ChestOpened(object);
        (void)clouds.ObstacleCleared(object);
        for (const CloudId locked : clouds.GetLockedGroups(object)) Check(clouds.GetGroup(locked) != nullptr);
    }
    for (std::int32_t i = 0; i < 8; ++i) {
        const engine::math::Vector3 point{in.Fraction(-60, 60), in.Fraction(-5, 40), in.Fraction(-60, 60)};
        Check(OfTheMap(clouds, clouds.FindGroup(point)));
        Check(OfTheMap(clouds, clouds.FindGroup(point, nullptr)));
    }
    if (!clouds.clientClouds.empty()) {
        ClientCloud* from = &clouds.clientClouds[static_cast<std::size_t>(in.Int(0, cells - 1)) % clouds.clientClouds.size()];
        std::vector<ClientCloud*> targets{from};
        Check(OfTheMap(clouds, clouds.FindClosestGroup(targets)));
        const std::vector<std::int32_t> map = clouds.ComputeCurrentDistanceMap(nullptr);
        Check(map.size() == clouds.clientClouds.size());
        std::vector<ClientCloud*> path;
        clouds.MapToPath(map, from, path);
        Check(!path.empty() && path.front() == from && path.size() <= clouds.clientClouds.size() + 1);
        for (std::size_t i = 1; i < path.size(); ++i) {
            const auto neighbours = path[i - 1]->pathNeighbours();
            Check(std::find(neighbours.begin(), neighbours.end(), path[i]) != neighbours.end());
        }
    }
    return 0;
}
