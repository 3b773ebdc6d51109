#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/screens/home/common/expedition_need_resources.h"
#include "shared/configs/live/expeditions/need_resources_node.h"

namespace tamrows::client::testing {

// A need-resources node behaviour as the runtime would give it: the step it stands at, the
// delivered bits in its progress, and a record of each delivery asked for (answered at once).
// Main thread.
class FakeNeedResources final : public ExpeditionNeedResources {
public:
    FakeNeedResources() { setProgress(std::make_shared<configs::ExpeditionNodeProgress>()); }
    std::shared_ptr<configs::ExpeditionNode> node() const override { return config; }
    std::int32_t currentStep() const override { return step; }
    korv::Task<void> Allocate(EntityController*, std::int32_t index) override {
        delivered.push_back(index);
        progress()->c |= 1 << index;
        return korv::Task<void>::Completed();
    }

    std::shared_ptr<configs::ENodeNeedResources> config = std::make_shared<configs::ENodeNeedResources>();
    std::int32_t step = 0;
    std::vector<std::int32_t> delivered;
};

}  // namespace tamrows::client::testing
