/*
 * Joins an action's route and named values into one URL. Run builds it before it logs, reports or
 * executes, so too few values stop the action with nothing sent.
 */
#include "shared/configs/catalog/ingame_action_ref.h"

#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

std::string IngameActionRef::BuildUrl(const std::vector<std::string>& paramValues) const {
    const std::vector<std::string> names = ParameterNames();
    std::string url = Route() + "?";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Values beyond the last name are left out of the URL, though Run still passes them to
        // ExecuteBase.
        if (i >= paramValues.size()) throw korv::IndexOutOfRangeException();
        if (i > 0) url += "&";
        url += names[i] + "=" + paramValues[i];
    }
    return url;
}

korv::Task<void> IngameActionRef::Run(const std::vector<std::string>& paramValues) {
    const std::string url = BuildUrl(paramValues);
    korv::Logger::Current().Log("[IngameAction] Starting action '" + url + "'");
    SendEvent(assetName, url);
    return ExecuteBase(paramValues);
}

}  // namespace tamrows::configs
