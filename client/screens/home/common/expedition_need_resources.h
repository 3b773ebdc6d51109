#pragma once

#include <cstdint>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class EntityController;

// The node behaviour of a need-resources node as the need-resources views read it: the step it
// stands at and the delivery of one resource of that step. The expeditions' runtime implements it;
// the views never build node requests themselves. The progress record's `c` holds the delivered
// resources of the current step, bit i for resource i. Main thread.
class ExpeditionNeedResources : public ExpeditionBehaviour {
public:
    // The index of the step the node stands at.
    virtual std::int32_t currentStep() const = 0;
    // Delivers resource `index` of the current step (the node completion with 1 << index); ends
    // when the answer has come. A refused request (another one running) ends at once.
    virtual korv::Task<void> Allocate(EntityController* entity, std::int32_t index) = 0;
    bool isNeedResources() const override { return true; }
    // The delivered bits of the current step (0 without progress).
    std::int32_t allocatedMask() const { return progress() ? progress()->c : 0; }
};

}  // namespace tamrows::client
