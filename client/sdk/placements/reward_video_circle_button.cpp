/*
 * Runs a placement's show window down on a ring image. Show seeds duration from the placement and
 * current from the progress record, then OnFrame adds frame time to current, redraws the ring
 * through SetFill and hides the button at zero.
 */
#include "client/sdk/placements/reward_video_circle_button.h"

#include "client/kernel/engine_seams.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/timestamp.h"
#include "shared/modules/commerce/advertisement.h"

namespace tamrows::client {

void RewardVideoCircleButton::SetFill(float fill) {
    if (engine::ui::SpriteImage* image = roundTimerImage.Get()) {
        image->fillAmount = fill;
        image->MarkMeshDirty();
    }
}

void RewardVideoCircleButton::Show() {
    RewardVideoButton::Show();
    SetFill(1);
    const Placement placement = currentData();
    const auto record = progress();
    // Leaving here keeps duration and current as they were; on a fresh button both are 0, so
    // OnFrame returns early.
    if (!placement || !record) return;
    duration = static_cast<float>(placement->showDuration.Seconds());
    // duration - (window end - now): the seconds gone since the window opened.
    current = static_cast<float>((korv::Timestamp::Now() - record->nextShowTime).Seconds());
    if (LText* label = amount.Get()) label->SetText(GlobalKeys::XValue[static_cast<float>(FirstReward().amount)]);
    if (engine::ui::SpriteImage* icon = buttonIcon.Get()) {
        const configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance();
        icon->Owner().SetActive(ads != nullptr && ads->CanSkip());
    }
}

void RewardVideoCircleButton::OnFrame() {
    // Without a window there is nothing to count down: the ring stays full.
    if (!shown() || duration <= 0) return;
    current += Engine::Clock().frameDuration();
    // With a 30 second window and 12 seconds gone the ring stands at 1 - 12 / 30 = 0.6.
    const float fill = 1 - current / duration;
    SetFill(fill);
    if (fill <= 0) Hide();
}

}  // namespace tamrows::client
