#pragma once

#include <memory>

#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {

// A temporary event of one side list with a fixed span and nothing to show or do.
class ListEvent final : public ITemporaryEvent {
public:
    explicit ListEvent(configs::TemporaryEventListTarget target) : target_(target) {}
    std::shared_ptr<engine::render::Sprite> icon() const override { return nullptr; }
    void Click() override {}
    korv::Timestamp startTime() const override { return korv::Timestamp(0); }
    korv::Timestamp endTime() const override { return korv::Timestamp(100); }
    bool exclamationMark() const override { return false; }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return target_; }

private:
    configs::TemporaryEventListTarget target_;
};

}  // namespace tamrows::client::testing
