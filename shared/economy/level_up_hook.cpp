/*
 * Keeps one process-wide callback in a function-local static, which is created empty on first use;
 * a later Set replaces the earlier callback.
 */
#include "shared/economy/level_up_hook.h"

#include <utility>

namespace tamrows {
namespace {

std::function<void()>& Installed() {
    static std::function<void()> operation;
    return operation;
}

}  // namespace

void LevelUpHook::Set(std::function<void()> operation) { Installed() = std::move(operation); }

void LevelUpHook::Run() {
    if (const auto& operation = Installed()) operation();
}

}  // namespace tamrows
