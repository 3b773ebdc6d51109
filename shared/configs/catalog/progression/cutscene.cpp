#include "shared/configs/catalog/progression/cutscene.h"

#include "shared/configs/catalog/progression/cutscene_slides.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs {

const korv::ConfigType& Cutscene::RecordType() { return korv::ConfigType::Of<CutsceneRecord>(); }

void PlayCharacterAnimation::AfterLoad() {
    CutsceneSlide::AfterLoad();
    if (!playCommands.empty() || characters.empty()) return;
    playCommands.reserve(characters.size());
    for (auto& character : characters) playCommands.push_back(PlayCommand{std::move(character), animation});
    characters.clear();
}

}  // namespace tamrows::configs
