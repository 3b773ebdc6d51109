#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shared/runtime/any_object_wrapper.h"
#include "shared/localization/lstring.h"

namespace tamrows {

// The player's nick and character as the avatar module ("Roleplaying", above this library) keeps it, for the
// code below that module: the profile summary, the basic profile info and the story texts. The
// module's registration installs the source at start-up; until then a profile has no nick and no
// default name. Installed on the start-up thread before any request; read on the profile's thread.
class PlayerNick {
public:
    struct Source {
        // The current profile's nick (null when unset or without a current profile).
        std::function<std::optional<std::string>()> nick;
        // The localized name shown while the nick is null or empty.
        std::function<korv::localization::LStringPtr()> defaultName;
        // The current profile's character (empty when it has none or without a current profile).
        std::function<korv::AnyObjectWrapper()> character;
    };

    // Replaces the source; an empty Source removes it.
    static void Set(Source source);
    // The current profile's nick; null without a source.
    static std::optional<std::string> Current();
    // The nick as a plain localized string, or the default name while it is null or empty; null
    // without a source.
    static korv::localization::LStringPtr DisplayName();
    // The current profile's character; empty without a source.
    static korv::AnyObjectWrapper Character();
};

}  // namespace tamrows
