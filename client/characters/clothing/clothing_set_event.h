#pragma once

#include <cstdint>
#include <memory>

#include "client/gui/core/auto_screens.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// Whether a set counts as ended: its end has passed, or it lies before its start.
bool ClothingSetEnded(const configs::ClothingShopSet& set);
// The time left until the set's end; zero once it counts as ended (never negative).
korv::Duration ClothingSetTimeLeft(const configs::ClothingShopSet& set);
// The set's timer text: the time left counting down to its end, or a fixed zero once it counts
// as ended.
korv::localization::LStringPtr ClothingSetTimerText(const configs::ClothingShopSet& set);

// The clothing set the player collects, as a HUD side icon and as an automatic pop-up: both open
// the clothing-set screen and complete when it closes. `set` lives in the loaded clothing shop,
// which outlives the clothes system that makes the event. Main thread.
class ClothingSetEvent final : public ITemporaryEvent, public IShowLaterScreen {
public:
    explicit ClothingSetEvent(const configs::ClothingShopSet& shopSet) : set(&shopSet) {}

    // The clothing shop's setIcon, when it has loaded (none before).
    std::shared_ptr<engine::render::Sprite> icon() const override;
    // Opens the clothing-set screen.
    void Click() override;
    korv::Timestamp startTime() const override { return set->starts; }
    // The set's end; its start for a set whose end lies before its start.
    korv::Timestamp endTime() const override;
    // While the collection of the set is Collectable.
    bool exclamationMark() const override;
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }

    // Opens the clothing-set screen; completes when it closes.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 10; }

    const configs::ClothingShopSet* set;
};

// The last-chance reminder of an ended set: opens the pattern shop (in last-chance mode) and
// completes when it closes. Main thread.
class ShowLastChanceForClothesCraft final : public IShowLaterScreen {
public:
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 10; }
};

}  // namespace tamrows::client
