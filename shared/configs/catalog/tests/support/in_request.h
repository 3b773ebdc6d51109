#pragma once

#include <cstdint>
#include <utility>

#include "shared/framework/core/task.h"
#include "shared/runtime/request_scope.h"

namespace tamrows::configs::testing {

namespace detail {
template <class F>
korv::Task<void> RunScoped(std::int32_t seed, F body) {
    auto scope = korv::RequestScope::Begin(nullptr, seed);
    body();
    co_return;
}
}  // namespace detail

// Runs the body inside a request scope seeded with the seed, so RNG::AsyncRandom() is that
// request's generator.
template <class F>
void InRequest(std::int32_t seed, F body) {
    detail::RunScoped(seed, std::move(body)).GetResult();
}

}  // namespace tamrows::configs::testing
