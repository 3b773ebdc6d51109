#pragma once

#include <utility>

#include "shared/framework/core/flow_context.h"

namespace korv {

// Puts back the flow context the calling thread had when it was made, as a task does when it
// finishes or first suspends: work run inline in the caller's flow (a request's local run, a
// rule) keeps what it installs there to itself.
class FlowContextRestorer {
public:
    FlowContextRestorer() : saved_(FlowContext::Current()) {}
    ~FlowContextRestorer() { FlowContext::Current() = std::move(saved_); }
    FlowContextRestorer(const FlowContextRestorer&) = delete;
    FlowContextRestorer& operator=(const FlowContextRestorer&) = delete;

private:
    FlowContext saved_;
};

}  // namespace korv
