#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/expedition_node_progress.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client::production_sites_detail {

// The record's extra object as T (a copy of it), or none when the extra is missing or of another
// type. Main thread.
template <class T>
std::shared_ptr<T> ExtraOf(configs::ExpeditionNodeProgress& record) {
    try {
        if (T* held = record.x.TryGetPtr<T>()) return std::make_shared<T>(*held);
    } catch (const korv::NotSupportedException&) {
        // An extra of another kind reads as none.
    }
    return nullptr;
}

// The position of `building` in `buildings`, or -1.
std::int32_t IndexOf(const std::vector<configs::SceneIdRef>& buildings, const configs::SceneIdRef& building);

// The timer of `building` in `state` by its position in `buildings`: Null without a state, for a
// building not listed, or when the state's array is too short.
korv::Timestamp TimerOf(const configs::MultiProductionState* state, const std::vector<configs::SceneIdRef>& buildings,
                        const configs::SceneIdRef& building);

}  // namespace tamrows::client::production_sites_detail
