#pragma once

// The world of the timed and game node kinds' tests: the node-kind world with a scene whose
// objects the requests name, plenty of cash, complete-request arguments, the failure text of a
// request, and loadable global configs that price a speed-up at one cash per minute.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"

namespace tamrows::configs::testing {

class TimedNodesWorld {
public:
    TimedNodesWorld() {
        world.scenes.progress[scene->itemId].config = scene;
        world.inventory.CurrencyOf(CurrencyType::Cash).count = 1000;
        global->speedupPrices = {{korv::Duration::Days(1), korv::Duration::Seconds(60)}};
        global->speedupTypes.resize(8);
    }

    // The complete request's arguments.
    static CompleteNode Args(std::int32_t p, std::int32_t cash = 0, std::optional<SceneObjectToken> object = std::nullopt) {
        CompleteNode args;
        args.p = p;
        args.cash = cash;
        args.sceneObject = std::move(object);
        return args;
    }
    // The scene has no cloud grid: its objects lie outside every group, reached without a cell.
    SceneObjectToken Token(std::int32_t id) const { return SceneObjectToken{scene, static_cast<SceneId>(id), CloudId::Special}; }
    SceneIdRef Ref(std::int32_t id) const { return SceneIdRef(scene, id); }
    // The text of the error the action raises; empty when it raises none.
    static std::string FailureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }
    // Starts an expedition over the node, and the node's record.
    ExpeditionNodeProgress& Start(const std::shared_ptr<ExpeditionNode>& node) {
        expedition = MakeExpedition(70, {node});
        world.expeditions().Start(*expedition);
        return world.expeditions().StartNode(*node);
    }
    // Runs a node request on the stand-in.
    bool Request(const ExpeditionNode& node, const CompleteNode& args) { return world.expeditions().CompleteNodeRequest(node, args); }
    std::int32_t cash() { return world.inventory.cash(); }
    std::int32_t money() { return world.inventory.money(); }

    NodeKindsWorld world;
    std::shared_ptr<RegularSceneData> scene = MakeItem<RegularSceneData>(5, "scene");
    // Loaded by the tests that pay speed-ups (LoadedConfigs{{global}}).
    std::shared_ptr<GlobalConfigs> global = MakeItem<GlobalConfigs>(20, "global");
    std::shared_ptr<ExpeditionData> expedition;
};

}  // namespace tamrows::configs::testing
