#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korv {

// Where a message goes: shared-logic version, service, module and method.
class MessageRoute {
public:
    static constexpr std::string_view ERROR_VERSION_IS_MISSED = "The game version is missed.";
    static constexpr std::string_view ERROR_FIST_ROUTE_PART_IS_MISSED = "The first SharedMessage route part is missed.";
    // The service of the login command.
    static constexpr std::string_view AuthService = "Auth";

    // Throws ArgumentNullException for "versionId" (ERROR_VERSION_IS_MISSED) or "service"
    // (ERROR_FIST_ROUTE_PART_IS_MISSED) when either is absent, empty or white space; module and
    // method are not checked.
    MessageRoute(std::optional<std::string> versionId, std::optional<std::string> service,
                 std::optional<std::string> module, std::optional<std::string> method);

    std::optional<std::string> VersionId;
    std::optional<std::string> Service;
    std::optional<std::string> Module;
    std::optional<std::string> Method;

    // True for the login command (service "Auth").
    bool IsAuth() const noexcept { return Service && *Service == AuthService; }
};

// True for an absent text or one of white space only.
bool IsNullOrWhiteSpace(const std::optional<std::string>& text) noexcept;

}  // namespace korv
