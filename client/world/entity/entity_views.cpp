/*
 * Decides by expedition progress which looks and objects of an entity apply, and handles two scene
 * helpers: externally switched objects and transparent cloud polygons. The view condition and the
 * visibility condition share one pair check, and both ask their controller to update its state
 * when expeditions change. Cloud areas register with the scene's cloud map on creation and are
 * then tested point by point in flat map coordinates.
 */
#include "client/world/entity/entity_views.h"

#include <cmath>

#include "client/visuals/geometry/polygon_utils.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "client/visuals/math/world_utils.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

bool EntityViewBase::CheckDefaultActive(EntityController&) { return false; }

bool EntityViewCondition::CheckConditionPair(const configs::ExpeditionNode* activateWith,
                                             const configs::ExpeditionNode* deactivateAfter, EntityController* controller) {
    bool stateCanChange = false;
    return CheckConditionPair(activateWith, deactivateAfter, controller, stateCanChange);
}

bool EntityViewCondition::CheckConditionPair(const configs::ExpeditionNode* activateWith,
                                             const configs::ExpeditionNode* deactivateAfter, EntityController* controller,
                                             bool& stateCanChange) {
    const WorldServices& services = WorldServices::Current();
    // The end node is tested first, so once it is completed the answer is false even if the start
    // node is completed too, and it is reported as final.
    if (deactivateAfter != nullptr && services.expeditionNodeCompleted(*deactivateAfter)) {
        stateCanChange = false;
        return false;
    }
    if (activateWith == nullptr || services.expeditionNodeCompletedOrTargeted(*activateWith, controller)) {
        // Inside the window only an end node can still turn the answer, so without one true is
        // final.
        stateCanChange = deactivateAfter != nullptr;
        return true;
    }
    stateCanChange = true;
    return false;
}

bool EntityViewCondition::CheckDefaultActive(EntityController& owner) {
    controller = &owner;
    owner.UpdateStateOnChange<modules::Expedition>();
    return CheckConditionPair(activateWith.get(), deactivateAfter.get(), &owner);
}

bool EntityVisibleCondition::ShouldHandle() const {
    // Negated because this handler refuses to spawn: inside the window it steps aside, outside it
    // applies.
    return !EntityViewCondition::CheckConditionPair(activateWith.get(), deactivateAfter.get(), controller());
}

void EntityVisibleCondition::OnAttach(GameScene& attached) {
    if (EntityController* owner = controller()) owner->UpdateStateOnChange<modules::Expedition>();
    EntityBehaviour::OnAttach(attached);
}

void ActivateExternalObjects::SetAll(bool active) {
    for (const auto& object : objects) {
        if (engine::core::SceneObject* o = object.Get()) o->SetActive(active);
    }
}

bool TransparentCloudsArea::IsInside(engine::math::Vector3 worldPos) const {
    if (border.size() < 3) return false;
    const engine::math::Vector3 p = localArea ? Owner().ToLocalPoint(worldPos) : worldPos;
    return PolygonUtils::Contains(border, WorldUtils::WorldToFlatPos(p));
}

void TransparentCloudsArea::Migrate() {
    // A second conversion would apply the object's transform twice.
    if (localArea) return;
    for (engine::math::Vector2& point : border) {
        // For an unrotated, unscaled object at (10, 0, 5), the border point (12, 9) becomes the
        // local point (2, 0, 4) and is stored as (2, 4).
        point = WorldUtils::WorldToFlatPos(Owner().ToLocalPoint({point.x, 0, point.y}));
    }
    localArea = true;
}

void TransparentCloudsArea::OnCreated() {
    engine::core::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    // The scene component is looked for on the topmost object only; without it there the area is
    // not registered.
    if (GameScene* scene = root->Get<GameScene>()) EntityClouds::Of(*scene).RegisterTransparentArea(*this);
}

}  // namespace tamrows::client
