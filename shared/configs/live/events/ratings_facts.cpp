/*
 * Reaches a player's rating state and leaderboard payload through indirection: the module is found
 * by name and cast to the interface, and the payload comes from a function held in one
 * process-wide slot.
 */
#include "shared/configs/live/events/ratings_facts.h"

#include <utility>

#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {
namespace {

// Built on first use, so Set works even when called from another file's static initialisation.
LeaderboardUserInfoSource::Source& InstalledSource() {
    static LeaderboardUserInfoSource::Source source;
    return source;
}

}  // namespace

bool IRatingsFacts::RatingActive() const { return GetRating() != nullptr && !GetEndTime().Passed(); }

IRatingsFacts* IRatingsFacts::Of(korv::Profile& profile, bool readOnly) {
    if (!korv::ModuleBase::ModuleExists("Ratings")) return nullptr;
    return dynamic_cast<IRatingsFacts*>(&profile.GetModule("Ratings", readOnly));
}

IRatingsFacts* IRatingsFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    return profile ? Of(*profile, readOnly) : nullptr;
}

void LeaderboardUserInfoSource::Set(Source source) { InstalledSource() = std::move(source); }

std::vector<std::uint8_t> LeaderboardUserInfoSource::CurrentPlayer() {
    const Source& source = InstalledSource();
    return source ? source() : std::vector<std::uint8_t>();
}

}  // namespace tamrows::configs
