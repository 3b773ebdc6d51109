#pragma once

#include <string>

#include "shared/localization/locale_param_provider.h"
#include "shared/localization/lstring.h"

namespace tamrows {

// The argument of story templates: the values of the story variables a story text may mention,
// looked up afresh at every rendering. Stateless; any thread.
class StoryVars : public korv::localization::ILocaleParamProvider {
public:
    // The word joiner, which story texts use as a pause mark.
    static constexpr char32_t PauseSpecialCharacter = U'\u2060';
    // PauseSpecialCharacter alone, as a plain localized string (its UTF-8 bytes E2 81 A0).
    static inline const korv::localization::LStringPtr PauseSpecialCharacterString =
        korv::localization::LString::FromText(std::string("\xE2\x81\xA0"));

    // "name" and "Name" give the player's nick as plain text, or the default name's localized
    // text while the nick is null or empty (PlayerNick::DisplayName); "pause" gives
    // PauseSpecialCharacterString; every other name gives null, which a template shows as nothing.
    korv::localization::LStringPtr GetValue(const std::string& key) const override;
};

}  // namespace tamrows
