#pragma once

#include <cstdint>
#include <utility>

#include "shared/framework/core/task.h"
#include "shared/framework/extended/request_scope.h"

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

// Runs a request's rule with its response inside a request scope seeded with the seed, as the
// framework does (the response's pre- and post-processing around the rule, so a reward response
// collects the awards); answers the response.
template <class TResponse, class TRequest, class TModule>
TResponse AnswerInRequest(std::int32_t seed, TRequest& request, TModule& module) {
    TResponse response;
    InRequest(seed, [&] {
        response.ResponsePreProcess();
        request.Process(module, response);
        response.ResponsePostProcess();
    });
    return response;
}

}  // namespace tamrows::configs::testing
