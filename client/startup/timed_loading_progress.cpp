/*
 * Turns named markers and elapsed time into a bar value from 0 to 1. SetMarker picks the current
 * step's start and end and notes when it began; progress then places the bar between them, by the
 * child source if there is one and by the clock if not. Times are in seconds of the sequence and
 * are scaled to its length at the very end.
 */
#include "client/startup/timed_loading_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "client/kernel/engine_seams.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// scale_ reads sequence_, so sequence_ must stay declared before it in the class. The length must
// not be zero: 10 gives a scale of 0.1.
TimedLoadingProgress::TimedLoadingProgress(LoadingProgressSequence sequence)
    : sequence_(std::move(sequence)),
      scale_(1.0f / sequence_.length),
      timeStart_(Engine::Clock().sinceStartup()) {}

std::shared_ptr<TimedLoadingProgress> TimedLoadingProgress::Create(LoadingProgressSequence sequence,
                                                                   TimedLoadingProgress* parent) {
    auto model = std::make_shared<TimedLoadingProgress>(std::move(sequence));
    // The name is read from the model because the parameter has been moved from.
    if (parent) parent->SetMarker(model->sequence_.name, model);
    return model;
}

std::int32_t TimedLoadingProgress::ElapsedMilliseconds() const {
    const double elapsed = (static_cast<double>(Engine::Clock().sinceStartup()) - timeStart_) * 1000.0;
    // Clamped before the cast, since converting a double outside the integer's range is undefined.
    // A clock that runs backwards gives 0.
    return static_cast<std::int32_t>(std::clamp(elapsed, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

void TimedLoadingProgress::SetMarker(std::string_view name, std::shared_ptr<ILoadingProgressSource> subProgress) {
    segmentStart_ = ElapsedMilliseconds();
    korv::Logger::Current().Log("Loading: " + sequence_.name + ": " + std::string(name) + ": " +
                                std::to_string(segmentStart_) + " ms");
    // A miss sets both times to 0, which puts the bar at 0, and the return below leaves child_ as
    // it was.
    if (!sequence_.TryFindMarker(name, ts_, tf_)) {
        korv::Logger::Current().LogWarning("Loading marker " + std::string(name) +
                                           " does not exist for loading sequence " + sequence_.name);
        return;
    }
    // A null source clears the previous step's child, so the bar goes back to following the clock.
    child_ = std::move(subProgress);
}

float TimedLoadingProgress::progress() const {
    if (child_) {
        const float p = std::clamp(child_->progress(), 0.0f, 1.0f);
        // A child that reports not a number, such as 0 of 0 bytes, counts as done and takes the
        // step's end.
        const float value = std::isnan(p) ? tf_ : ts_ + p * (tf_ - ts_);
        return value * scale_;
    }
    const float t = ts_ + static_cast<float>(ElapsedMilliseconds() - segmentStart_) / 1000.0f;
    return std::min(tf_, t) * scale_;
}

void TimedLoadingProgress::Dispose() {
    SetMarker("Finish");
    finished_ = true;
}

}  // namespace tamrows::client
