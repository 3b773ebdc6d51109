#pragma once

// The world of the comeback and Tamrower bonus tests: the progression modules' world (the whole
// shared logic, configs each test loads, the status debug lines) with a scripted promo-code
// service among the host's services and a runner of asynchronous requests.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/contracts/promo_codes.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/request_scope.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"

namespace tamrows::modules::testing {

// Accepts the codes in `valid` as codes of `type`, refuses every other one, and fails every call
// while `failure` is set; counts the calls.
class ScriptedPromoCodes final : public quarnel::promocodes::PromoCodeServiceStub {
public:
    std::set<std::string> valid;
    std::int32_t type = 1;
    std::optional<std::string> failure;
    std::vector<std::string> used;

    korv::Task<std::shared_ptr<quarnel::promocodes::UsePromoCodeResult>> UsePromoCode(std::optional<std::string> code,
                                                                                     quarnel::CancellationToken) override {
        used.push_back(code.value_or(""));
        if (failure) throw std::runtime_error(*failure);
        auto result = std::make_shared<quarnel::promocodes::UsePromoCodeResult>();
        result->UsageSucceeded = code && valid.count(*code) != 0;
        result->PromoCodeType = result->UsageSucceeded ? type : 0;
        co_return result;
    }
};

class LoyaltyWorld : public ProgressionWorld {
public:
    // Loads the items, makes the profile and puts the promo-code service among the host's services.
    void Begin(const std::vector<std::shared_ptr<korv::GameItemBase>>& items, korv::Timestamp now) {
        Start(items, now);
        services->Add<quarnel::promocodes::IPromoCodeService>(promoCodes);
        korv::SharedLogicBase::Instance()->globalServiceLocator = services;
    }
    ~LoyaltyWorld() {
        if (korv::SharedLogicBase::Instance()) korv::SharedLogicBase::Instance()->globalServiceLocator = nullptr;
    }

    // Runs the rule of an asynchronous request on its module inside a request scope, as the
    // framework does; answers the response.
    template <class TResponse, class TModule, class TRequest>
    TResponse AnswerAsync(TRequest& request) {
        TResponse response;
        RunScoped([&]() -> korv::Task<void> {
            response.ResponsePreProcess();
            co_await request.Process(TModule::Instance(), response);
            response.ResponsePostProcess();
        }).GetResult();
        return response;
    }

    std::shared_ptr<ScriptedPromoCodes> promoCodes = std::make_shared<ScriptedPromoCodes>();
    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();

private:
    template <class F>
    static korv::Task<void> RunScoped(F body) {
        auto scope = korv::RequestScope::Begin(nullptr, 7);
        co_await body();
    }
};

}  // namespace tamrows::modules::testing
