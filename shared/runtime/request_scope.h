#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "shared/framework/core/random.h"
#include "shared/framework/core/shared_message.h"

namespace korv {

// The context of the request being executed: its message, its seeded generator and its response.
// The current scope follows the asynchronous flow that created it (through Task's flow context),
// so requests handled at once each see their own.
class RequestScope {
public:
    virtual ~RequestScope() = default;

    // Creates a scope and makes it the current scope of the running flow.
    static std::shared_ptr<RequestScope> Begin(std::shared_ptr<SharedMessage> command, std::int32_t seed);
    // The current flow's scope, or null.
    static std::shared_ptr<RequestScope> Current();

    // The current scope's generator, created from its seed on first use; without a scope, the
    // calling thread's own generator with an unpredictable seed.
    static Random& AsyncRandom();

    // Marks the scope disposed; it stays current for the rest of its flow.
    void Dispose() noexcept { disposed = true; }

    bool disposed = false;
    std::int32_t seed = 0;
    // The serialized response of the request.
    std::optional<Bytes> response;
    std::shared_ptr<SharedMessage> command;

    // This scope's generator, created on first use.
    Random& random();
    bool HasRandom() const noexcept { return random_.has_value(); }

protected:
    RequestScope(std::shared_ptr<SharedMessage> commandMessage, std::int32_t seedValue)
        : seed(seedValue), command(std::move(commandMessage)) {}
    // Makes the scope current in the running flow.
    static void Install(const std::shared_ptr<RequestScope>& scope);

private:
    std::optional<Random> random_;
};

}  // namespace korv
