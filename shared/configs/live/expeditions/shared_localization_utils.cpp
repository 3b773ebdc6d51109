#include "shared/configs/live/expeditions/shared_localization_utils.h"

namespace tamrows::configs {

korv::localization::StaticKeyClass SharedLocalizationUtils::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "SharedLocalizationUtils";
    type.fields = {StaticKeyField::Key("RequiredQuest", RequiredQuest),
                   StaticKeyField::Key("RequiredQuestExpedition", RequiredQuestExpedition)};
    return type;
}

}  // namespace tamrows::configs
