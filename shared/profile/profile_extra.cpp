/*
 * Carries out small profile requests: one-time awards, rate-us displays, web shop visits and
 * tutorial statistics. Granting an award and looking up a minigame go through process-wide
 * callbacks installed from outside.
 */
#include "shared/profile/profile_extra.h"

#include "shared/framework/core/item_id_extensions.h"
#include "shared/profile/stat_event.h"

namespace tamrows {

ProfileExtra::AwardGranter& ProfileExtra::Granter() {
    static AwardGranter granter;
    return granter;
}

void ProfileExtra::SetAwardGranter(AwardGranter granter) { Granter() = std::move(granter); }

ProfileExtra::MinigameLookup& ProfileExtra::Lookup() {
    static MinigameLookup lookup;
    return lookup;
}

void ProfileExtra::SetMinigameLookup(MinigameLookup lookup) { Lookup() = std::move(lookup); }

bool ProfileExtra::MinigameExists(korv::ItemId id) {
    const MinigameLookup& lookup = Lookup();
    // With no lookup installed no minigame exists, so StringToKey then gives nullopt for every
    // name.
    return lookup && lookup(id);
}

std::string MinigameSavedVars::KeyToString(const korv::ItemId& key) const { return korv::ItemIdExtensions::ToKeyString(key); }

std::optional<korv::ItemId> MinigameSavedVars::StringToKey(std::string_view name) const {
    const korv::ItemId id = korv::ItemIdExtensions::ToItemId(name);
    if (!ProfileExtra::MinigameExists(id)) return std::nullopt;
    return id;
}

void ProfileExtra::CollectOneTimeAward::Process(ProfileExtra& extra) {
    if (extra.OneTimeAwardCollected(award)) korv::RequestBase<void>::Fail("Award already collected");
    if (const AwardGranter& granter = ProfileExtra::Granter()) granter(award);
    // Marked only after the granter returns, so an exception from it leaves the award uncollected.
    extra.oneTimeAwards.Set(static_cast<std::int32_t>(award), true);
}

void ProfileExtra::ShowRateUs::Process(ProfileExtra& extra) {
    if (!extra.rateUsInfo) extra.rateUsInfo = std::make_shared<RateUsInfo>();
    // Holds the latest display only, while showCount adds up all of them.
    extra.rateUsInfo->showTime = korv::Timestamp::Now();
    extra.rateUsInfo->showCount += 1;
}

void ProfileExtra::UpdateXsollaWebShopInfo::Process(ProfileExtra& extra) {
    if (!extra.xSollaWebShopInfo) {
        extra.xSollaWebShopInfo = std::make_shared<XSollaWebShopInfo>();
        // Stamped only on creation, so repeated calls without a visit keep the first time.
        extra.xSollaWebShopInfo->showTime = korv::Timestamp::Now();
    }
    extra.xSollaWebShopInfo->visited = visited;
    // A visit clears the time even in the call that created the record: a first call with visited
    // true ends with Null.
    if (visited) extra.xSollaWebShopInfo->showTime = korv::Timestamp::Null;
}

void ProfileExtra::SendTutorialStat::Process(ProfileExtra&) {
    StatEvent started("ClientEvent", "StartingTutorial", false, 1);
    started.SetItemExtra(trwId).SetInitiator("client");
    started.Send();
    // Without ulmoName only the client event above is sent.
    if (!ulmoName) return;
    StatEvent step("Marketing", "base_general_tutorial", true, 1);
    step.Field("step_id", ulmoId).Field("step_name", ulmoName).SetInitiator("client");
    step.Send();
}

}  // namespace tamrows
