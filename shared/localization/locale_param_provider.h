#pragma once

#include <string>

#include "shared/localization/lstring.h"

namespace korv::localization {

// An argument type that supplies its own named template values ("[name]" in a template).
class ILocaleParamProvider {
public:
    virtual ~ILocaleParamProvider() = default;
    // The value shown for `key`; null shows nothing.
    virtual LStringPtr GetValue(const std::string& key) const = 0;
};

}  // namespace korv::localization
