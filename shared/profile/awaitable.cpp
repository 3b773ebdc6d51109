#include "shared/profile/awaitable.h"

#include "shared/framework/core/task.h"

namespace tamrows {

namespace detail {

Continuation ResumeOnce(std::coroutine_handle<> handle) {
    // A task's frame destroyed while it waits here is not resumed (korv::Resumption).
    return Continuation([resume = korv::Resumption(handle), resumed = std::make_shared<bool>(false)] {
        if (std::exchange(*resumed, true)) return;
        resume();
    });
}

}  // namespace detail

NeverAwaitable& NeverAwaitable::Instance() {
    static NeverAwaitable instance;
    return instance;
}

AlwaysAwaitable& AlwaysAwaitable::Instance() {
    static AlwaysAwaitable instance;
    return instance;
}

}  // namespace tamrows
