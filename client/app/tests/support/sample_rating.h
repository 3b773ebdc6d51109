#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/retention/prompts/rating_hud_icon.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

// The sample rating in runs of the client over local play. Local play starts no rating by itself
// (the live events' ratings system does): a run starts it as they would, and the local promo code
// "LOCALRANK" gives the player a hundred points, which place the player tenth on the local
// leaderboard of twelve.
namespace tamrows::client::testing {

// The second day of the sample rating's window.
constexpr std::int64_t kSampleRatingDay = 1767312000;

// One step a frame towards a player placed on the sample rating's leaderboard: the rating started,
// then the points claimed; true once the player has a leaderboard group.
inline bool PlaceOnSampleRating() {
    if (korv::Profile::current() == nullptr) return false;
    if (modules::Ratings::HasLeaderboard()) return true;
    static bool claimed = false;
    const modules::Ratings& ratings = modules::Ratings::InstanceReadonly();
    if (!ratings.rating) {
        claimed = false;
        const configs::RatingsGlobalConfig* config = configs::RatingsGlobalConfig::Instance();
        const configs::RatingsGlobalConfig::NextRating next = config != nullptr ? config->GetNextRating() : configs::RatingsGlobalConfig::NextRating{};
        if (!next.rating) return false;
        auto start = std::make_shared<modules::Ratings::StartRating>();
        start->rating = next.rating;
        start->startTime = next.start;
        start->endTime = next.end;
        korv::RequestClientExtensions::Run(*start);
        return false;
    }
    if (!claimed) {
        claimed = true;
        auto claim = std::make_shared<modules::Mailbox::ClaimPromoCode>();
        claim->code = "LOCALRANK";
        korv::RequestClientExtensions::Run(*claim);
    }
    return false;
}

// The main screen's rating icon (the sample HUD holds one); null without it.
inline RatingHudIcon* SampleRatingIcon() {
    auto* main = ScreenController::Current<MainScreen>();
    const std::vector<RatingHudIcon*> icons = main != nullptr ? main->Owner().FindAllInChildren<RatingHudIcon>() : std::vector<RatingHudIcon*>();
    return icons.size() == 1 ? icons.front() : nullptr;
}

// A tap on the rating icon, as a player's: it opens the rating screen.
inline void TapRatingIcon(RatingHudIcon& icon) {
    engine::ui::PointerData tap;
    icon.OnPointerClick(tap);
}

}  // namespace tamrows::client::testing
