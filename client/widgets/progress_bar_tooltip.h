#pragma once

#include <boost/describe/class.hpp>

#include "client/widgets/progress_bar.h"
#include "client/widgets/speedup_provider.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"

namespace tamrows::client {

// The overhead bar of a timed entity without buttons: the time left, updated once a second until
// the end. Main thread.
class ProgressBarTooltip : public engine::core::Component {
public:
    ProgressBar progressBar;

    ProgressBarTooltip() = default;
    ProgressBarTooltip(const ProgressBarTooltip& other) : engine::core::Component(other), progressBar(other.progressBar) {}

    // Follows the provider's timer.
    void SetData(ISpeedupProvider& value);
    // The provider, or null (none set, or its entity is gone).
    ISpeedupProvider* provider() const;

private:
    engine::loop::RoutineTask Follow();

    SpeedupProviderRef provider_;
    engine::loop::RoutineHandle routine_;

public:
    BOOST_DESCRIBE_CLASS(ProgressBarTooltip, (), (progressBar), (), ())
};

}  // namespace tamrows::client
