#pragma once

#include <memory>

#include "shared/runtime/shared_logic_base.h"

namespace tamrows::configs::detail {

// The last config of class T, in load order, for which `pred` holds among the configs the current
// shared-logic object has loaded; null without a shared-logic object or without such a config.
// Reading through the loaded set (not a process-wide pointer) means a reload never hands out an
// object of the configuration it replaced.
template <class T, class Pred>
std::shared_ptr<T> LastLoaded(Pred&& pred) {
    korv::SharedLogicBase* logic = korv::SharedLogicBase::Instance();
    if (!logic) return nullptr;
    const auto& all = logic->configs.template All<T>();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (*it && pred(**it)) return *it;
    }
    return nullptr;
}

// The last loaded config of class T (see above).
template <class T>
std::shared_ptr<T> LastLoaded() {
    return LastLoaded<T>([](const T&) { return true; });
}

}  // namespace tamrows::configs::detail
