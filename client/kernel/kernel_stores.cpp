/*
 * Lookups and updates over keyed maps that remember when screens were opened and what progress was
 * last recorded. The reading methods use find, so asking for an unknown key adds no entry.
 */
#include "client/kernel/kernel_stores.h"

#include "shared/runtime/profile.h"
#include "shared/profile/status.h"

namespace tamrows::client {

korv::Timestamp LastScreenOpenTimer::Get(const std::string& key) {
    const Map& map = Instance();
    const auto found = map.find(key);
    return found == map.end() ? korv::Timestamp::Null : found->second;
}

void LastScreenOpenTimer::SetCurrent(const std::string& key) { Set(key, korv::Timestamp::Now()); }

void LastScreenOpenTimer::Set(const std::string& key, korv::Timestamp time) { Instance().insert_or_assign(key, time); }

bool LastScreenOpenTimer::IsCurrentDay(const std::string& key) {
    const Map& map = Instance();
    const auto found = map.find(key);
    if (found == map.end()) return false;
    korv::Duration timezone;
    if (korv::Profile* profile = korv::Profile::current()) timezone = profile->GetModule<Status>(true).timezone;
    // Compares calendar days in the player's timezone, not elapsed hours: 23:00 yesterday is not
    // current at 01:00 today. A stored time on a later day also counts as current.
    return found->second.Day(timezone) >= korv::Timestamp::Now().Day(timezone);
}

bool LastProgress::TryGetKey(std::int64_t key, std::int32_t& value) {
    const Map& map = InstanceGIC();
    const auto found = map.find(key);
    if (found == map.end()) return false;
    value = found->second;
    return true;
}

bool LastProgressElements::TryGet(korv::ItemId item, korv::FileId component, Set*& set) {
    Map& map = InstanceGIC();
    const auto found = map.find(LastProgress::ComponentKey(item, component));
    // An entry whose inner set was never created counts as absent.
    if (found == map.end() || !found->second.set) return false;
    set = &found->second;
    return true;
}

LastProgressElements::Set& LastProgressElements::Get(korv::ItemId item, korv::FileId component) {
    Set& set = InstanceGIC()[LastProgress::ComponentKey(item, component)];
    // Creates the inner set on first use, so a later TryGet succeeds even if nothing was put into
    // it.
    if (!set.set) set.set.emplace();
    return set;
}

}  // namespace tamrows::client
