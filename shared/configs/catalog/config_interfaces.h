#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/profile/source_tag.h"

namespace korv::localization {
class LString;
}

namespace tamrows::configs {

// A config object that has a text id and a name (items and components).
class IConfigId {
public:
    virtual ~IConfigId() = default;
    // The text id: an item's key text, or a component's "<owner key>.<fileId>".
    virtual std::string GetId() const = 0;
    // The asset name.
    virtual const std::string& name() const = 0;
};

// The tag a config gives to the transactions it causes (declared with the statistics that read it).
using ISourceTag = tamrows::ISourceTag;

// A config with a localized name for the player.
class IHasLocalizedName {
public:
    virtual ~IHasLocalizedName() = default;
    virtual std::shared_ptr<korv::localization::LString> GetLocalizedName() const = 0;
};

// A config with a name for the admin tools.
class IHasAdminName {
public:
    virtual ~IHasAdminName() = default;
    virtual std::string GetAdminName() const = 0;
};

}  // namespace tamrows::configs
