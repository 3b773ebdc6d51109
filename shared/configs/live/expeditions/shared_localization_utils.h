#pragma once

#include <string>

#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {

// The texts that tell the player which expedition task to complete when something waits for a
// node. Keys are created at static initialisation and named by the start-up key pass.
class SharedLocalizationUtils {
public:
    // "Выполни задание '[0]'" with the task.
    static inline korv::localization::Lkey<std::string> RequiredQuest = "Выполни задание '[0]'";
    // "Выполни задание '[0]' в экспедиции '[1]'" with the task and the expedition.
    static inline korv::localization::Lkey<std::string, std::string> RequiredQuestExpedition =
        "Выполни задание '[0]' в экспедиции '[1]'";

    // The class's static keys, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();
};

}  // namespace tamrows::configs
