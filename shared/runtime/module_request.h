#pragma once

#include <memory>
#include <string>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/request_base.h"
#include "shared/runtime/request_scope.h"
#include "shared/runtime/response.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization.h"

namespace korv {

namespace detail {

// Unless the client runs the request locally, the current profile must be a server profile.
inline void AssertRequestRole(const RequestClient& client) {
    if (!client.executedOffline) Profile::AssertServer();
}

// Serializes the response into the current scope.
template <class TResult>
void StoreResponse(const TResult& response) {
    auto scope = RequestScope::Current();
    if (!scope) throw NullReferenceException("A request ran without a request scope");
    scope->response = Serialization::Serialize(response);
}

}  // namespace detail

template <class TResp>
void RequestBase<TResp>::DeserializeResponse(const Bytes& bytes, TResp& target) {
    Serialization::Deserialize(std::span<const std::uint8_t>(bytes), target);
}

// Module<TModule>::Request<TResult>: a synchronous rule with a response. A SilentFailureException
// raised by Process marks the response failed (logged), keeps the changes made before it and
// does not fail the request.
template <class TModule, class TResult>
class ModuleRequest : public RequestBase<TResult> {
public:
    virtual void Process(TModule& module, TResult& response) = 0;

    Task<void> Perform() override {
        detail::AssertRequestRole(*this->clientInfo);
        TModule& module = TModule::Instance();
        TResult response;
        response.ResponsePreProcess();
        try {
            Process(module, response);
        } catch (const SilentFailureException& failure) {
            response.fail = true;
            Logger::Current().LogException(failure);
        }
        response.ResponsePostProcess();
        detail::StoreResponse(response);
        return Task<void>::Completed();
    }
    std::optional<std::string> module() const override { return Module<TModule>::StaticName(); }

    BOOST_DESCRIBE_CLASS(ModuleRequest, (RequestBase<TResult>), (), (), ())
};

// Module<TModule>::Request<>: a synchronous rule without a response.
template <class TModule>
class ModuleRequest<TModule, void> : public RequestBase<void> {
public:
    virtual void Process(TModule& module) = 0;

    Task<void> Perform() override {
        detail::AssertRequestRole(*clientInfo);
        Process(TModule::Instance());
        return Task<void>::Completed();
    }
    std::optional<std::string> module() const override { return Module<TModule>::StaticName(); }

    BOOST_DESCRIBE_CLASS(ModuleRequest, (RequestBase<void>), (), (), ())
};

// Module<TModule>::AsyncRequest<TResult>: a rule that may wait on outside services. Any failure,
// a silent one included, fails the returned task. The request must outlive the task.
template <class TModule, class TResult>
class ModuleAsyncRequest : public RequestBase<TResult> {
public:
    virtual Task<void> Process(TModule& module, TResult& response) = 0;

    Task<void> Perform() override { return PerformAsync(); }
    std::optional<std::string> module() const override { return Module<TModule>::StaticName(); }

    BOOST_DESCRIBE_CLASS(ModuleAsyncRequest, (RequestBase<TResult>), (), (), ())

private:
    Task<void> PerformAsync() {
        detail::AssertRequestRole(*this->clientInfo);
        TModule& module = TModule::Instance();
        TResult response;
        response.ResponsePreProcess();
        co_await Process(module, response);
        response.ResponsePostProcess();
        detail::StoreResponse(response);
    }
};

}  // namespace korv
