/*
 * Resolves a story text's variable names by exact, case-sensitive match, so "NAME" or "Pause"
 * falls through to null.
 */
#include "shared/profile/story_vars.h"

#include "shared/profile/player_nick.h"

namespace tamrows {

korv::localization::LStringPtr StoryVars::GetValue(const std::string& key) const {
    if (key == "name" || key == "Name") return PlayerNick::DisplayName();
    if (key == "pause") return PauseSpecialCharacterString;
    return nullptr;
}

}  // namespace tamrows
