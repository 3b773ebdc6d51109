#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs {

// A prerequisite of an action is not met (error type PrerequisitesError, 2004): "Prerequisites not
// met: " followed by the text of the unmet requirement. The request fails and changes nothing.
class PrerequisitesException : public korv::SharedLogicException {
public:
    // From the requirement's plain text.
    explicit PrerequisitesException(std::string_view requirementText)
        : korv::SharedLogicException(korv::ErrorType::PrerequisitesError, "Prerequisites not met: " + std::string(requirementText)) {}
    // From a requirement value, by its text form.
    template <class TRequirement>
        requires requires(const TRequirement& r) {
            { r.ToString() } -> std::convertible_to<std::string>;
        }
    explicit PrerequisitesException(const TRequirement& requirement) : PrerequisitesException(std::string(requirement.ToString())) {}
};

}  // namespace tamrows::configs
