#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/scenery/detail/node_pair_condition.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/world_fields.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// A polygon area of a world scene with a weather preset of its own: while its expedition node
// pair holds it is registered with the scene preset manager, which applies its preset (the `Zone`
// locality) while the world camera's focus lies inside. A zone whose condition is settled when it
// is enabled registers at once (or never) and does not listen; otherwise it listens to the
// expedition module and registers on the change that makes the pair hold. Without a preset
// manager it does nothing. Main thread.
class WeatherZone : public engine::core::Component {
public:
    // Ground points (x, z) relative to the zone's own ground position, closed implicitly.
    std::vector<engine::math::Vector2> border;
    std::shared_ptr<configs::ScenePreset> weather;
    // The expedition node pair (text ids in scene files; none: always).
    ConfigRef<configs::ExpeditionNode> activateWith, deactivateAfter;

    // The test of a node pair, shared with the conditional scene components: whether it holds and
    // (out) whether that can still change. Empty: the expedition progress of the current profile.
    using ConditionPair = detail::NodePairTest;
    static ConditionPair& conditionPair() { return detail::NodePairReplacement(); }

    // Registered with the manager.
    bool active() const { return active_; }
    // Whether it listens for expedition changes.
    bool listening() const { return listening_; }
    // Whether the ground point, less the zone's ground position, lies inside `border`.
    bool CheckInside(engine::math::Vector2 point) const;

    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(WeatherZone, (), (border, weather, activateWith, deactivateAfter), (), ())

private:
    bool Check(bool& stateCanChange) const;
    void ExpeditionChanged();
    void SetActive(bool active);

    bool active_ = false;
    bool listening_ = false;
    // Set while subscribing: the module calls a new listener once at once, which is not a change.
    bool subscribing_ = false;
    korv::Subscription changed_;
};

}  // namespace tamrows::client
