/*
 * Builds a clock-moving step from two callbacks that share the time reader: one decides whether
 * the step applies, the other works out the new clock offset.
 */
#include "client/localhost/detail/clock_steps.h"

#include <utility>

#include "client/localhost/detail/stored_modules.h"
#include "shared/profile/cheat.h"

namespace tamrows::client::detail {

ScriptCommand SkipClockTo(std::string name, korv::Timestamp (*until)(const korv::ProfileData&)) {
    ScriptCommand wait = ScriptCommand::Prepared<Cheat::UpdateTimeDiff>(
        std::move(name), [until](const korv::ProfileData& profile, Cheat::UpdateTimeDiff& shift) {
            // The result is a whole offset, not an increment, hence the stored one is added: 100 s
            // stored and a time 300 s ahead give 100 + 300 + 60 = 460 s.
            shift.diff = StoredTimeDiff(&profile) + (until(profile) - StoredNow(profile)) + korv::Duration::Seconds(60);
        });
    wait.movesClock = true;
    wait.applies = [until](const korv::ProfileData& profile) {
        const korv::Timestamp time = until(profile);
        return !time.IsNull() && StoredNow(profile) < time;
    };
    return wait;
}

}  // namespace tamrows::client::detail
