#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/core/scene_object.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client::testing {

// The obstacle world on a game clock the test moves, with the Expedition module on the profile
// and an expedition of the nodes the test makes, and the global content's overhead templates: the
// icon row (a TooltipIcons) and the countdown (a TimerIcons). Requests play locally through the
// shared modules (PlayNext).
class NodeWorld : public ObstacleWorld {
public:
    NodeWorld();
    ~NodeWorld();

    // Runs the expedition of the nodes; `nodes` are owned by it (file ids as made).
    void Run(std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes);
    // The node's record, made when missing.
    configs::ExpeditionNodeProgress& Record(const configs::ExpeditionNode& node);
    // The clocks (the device's and the profile's game time) move on, then `frames` frames run.
    void Advance(std::int64_t seconds, int frames = 3);
    // An entity at the screen centre carrying a T, attached.
    template <class T>
    T& Object(const char* name) {
        EntityController& entity = entities.Entity(name, SceneId{3});
        entity.radius = 1;
        entity.Owner().localPosition = AlongRay({960, 540}, 100);
        entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
        T& behaviour = entity.Owner().Add<T>();
        setUp(behaviour);
        entities.Attach(entity);
        entity.Owner().SetActive(true);
        Frames(2);
        return behaviour;
    }
    // Sets the behaviour's node before it is attached.
    std::function<void(engine::core::Component&)> setUp = [](engine::core::Component&) {};
    void TapCentre() { Tap({960, 540}); }
    // What stands over the entity: "none", "icons" (the icon row) or "timer" (the countdown).
    static const char* Overhead(EntityController& entity);
    // The asset loader answers `templ` for `guid` from now on.
    void AddTemplate(const korv::Guid& guid, engine::core::SceneObject& templ) { templates[guid.ToString()] = &templ; }
    // The Expedition.CompleteNode requests sent.
    std::size_t CompleteRequests() const;

    modules::Expedition expedition;
    std::shared_ptr<configs::ExpeditionData> data;
    std::shared_ptr<configs::ExpeditionProgress> running;
    TestGameClock clock{profile, 1'700'000'000};
    engine::core::SceneObject* rowTemplate = nullptr;
    engine::core::SceneObject* timerTemplate = nullptr;
    // Further templates by GUID text; any other GUID loads the icon row.
    std::map<std::string, engine::core::SceneObject*> templates;
};

}  // namespace tamrows::client::testing
