/*
 * Fills a profile's summary from the current profile. The login constructor copies the login facts
 * once and leaves level at 0 and nick unset; Update fetches those two, and IsStale compares the
 * stored pair with the live values.
 */
#include "shared/profile/tamrows_meta_info.h"

#include "shared/runtime/profile.h"
#include "shared/runtime/server_profile.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/player_nick.h"
#include "shared/profile/status_requests.h"

namespace tamrows {

TamrowsMetaInfo::TamrowsMetaInfo() : info(std::make_shared<TamrowsMetaLastLoginInfo>()) {}

TamrowsMetaInfo::TamrowsMetaInfo(const Status::AuthRequest& request) : TamrowsMetaInfo() {
    // Dereferenced unchecked, so a profile must be current on this thread before the summary is
    // built.
    korv::Profile& profile = *korv::Profile::current();
    const Status& status = profile.GetModule<Status>(true);
    info->time = status.lastAuth;
    info->deviceModel = request.deviceInfo.deviceModel;
    info->language = status.useLanguage;
    // On a profile of another kind, or without session information, ip stays unset.
    if (const auto* server = dynamic_cast<const korv::ServerProfile*>(&profile); server && server->sessionInfo()) {
        info->ip = server->sessionInfo()->Ip;
    }
    created = status.created;
}

void TamrowsMetaInfo::Update() {
    korv::ProfileMetaInfo::Update();
    level = CurrentLevel();
    nick = CurrentNick();
}

bool TamrowsMetaInfo::IsStale() {
    return korv::ProfileMetaInfo::IsStale() || level != CurrentLevel() || nick != CurrentNick();
}

std::int32_t TamrowsMetaInfo::CurrentLevel() { return IInventoryFacts::Of(*korv::Profile::current()).Level(); }

std::optional<std::string> TamrowsMetaInfo::CurrentNick() { return PlayerNick::Current(); }

}  // namespace tamrows
