#pragma once

#include <cstdint>
#include <functional>

#include <boost/describe.hpp>

#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// What a progress bar's caption shows.
enum class ProgressBarFormat : std::int32_t { Relative = 0, Percentage = 1, Timer = 2, NoText = 3 };

// The fill bar every screen and widget embeds by value: maps a current/total pair to a fill with a
// visible floor (a started bar shows at least a tenth), optionally animates towards it on a given
// component, and writes a caption in one of four formats. Every reference may be absent. Copies
// share the referenced components. Main thread.
struct ProgressBar {
    enum class Direction : std::int32_t { LeftToRight = 0, BottomToTop = 1 };

    // Rect whose anchor maximum is the fill; image whose fill amount is the fill; the caption.
    engine::core::ObjectRef<engine::ui::UiRect> bar;
    engine::core::ObjectRef<engine::ui::SpriteImage> barImage;
    engine::core::ObjectRef<LText> text;
    ProgressBarFormat format = ProgressBarFormat::Relative;
    // When true the fill is the progress itself, without the visible floor.
    bool preciseValue = false;
    Direction direction = Direction::LeftToRight;

    // False until the first set that is not animated: the first SetProgress is always immediate.
    bool initialized() const { return initialized_; }
    // The running fill animation (empty when none).
    engine::loop::RoutineHandle animation() const { return animation_; }

    // The fill for `progress`: 0 below 0.01; else the progress itself with preciseValue, else
    // 0.1 + 0.9 × progress.
    float GetAnchorValue(float progress) const;
    // Writes the fill: `bar` is active iff fill > 0.01 and its anchor maximum becomes (fill, 1)
    // left to right or (1, fill) bottom to top; `barImage`'s fill amount becomes fill.
    void SetValue(float fill);
    // The bar's anchor maximum along the direction (0 without a bar).
    float anchorValue() const;

    // Shows current/total (clamped to [0, 1]; NaN or infinite inputs give 0). With `animating`
    // active and enabled and the bar initialized, starts the fill animation on it at `speed` fill
    // per second (waiting while the screen above `animating` is not fully open) and returns its
    // handle; `completion` runs when it arrives. Otherwise sets the fill at once (completion not
    // called) and returns an empty handle. Writes the caption by `format`, inside `prefix` when
    // given.
    engine::loop::RoutineHandle SetProgress(float current, float total, engine::core::Component* animating = nullptr,
                                            const korv::localization::Lkey<korv::localization::LStringPtr>* prefix = nullptr,
                                            float speed = 3, std::function<void()> completion = {});
    // Timer format: shows total − remain of total, never animated.
    void SetProgress(korv::Duration remain, korv::Duration total);
    // Sets the caption (if any) to `caption` and the fill to 1.
    void SetProgressMax(korv::localization::LStringPtr caption);
    // Stops the running fill animation, if any.
    void StopAnimation();

private:
    korv::localization::LStringPtr Caption(float current, float total, float target) const;

    engine::loop::RoutineHandle animation_;
    bool initialized_ = false;
};
BOOST_DESCRIBE_ENUM(ProgressBarFormat, Relative, Percentage, Timer, NoText)
BOOST_DESCRIBE_STRUCT(ProgressBar, (), (bar, barImage, text, format, preciseValue, direction))

}  // namespace tamrows::client
