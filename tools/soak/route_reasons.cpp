#include <map>
#include <string>

#include "tools/soak/soak_run.h"

namespace tamrows::soak {

namespace {

// Why a feature-module route gets no success in the soak over the sample content.
const std::map<std::string, std::string>& Reasons() {
    static const std::map<std::string, std::string> reasons{
        {"PlayerMap.InitEntityFromShop",
         "content lacks an authored home object with a shop placement (PlayerEntityShopConfig): the sample home's objects are "
         "all owned from the start"},
        {"PlayerMap.InitEntityFromEvent",
         "content lacks an upgrade-decor event (UpgradeDecorEventData), the one event kind that awards map objects"},
        {"SeasonPass.StartExtra", "content lacks an extra season pass (the season calendar's whaleStartData)"},
    };
    return reasons;
}

}  // namespace

std::string NoSuccessReason(const std::string& route) {
    const auto found = Reasons().find(route);
    return found == Reasons().end() ? std::string() : found->second;
}

}  // namespace tamrows::soak
