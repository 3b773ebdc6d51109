/*
 * Turns the answer of the node pair test into registration with the preset manager. OnEnabled
 * registers at once or subscribes; each later change asks again through ExpeditionChanged, which
 * unsubscribes once the answer is final. active_ mirrors the registration, so SetActive acts on a
 * difference alone.
 */
#include "client/world/scenery/weather_zone.h"

#include "client/visuals/geometry/polygon_utils.h"
#include "client/world/scenery/detail/node_pair_condition.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

bool WeatherZone::CheckInside(engine::math::Vector2 point) const {
    const engine::math::Vector3 own = Owner().Position();
    // For a zone at (50, 0, 50) the point (51, 49) is tested as (1, -1).
    return PolygonUtils::Contains(border, point - engine::math::Vector2{own.x, own.z});
}

bool WeatherZone::Check(bool& stateCanChange) const {
    return detail::TestNodePair(activateWith.get(), deactivateAfter.get(), stateCanChange);
}

void WeatherZone::SetActive(bool active) {
    ScenePresetManager* manager = ScenePresetManager::Instance();
    if (manager == nullptr || active == active_) return;
    if (active) {
        manager->RegisterWeatherZone(*this);
    } else {
        manager->RemoveWeatherZone(*this);
    }
    active_ = active;
}

void WeatherZone::OnEnabled() {
    if (ScenePresetManager::Instance() == nullptr) return;
    bool canChange = false;
    const bool holds = Check(canChange);
    if (canChange) {
        // Without the flag, the call made during subscribing would register a zone whose pair
        // already holds.
        subscribing_ = true;
        changed_ = modules::Expedition::Changed([this] { ExpeditionChanged(); }, "WeatherZone");
        subscribing_ = false;
        listening_ = true;
        return;
    }
    if (holds) SetActive(true);
}

void WeatherZone::ExpeditionChanged() {
    if (subscribing_) return;
    bool canChange = false;
    const bool holds = Check(canChange);
    if (!canChange) {
        changed_ = korv::Subscription();
        listening_ = false;
    }
    SetActive(holds);
}

void WeatherZone::OnDisabled() {
    changed_ = korv::Subscription();
    listening_ = false;
    // Not through SetActive, which returns early without a manager and would leave active_ set.
    if (active_ && ScenePresetManager::Instance() != nullptr) ScenePresetManager::Instance()->RemoveWeatherZone(*this);
    active_ = false;
}

}  // namespace tamrows::client
