#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::configs::detail {

// The position of the object in the list; -1 when it is not listed.
inline std::int32_t IndexIn(const std::vector<SceneIdRef>& list, const SceneIdRef& obj) {
    const auto found = std::find(list.begin(), list.end(), obj);
    return found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

// The scene of the first listed object; null for an empty list.
inline std::shared_ptr<SceneData> FirstScene(const std::vector<SceneIdRef>& list) {
    return list.empty() ? nullptr : list.front().scene;
}

}  // namespace tamrows::configs::detail
