/*
 * Restart does one update at once and, if the range has not ended, starts a routine that repeats
 * the update each second. SetRange and enabling both lead there, while Stop cancels the routine
 * and drops its handle.
 */
#include "client/widgets/display_timer.h"

#include <memory>

#include "client/gui/core/gui_context.h"

namespace tamrows::client {

// Waits a second, steps the timer, and repeats until the step reports the range ended.
class DisplayTimer::Tick final : public engine::loop::Routine {
public:
    explicit Tick(DisplayTimer& timer) : timer_(&timer) {}
    bool Step() override {
        // The first step just waits, because Restart has already updated the bar.
        if (!waited_) {
            waited_ = true;
            return true;
        }
        // A routine goes on while Step returns true, the reverse of UpdateStep, where true means
        // ended.
        return !timer_->UpdateStep();
    }
    engine::loop::Yield Current() const override { return kSecond; }

private:
    // The one wait every timer's tick yields.
    static inline const engine::loop::Yield kSecond = engine::loop::Seconds(1);
    DisplayTimer* timer_;
    bool waited_ = false;
};

bool DisplayTimer::UpdateStep() {
    const korv::Timestamp now = korv::Timestamp::Now();
    const auto duration = static_cast<float>(range_.duration().value);
    // A range with a null end never finishes, so it keeps ticking without raising onTimer.
    if (range_.end > korv::Timestamp::Null && now >= range_.end) {
        progressBar.SetProgress(duration, duration);
        onTimer.Invoke();
        return true;
    }
    progressBar.SetProgress(static_cast<float>(range_.timePassed().value), duration);
    return false;
}

void DisplayTimer::Restart() {
    Stop();
    // For a range already over, onTimer is raised inside this call and no routine starts.
    if (!UpdateStep()) tick_ = GuiContext::Current().routines().Start(*this, std::make_shared<Tick>(*this));
}

void DisplayTimer::SetRange(TimeRange value) {
    range_ = value;
    if (ActiveAndEnabled()) Restart();
}

void DisplayTimer::Stop() {
    if (tick_) {
        if (auto* context = GuiContext::Existing()) context->routines().Stop(tick_);
    }
    tick_ = {};
}

void DisplayTimer::OnEnabled() { Restart(); }

void DisplayTimer::OnDisabled() { Stop(); }

}  // namespace tamrows::client
