/*
 * Redraws the bar once a second from the provider's end time. SetData replaces the routine of an
 * earlier provider, and Follow ends by itself once the time has passed or the provider's entity is
 * gone.
 */
#include "client/widgets/progress_bar_tooltip.h"

#include "client/gui/core/gui_context.h"

namespace tamrows::client {

ISpeedupProvider* ProgressBarTooltip::provider() const { return provider_.Get(); }

void ProgressBarTooltip::SetData(ISpeedupProvider& value) {
    provider_ = SpeedupProviderRef(&value);
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    // Without this stop, a second SetData would leave two routines drawing on the same bar.
    context->routines().Stop(routine_);
    routine_ = context->routines().Start(*this, Follow());
}

engine::loop::RoutineTask ProgressBarTooltip::Follow() {
    while (true) {
        const ISpeedupProvider* followed = provider_.Get();
        if (followed == nullptr || !SpeedupProviderRef::ShowTimeLeft(*followed, progressBar)) co_return;
        co_yield engine::loop::Seconds(1);
    }
}

}  // namespace tamrows::client
