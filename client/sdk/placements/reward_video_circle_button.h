#pragma once

#include <boost/describe.hpp>

#include "client/screens/home/stations/reward_video_button.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

// The reward-video button of a placement with a show window: a ring (a radially filled image)
// empties over the window, starting from the seconds already gone when the button shows, and the
// button hides itself when it is empty (Hide, which has the server restart the cooldown). Its
// amount reads "x [value]"; the ad icon's object is shown only while the player owns the ad-skip
// item. A placement without a show window (zero showDuration) shows a full ring that never counts
// down: its offer has no end to count to. Main thread.
class RewardVideoCircleButton : public RewardVideoButton {
public:
    // Authored: the ring.
    engine::core::ObjectRef<engine::ui::SpriteImage> roundTimerImage;
    // The window's length and the seconds gone in it (run time).
    float duration = 0;
    float current = 0;

    // The base Show, then a full ring, and with a record: the window's length, the seconds since
    // the next show time, the amount and the skip icon.
    void Show() override;
    // While content is shown and the window has a length: the ring follows the frame time, and an
    // empty ring hides the button.
    void OnFrame() override;

    BOOST_DESCRIBE_CLASS(RewardVideoCircleButton, (RewardVideoButton), (roundTimerImage), (), ())

private:
    void SetFill(float fill);
};

}  // namespace tamrows::client
