#pragma once

#include <cstdint>

#include "shared/configs/catalog/progression/return_bonuses.h"

namespace tamrows::modules::detail {

// Whether the step's action holds every flag of `flags`.
inline bool HasAll(configs::BaseReturnBonusData::StepAction action, configs::BaseReturnBonusData::StepAction flags) {
    const auto wanted = static_cast<std::int32_t>(flags);
    return (static_cast<std::int32_t>(action) & wanted) == wanted;
}

}  // namespace tamrows::modules::detail
