#include "shared/profile/status.h"

#include "shared/framework/extended/game_time.h"
#include "shared/framework/extended/profile.h"

namespace tamrows {
namespace {

// The current profile's Status module when it keeps a debug log, else null.
Status* LoggingStatus() {
    korv::Profile* profile = korv::Profile::current();
    if (!profile || !korv::ModuleBase::GetModuleType(std::type_index(typeid(Status)))) return nullptr;
    auto& status = profile->GetModule<Status>(true);
    return status.logEnabled || status.cheater ? &status : nullptr;
}

}  // namespace

void Status::DebugLog(const std::string& text) {
    if (Status* status = LoggingStatus()) status->debugLines.push_back(text);
}

void Status::DebugLogLazy(const std::function<std::optional<std::string>()>& producer) {
    if (!producer) return;
    Status* status = LoggingStatus();
    if (!status) return;
    if (auto text = producer()) status->debugLines.push_back(std::move(*text));
}

korv::Timestamp Status::GetRealtime() const { return korv::GameTime::realtime(); }

}  // namespace tamrows
