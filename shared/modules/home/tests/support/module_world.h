#pragma once

// What every world of the module tests starts with: the whole shared logic registered, then the
// stand-in modules of the world, each registered once per test program.

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/runtime/module.h"

namespace tamrows::modules::testing {

// Registers the shared logic (once) and the modules TStandIns (once per list); answers true so a
// world can run it from a member initialiser before its configs load.
template <class... TStandIns>
bool RegisterWithStandIns() {
    configs::testing::RegisterSharedLogicOnce();
    static const bool registered = [] {
        (korv::ModuleBase::Register<TStandIns>(), ...);
        return true;
    }();
    return registered;
}

// Runs the rule of a request with a response on the module inside a request scope, as the
// framework does (the response collects the awards); answers the response.
template <class TResponse, class TRequest, class TModule>
TResponse AnswerInRequest(TRequest& request, TModule& module) {
    TResponse response;
    configs::testing::InRequest(7, [&] {
        response.ResponsePreProcess();
        request.Process(module, response);
        response.ResponsePostProcess();
    });
    return response;
}

}  // namespace tamrows::modules::testing
