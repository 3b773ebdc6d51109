#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

class EnergyMarathonActiveOffer;

// The energy marathon's HUD icon: the tokens collected towards the current step and the time
// left; when the step is complete it claims the step's reward (Offers.InteractWithOffer under a
// screen lock), announces it and moves on to the next step. It destroys its own object once the
// offer's record leaves Active. At most one refresh sequence runs at a time. Main thread.
class EnergyMarathonHudIcon : public CustomizableMainScreenIcon, public IDataView<std::shared_ptr<EnergyMarathonActiveOffer>> {
public:
    engine::core::ObjectRef<LText> count;
    engine::core::ObjectRef<LText> timer;
    // The filled image of the step's progress.
    engine::core::ObjectRef<engine::ui::SpriteImage> progress;
    UIAnimationReference taskStart, taskEnd;
    // The fill's margin at both ends (below 0.5).
    float trashHold = 0;
    std::shared_ptr<EnergyMarathonActiveOffer> data;
    // A refresh sequence is running.
    bool refreshing = false;
    // The first refresh has ended.
    bool innited = false;

    Priority priority() const override { return Priority::High; }
    // Stores the offer; before the first refresh has ended, refreshes with the record's progress
    // and queues the task banner.
    void SetData(std::shared_ptr<EnergyMarathonActiveOffer> value) override;
    // The step sequence for `amount` tokens (capped at the step's): the display, and when the
    // record's progress completes the step, the claim, its banner and the next step. A failed
    // claim ends the sequence with its error; the lock is released and a later refresh runs again.
    korv::Task<void> Refresh(std::int32_t amount);
    // Refresh(0) only while the record's progress is exactly 0 (the module's changes call it).
    void Refresh() override;
    // The time left, the count (amount of the step's tokens) and the fill
    // trashHold + amount / tokens × (1 − 2 × trashHold).
    void UpdateData(std::int32_t amount);
    // Closes the banner on display when it points at this icon; otherwise queues (or, forced,
    // shows at once) the task banner with the current step's first reward.
    void ShowTaskNotif(bool force);
    void OnPointerClick(engine::ui::PointerData& data) override;
    // A token icon has landed: Refresh with the shown inventory amount of its stack.
    void TokenCollected(const configs::ItemStack& stack);
    // Stacks of the marathon's own tokens (the offer config's id).
    bool IsFlyTargetFor(const configs::ItemStack& stack) const override;

    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(EnergyMarathonHudIcon, (CustomizableMainScreenIcon), (count, timer, progress, taskStart, taskEnd, trashHold), (),
                         ())

private:
    korv::Task<void> StepSequence(std::int32_t amount);
    korv::Subscription offersChanged_;
};

}  // namespace tamrows::client
