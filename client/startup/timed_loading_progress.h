#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "client/startup/loading_progress_sequence.h"
#include "client/startup/loading_progress_source.h"

namespace tamrows::client {

// The loading bar driven by a sequence's markers: inside the current step the bar runs on with
// the clock (the engine's real time since start) but never past the next marker's time, or a child
// source drives it through the step. Nestable: a model made with a parent drives the parent's
// step named after its sequence. Main thread.
class TimedLoadingProgress final : public ILoadingProgressSource {
public:
    // Starts the stopwatch on the sequence.
    explicit TimedLoadingProgress(LoadingProgressSequence sequence);
    // A new model; with a parent, the parent goes to the marker named after the sequence, driven
    // by the new model (which the parent then keeps).
    static std::shared_ptr<TimedLoadingProgress> Create(LoadingProgressSequence sequence,
                                                        TimedLoadingProgress* parent = nullptr);

    // Announces the step; an unknown name logs a warning and drops the bar to 0 (the child stays).
    void SetMarker(std::string_view name, std::shared_ptr<ILoadingProgressSource> subProgress = nullptr);
    float progress() const override;
    bool finished() const override { return finished_; }
    // The marker "Finish", then finished.
    void Dispose();

    const LoadingProgressSequence& sequence() const { return sequence_; }

private:
    std::int32_t ElapsedMilliseconds() const;

    LoadingProgressSequence sequence_;
    float ts_ = 0;
    float tf_ = 0;
    std::int32_t segmentStart_ = 0;
    float scale_;
    std::shared_ptr<ILoadingProgressSource> child_;
    float timeStart_;
    bool finished_ = false;
};

}  // namespace tamrows::client
