/*
 * Builds a message route and refuses one without a usable version or service. The blank test
 * treats an absent text like an empty one, and its loop accepts just six ASCII white-space
 * characters.
 */
#include "shared/framework/core/message_route.h"

#include "shared/framework/core/system_errors.h"

namespace korv {

bool IsNullOrWhiteSpace(const std::optional<std::string>& text) noexcept {
    if (!text) return true;
    for (char c : *text) {
        if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) return false;
    }
    return true;
}

MessageRoute::MessageRoute(std::optional<std::string> versionId, std::optional<std::string> service,
                           std::optional<std::string> module, std::optional<std::string> method)
    : VersionId(std::move(versionId)), Service(std::move(service)), Module(std::move(module)), Method(std::move(method)) {
    // The members are tested because the parameters were moved from. Version comes first, so a
    // route missing both reports "versionId".
    if (IsNullOrWhiteSpace(VersionId)) {
        throw ArgumentNullException("versionId", std::string(ERROR_VERSION_IS_MISSED));
    }
    if (IsNullOrWhiteSpace(Service)) {
        throw ArgumentNullException("service", std::string(ERROR_FIST_ROUTE_PART_IS_MISSED));
    }
}

}  // namespace korv
