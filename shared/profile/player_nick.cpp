/*
 * Forwards each query to a callback of one process-wide source. Every callback is tested on its
 * own before the call, so a partly filled source works and gives an empty result for what it
 * lacks.
 */
#include "shared/profile/player_nick.h"

#include <utility>

namespace tamrows {

namespace {

PlayerNick::Source& InstalledNickSource() {
    static PlayerNick::Source source;
    return source;
}

}  // namespace

void PlayerNick::Set(Source source) { InstalledNickSource() = std::move(source); }

std::optional<std::string> PlayerNick::Current() {
    const Source& source = InstalledNickSource();
    return source.nick ? source.nick() : std::nullopt;
}

korv::localization::LStringPtr PlayerNick::DisplayName() {
    // An empty nick falls through to the default name here, although Current returns it as it is.
    if (std::optional<std::string> nick = Current(); nick && !nick->empty()) {
        return korv::localization::LString::FromText(std::move(*nick));
    }
    const Source& source = InstalledNickSource();
    return source.defaultName ? source.defaultName() : nullptr;
}

korv::AnyObjectWrapper PlayerNick::Character() {
    const Source& source = InstalledNickSource();
    return source.character ? source.character() : korv::AnyObjectWrapper();
}

}  // namespace tamrows
