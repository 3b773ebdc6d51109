/*
 * Holds the profile's status rules: claims for update rewards, the debug log, restored session
 * data, time limits and the starting values of a new profile. The static log calls find the
 * current profile's module through LoggingStatus and do nothing when it returns null; otherwise
 * KeepLine stores the line. Update actions come from one process-wide source, set through
 * SetUpdateActionsSource. Until it is set, claims depend on version numbers alone and Validate
 * leaves the stored actions untouched.
 */
#include "shared/profile/status.h"

#include <algorithm>
#include <cctype>

#include "shared/framework/core/enum_utils.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/server_profile.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/sdebug.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows {
namespace {

// The current profile's Status module when it keeps a debug log, else null.
Status* LoggingStatus() {
    korv::Profile* profile = korv::Profile::current();
    if (!profile || !korv::ModuleBase::GetModuleType(std::type_index(typeid(Status)))) return nullptr;
    auto& status = profile->GetModule<Status>(true);
    return status.logEnabled || status.cheater ? &status : nullptr;
}

// Texts of different length compare unequal, since std::equal is given both ends. The cast to
// unsigned char is needed because std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Keeps the line for the request and passes it to the debug-log module when one is registered.
void KeepLine(Status& status, const std::string& text, bool error) {
    // Only the stored line carries the "[ERROR] " prefix; the module receives the bare text, as
    // the choice of LogError already marks it.
    status.debugLines.push_back(error ? "[ERROR] " + text : text);
    if (!korv::ModuleBase::GetModuleType(std::type_index(typeid(SDebug)))) return;
    if (error) SDebug::LogError(text);
    else SDebug::Log(text);
}

Status::UpdateActionsSource& InstalledUpdateActions() {
    static Status::UpdateActionsSource source;
    return source;
}

}  // namespace

void Status::SetUpdateActionsSource(UpdateActionsSource source) { InstalledUpdateActions() = std::move(source); }

std::optional<std::vector<korv::FileId>> Status::CurrentUpdateActions() {
    const UpdateActionsSource& source = InstalledUpdateActions();
    // Calling an empty std::function would throw, so an unset source yields nullopt. Callers treat
    // that as "not known", which differs from an empty list.
    return source ? source() : std::nullopt;
}

// Either of two grounds is enough. With clientVersion 10, client 12, lastAwardedServerVersion 5
// and serverVersion 6 the version check succeeds. Failing that, one listed action that
// updateAppActions lacks will do: stored {1, 2} against listed {2, 3} succeeds because of 3.
bool Status::CanClaimUpdateRewards(std::int32_t client) const {
    if (clientVersion < client && lastAwardedServerVersion < serverVersion) return true;
    const auto actions = CurrentUpdateActions();
    if (!actions) return false;
    return std::any_of(actions->begin(), actions->end(), [&](korv::FileId action) {
        return std::find(updateAppActions.begin(), updateAppActions.end(), action) == updateAppActions.end();
    });
}

void Status::Validate() {
    Module<Status>::Validate();
    const auto actions = CurrentUpdateActions();
    if (!actions) return;
    // Forgets actions that are no longer listed: stored {1, 2} against listed {2, 3} leaves {2}.
    // An empty list therefore clears everything, and an action that is listed again later counts
    // as new.
    std::erase_if(updateAppActions, [&](korv::FileId action) {
        return std::find(actions->begin(), actions->end(), action) == actions->end();
    });
}

void Status::DebugLog(const std::string& text) {
    if (Status* status = LoggingStatus()) KeepLine(*status, text, false);
}

void Status::DebugLogError(const std::string& text) {
    if (Status* status = LoggingStatus()) KeepLine(*status, text, true);
}

// The producer runs only after a logging module is found, so costly text is not built while
// logging is off. A nullopt result keeps no line.
void Status::DebugLogLazy(const std::function<std::optional<std::string>()>& producer) {
    if (!producer) return;
    Status* status = LoggingStatus();
    if (!status) return;
    if (auto text = producer()) KeepLine(*status, *text, false);
}

void Status::ResetLog() {
    debugLines.clear();
    if (korv::ModuleBase::GetModuleType(std::type_index(typeid(SDebug)))) SDebug::ClearLog();
}

Country Status::ParseCountry(const std::optional<std::string>& text) {
    if (!text || text->empty()) return Country::Unknown;
    Country found = Country::Unknown;
    // Compares with the enumerator names, not their numbers. mp_for_each has no early exit, so the
    // loop runs on after a match.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Country>>([&](auto member) {
        if (EqualsIgnoreCase(member.name, *text)) found = member.value;
    });
    return found;
}

std::string Status::StoreName(PlatformStore store) {
    switch (store) {
        case PlatformStore::AppGallery: return "Huawei AppGallery";
        case PlatformStore::Amazon: return "Amazon Appstore";
        case PlatformStore::GooglePlay: return "Google Play";
        case PlatformStore::AppStore: return "App Store";
        case PlatformStore::WindowsStore: return "Microsoft Store";
        case PlatformStore::ChineseAppStore: return "App Store";
        case PlatformStore::Samsung: return "Samsung";
    }
    return "Unknown";
}

// Both bounds are allowed values; anything beyond one of them becomes that bound.
korv::Duration Status::ClampTimezone(korv::Duration timezone) {
    const korv::Duration bound = korv::Duration::Hours(kTimezoneBoundHours);
    if (timezone.value < -bound.value) return korv::Duration(-bound.value);
    if (timezone.value > bound.value) return bound;
    return timezone;
}

const Status::SessionInfo* Status::GetSessionInfo() const {
    if (sessionInfo) return sessionInfo.get();
    korv::Profile* profile = korv::Profile::current();
    if (!profile || !profile->IsServer()) return nullptr;
    // The IsServer check above is what makes this unchecked downcast valid.
    const auto& connection = static_cast<korv::ServerProfile*>(profile)->sessionInfo();
    if (!connection || connection->UserData.empty()) return nullptr;
    auto restored = std::make_shared<SessionInfo>();
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(connection->UserData), *restored);
    // The cache is filled only after decoding, so an exception there leaves it empty and the next
    // call tries again. Once filled, it is returned without looking at the connection.
    sessionInfo = std::move(restored);
    return sessionInfo.get();
}

korv::Duration Status::lifetime() const { return korv::Timestamp::Now() - created; }

korv::Timestamp Status::GetRealtime() const {
    // A frozen time is returned as it stands, without adding timeDiff.
    if (frozenTime != korv::Timestamp::Null) return frozenTime;
    return korv::GameTime::realtime() + timeDiff;
}

// Pulls the time into a window from 10 seconds before to 5 seconds after the real time. With now
// at 100 s, 85 becomes 90, 103 stays and 110 becomes 105. The window uses GameTime directly, so
// frozenTime and timeDiff do not shift it, and a cheater profile skips the limit.
void Status::ValidateTime(korv::Timestamp& time) {
    if (cheater) return;
    const korv::Timestamp now = korv::GameTime::realtime();
    const korv::Timestamp earliest = now - korv::Duration::Seconds(10);
    const korv::Timestamp latest = now + korv::Duration::Seconds(5);
    if (time.value < earliest.value) time = earliest;
    else if (time.value > latest.value) time = latest;
}

void Status::Disconnected(korv::Timestamp lastRequestTime) {
    StatEvent event("Session", "SessionEnd", false, 1);
    event.Field("last_request", lastRequestTime);
    TamrowsSharedLogic::Instance().SendGlobalStat(event);
}

// An expired ban may still be stored in banInfo but no longer counts.
bool Status::hasBan() const { return banInfo && !banInfo->expiration.Passed(); }

void Status::ServerCreate() {
    Module<Status>::ServerCreate();
    created = korv::GameTime::time();
    installVersion = korv::BuildVersion::fullVersion;
    lastAwardedServerVersion = korv::BuildVersion::Parameters().build;
    // Marks the actions listed at creation as already known, so they give a new profile no claim;
    // only actions added later do.
    updateAppActions = CurrentUpdateActions().value_or(std::vector<korv::FileId>());
}

}  // namespace tamrows
