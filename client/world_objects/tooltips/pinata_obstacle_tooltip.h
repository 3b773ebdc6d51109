#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class PinataEntityBehaviour;

// The stages of an event pinata over it: one box per stage, on for each stage still to break, and
// the energy the current stage still needs; its button (and a further tap on the pinata) hits the
// pinata with the energy in stock. Main thread.
class PinataObstacleTooltip : public EntityTooltip<PinataEntityBehaviour> {
public:
    // Authored parts.
    SimpleList<CheckBoxProgressBarElement> elements;
    engine::core::ObjectRef<LText> clearPrice;
    // Set by SetData: the energy the current stage still needs, the pinata, whether one stage is
    // left.
    std::int32_t clearEnergy = 0;
    engine::core::ObjectRef<PinataEntityBehaviour> entityBehaviour;
    bool oneDigLeft = false;

    PinataObstacleTooltip() = default;
    PinataObstacleTooltip(const PinataObstacleTooltip& other);

    // Opens (or updates) the tooltip over the pinata, moving the camera to show it.
    static GUIPromise<PinataObstacleTooltip> Show(PinataEntityBehaviour& pinata);
    // Keeps the pinata and becomes its open tooltip; the boxes, oneDigLeft and clearEnergy from the
    // pinata's kind in the event (index clamped) and its record.
    void SetData(PinataEntityBehaviour& pinata) override;
    // Closes, then the pinata forgets it.
    void Close() override;
    // The hit: without Normal energy the player is offered energy and nothing is sent; a stage
    // needing nothing sends nothing; else the event interaction "ActionHitObstacle" with the
    // pinata's key and min(energy, clearEnergy), under the pinata's entity lock, then the rewards,
    // the state update and the hit clip, and the tooltip closes after the last stage or shows the
    // new stage. A failed request releases the lock, leaves the tooltip as it was and fails the task.
    korv::Task<void> ClearClick();

    BOOST_DESCRIBE_CLASS(PinataObstacleTooltip, (), (elements, clearPrice), (), ())
};

}  // namespace tamrows::client
