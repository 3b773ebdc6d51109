#include "shared/profile/awaitable.h"

namespace tamrows {

namespace detail {

Continuation ResumeOnce(std::coroutine_handle<> handle) {
    return Continuation([handle, resumed = std::make_shared<bool>(false)] {
        if (std::exchange(*resumed, true)) return;
        handle.resume();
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
