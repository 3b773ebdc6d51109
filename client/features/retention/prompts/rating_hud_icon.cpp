/*
 * Paints the running rating onto its HUD icon by reading the Ratings module afresh on each
 * refresh. Enabling the icon loads the picture, subscribes to module changes and draws once;
 * disabling drops the subscription, so changes made meanwhile show at the next enabling.
 * UpdatePlace bypasses the module and writes a number straight into the label.
 */
#include "client/features/retention/prompts/rating_hud_icon.h"

#include <memory>
#include <string>

#include "client/features/retention/prompts/rating_screen.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltime_left.h"
#include "shared/modules/events/ratings.h"
#include "shared/localization/lstring_values.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

void RatingHudIcon::SetData(ISystem* system) {
    ratingsSystem = system;
    Refresh();
}

void RatingHudIcon::OnEnabled() {
    const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
    if (engine::ui::SpriteImage* image = icon.Get(); image != nullptr && ratings != nullptr && ratings->scoreIcon) {
        BundlerImageUtils::SetSpriteAsync(*image, SpriteReference(ratings->scoreIcon->assetGuid));
    }
    // The callback captures this, so OnDisabled must replace the subscription.
    if (korv::Profile::current() != nullptr) changed_ = modules::Ratings::Changed([this] { Refresh(); });
    Refresh();
}

void RatingHudIcon::OnDisabled() { changed_ = korv::Subscription(); }

void RatingHudIcon::Refresh() {
    if (korv::Profile::current() == nullptr) return;
    const modules::Ratings& ratings = modules::Ratings::InstanceReadonly();
    // Without a running rating there is no time left to show.
    if (LText* label = timer.Get()) {
        label->Owner().SetActive(ratings.rating != nullptr);
        if (ratings.rating) label->SetText(std::make_shared<LTimeLeft>(ratings.endTime));
    }
    const bool hasGroup = ratings.leaderboardId && !ratings.leaderboardId->empty();
    // With a group, lastPlace 0 shows the badge and hides the number, while lastPlace 7 hides the
    // badge and shows 7. Without a group, 0 hides both.
    if (engine::core::SceneObject* badge = notification.Get()) badge->SetActive(ratings.lastPlace == 0 && hasGroup);
    if (LText* label = rating.Get()) {
        label->Owner().SetActive(ratings.lastPlace > 0);
        if (ratings.lastPlace > 0) label->SetText(std::make_shared<korv::localization::Lint>(ratings.lastPlace));
    }
}

void RatingHudIcon::UpdatePlace(std::int32_t place) {
    // Changes the text only; whether the label is visible stays as the last Refresh left it.
    if (LText* label = rating.Get()) label->SetText(std::make_shared<korv::localization::Lint>(place));
}

bool RatingHudIcon::IsFlyTargetFor(const configs::ItemStack& stack) const {
    const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
    // The probe stack borrows the amount of the tested one, so the amount never decides the match.
    return ratings != nullptr && stack.type == configs::StackType::Special && stack == configs::ItemStack::Special(ratings, stack.amount);
}

void RatingHudIcon::OnPointerClick(engine::ui::PointerData& /*data*/) { (void)RatingScreen::Show(); }

}  // namespace tamrows::client
