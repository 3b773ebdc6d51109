#pragma once

#include <memory>

#include "client/features/expeditions/minigames/tap_handler.h"

namespace tamrows::client {

// Refuses every tap start and every tap, and is never finished: while it is set no level object
// can be tapped. One shared instance.
class TapFilterNothing final : public ITapFilter {
public:
    static const std::shared_ptr<TapFilterNothing>& Instance();

    bool FilterTapStart(const ITapHandler& handler, const engine::math::Ray& ray) override;
    bool FilterTap(const ITapHandler& handler, const engine::math::Ray& ray) override;
    bool finished() const override { return false; }
};

// Lets a tap start only on one handler (the same object); a tap completing on it finishes the
// filter and goes through. The handler is compared, never called, so it may be gone.
class TapFilterSingleObject final : public ITapFilter {
public:
    explicit TapFilterSingleObject(const ITapHandler* target) : target_(target) {}

    bool FilterTapStart(const ITapHandler& handler, const engine::math::Ray& ray) override;
    bool FilterTap(const ITapHandler& handler, const engine::math::Ray& ray) override;
    bool finished() const override { return finished_; }

private:
    const ITapHandler* target_;
    bool finished_ = false;
};

}  // namespace tamrows::client
