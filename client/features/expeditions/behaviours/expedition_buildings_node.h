#pragma once

#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/detail/production_sites.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/expedition_node_progress.h"

namespace tamrows::client {

// The base of the nodes whose work happens at a list of buildings (multi-production, multi-growth,
// multi-craft): it mirrors the record's extra (TExtra) and binds the node's map object to every
// listed building of a loaded scene. Main thread.
template <class TExtra>
class ExpeditionBuildingsNode : public ExpeditionBehaviour {
public:
    // The base; then, with a record, the extra from it (none when missing or of another type);
    // without a record the extra stays.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override {
        ExpeditionBehaviour::UpdateProgress(nodeProgress);
        if (nodeProgress != nullptr) extra_ = production_sites_detail::ExtraOf<TExtra>(*nodeProgress);
    }
    // The base, then the map object on every listed building of the scene, in order (a building
    // not on the scene is skipped).
    void SceneChanged(GameScene& scene) override {
        ExpeditionBehaviour::SceneChanged(scene);
        for (const configs::SceneIdRef& building : buildingRefs()) TryAddBehaviour(building);
    }

protected:
    // The node's buildings, in the config's order.
    virtual const std::vector<configs::SceneIdRef>& buildingRefs() const = 0;

    std::shared_ptr<TExtra> extra_;
};

}  // namespace tamrows::client
