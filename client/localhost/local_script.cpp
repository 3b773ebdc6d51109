/*
 * Assembles the scripted session that LocalHost::Run plays and works out the time a stored profile
 * stands at. One vector is passed through the step families in turn, and its final order is the
 * order of play. The time helpers read the offset kept in the profile's Status module, so they
 * follow the profile they are given.
 */
#include "client/localhost/local_script.h"

#include "client/localhost/detail/bonus_steps.h"
#include "client/localhost/detail/daily_and_online_bonus_steps.h"
#include "client/localhost/detail/event_steps.h"
#include "client/localhost/detail/party_and_pass_steps.h"
#include "client/localhost/detail/script_steps.h"
#include "client/localhost/detail/social_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/runtime/game_time.h"
#include "shared/profile/status.h"

namespace tamrows::client {

korv::Timestamp detail::StoredNow(const korv::ProfileData& profile) {
    // With a real time of 12:00 and a stored offset of two hours this gives 14:00.
    return korv::GameTime::realtime() + StoredTimeDiff(&profile);
}

korv::Duration StoredTimeDiff(const korv::ProfileData* profile) {
    // Without a profile or a Status module the offset is zero, so StoredNow falls back to plain
    // real time.
    if (!profile || !(*profile)["Status"]) return korv::Duration::Zero;
    return detail::ReadModule<Status>(*profile, "Status").timeDiff;
}

// The step families, each in a source of its own (detail/*_steps.cpp), in the order they play.
std::vector<ScriptCommand> LocalScript(const std::string& deviceId) {
    std::vector<ScriptCommand> script;

    // Must stay first: LocalHost::Run prints the script's front step as the login's block.
    detail::AddLoginSteps(script, deviceId);
    detail::AddMailSteps(script);
    detail::AddProgressionStarts(script);
    detail::AddCartEventStart(script);
    detail::AddHomeSceneSteps(script);
    detail::AddProgressionRewards(script);
    detail::AddExpeditionSteps(script);
    detail::AddLateRelations(script);
    detail::AddWagonSteps(script);
    detail::AddProductionSteps(script);
    detail::AddCommerceSteps(script);
    detail::AddTamrowerSteps(script);
    detail::AddPartyAndPassSteps(script);

    detail::AddOrderCollections(script);
    detail::AddSprintSteps(script);

    detail::AddLevelUps(script);
    detail::AddOrderThrowAway(script);

    detail::AddAvatarAndSocialSteps(script);
    detail::AddTimedHomeSteps(script);
    detail::AddGameEventSteps(script);
    detail::AddComebackSteps(script);
    detail::AddReturnBonusSteps(script);
    detail::AddDailyAndOnlineBonusSteps(script);

    // Each step's applies and prepare see the profile left by the steps before it, so moving a
    // family can change what later ones do.
    detail::AddSeasonEnd(script);
    return script;
}

}  // namespace tamrows::client
