#include "shared/profile/story_vars.h"

namespace tamrows {

korv::localization::LStringPtr StoryVars::GetValue(const std::string& key) const {
    if (key == "pause") return PauseSpecialCharacterString;
    return nullptr;
}

}  // namespace tamrows
