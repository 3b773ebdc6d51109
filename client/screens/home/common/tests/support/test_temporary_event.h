/*
 * Gives tests a temporary event that answers each query from a plain public field, so a test can
 * change a fact such as `end` after handing the event over and the next query sees it. The sprites
 * stay null until a test sets them. MakeEvent builds the common case, an event that has already
 * started.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {

// A temporary event whose facts the test sets; a click counts itself and runs `onClick`. Tests
// may derive from it for questions by type.
class TestTemporaryEvent : public ITemporaryEvent {
public:
    TestTemporaryEvent(std::string name, std::int32_t start, std::int32_t end,
                       configs::TemporaryEventListTarget target = configs::TemporaryEventListTarget::OfferCarouselMain)
        : name(std::move(name)), start(start), end(end), target(target) {}

    std::shared_ptr<engine::render::Sprite> icon() const override { return iconSprite; }
    void Click() override {
        // Counted before the callback runs, so `onClick` sees its own click: during the first one
        // `clicks` is 1.
        ++clicks;
        if (onClick) onClick();
    }
    korv::Timestamp startTime() const override { return korv::Timestamp(start); }
    korv::Timestamp endTime() const override { return korv::Timestamp(end); }
    bool exclamationMark() const override { return mark; }
    std::shared_ptr<engine::render::Sprite> background() const override { return backgroundSprite; }
    configs::TemporaryEventListTarget listTarget() const override { return target; }

    std::string name;
    std::int32_t start, end;
    configs::TemporaryEventListTarget target;
    bool mark = false;
    std::shared_ptr<engine::render::Sprite> iconSprite, backgroundSprite;
    int clicks = 0;
    std::function<void()> onClick;
};

// A new event (end 0 is open-ended).
inline std::shared_ptr<TestTemporaryEvent> MakeEvent(
    std::string name, std::int32_t end,
    configs::TemporaryEventListTarget target = configs::TemporaryEventListTarget::OfferCarouselMain) {
    // The start of 0 lies behind any positive clock, which leaves the end to decide the place.
    return std::make_shared<TestTemporaryEvent>(std::move(name), 0, end, target);
}

}  // namespace tamrows::client::testing
