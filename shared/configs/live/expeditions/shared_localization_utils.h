#pragma once

#include <string>

#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {

class ExpeditionNode;

// The texts that tell the player which expedition task to complete when something waits for a
// node. Keys are created at static initialisation and named by the start-up key pass.
class SharedLocalizationUtils {
public:
    // "Выполни задание '[0]'" with the task.
    static inline korv::localization::Lkey<std::string> RequiredQuest = "Выполни задание '[0]'";
    // "Выполни задание '[0]' в экспедиции '[1]'" with the task and the expedition.
    static inline korv::localization::Lkey<std::string, std::string> RequiredQuestExpedition =
        "Выполни задание '[0]' в экспедиции '[1]'";

    // Which task to complete for `node`: RequiredQuestExpedition with the node's text and the scene
    // caption of the first scene-access node when the node's expedition has one; else, for a
    // prerequisite node, the level text when the player's level is below its level, or the text of
    // its inner node (followed the same way); else RequiredQuest with the node's text. A node met a
    // second time on the way ends the walk there, so a cycle of prerequisites cannot loop. Null for
    // a null node.
    static korv::localization::LStringPtr GetNodeRequirementText(const ExpeditionNode* node);

    // The class's static keys, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();
};

}  // namespace tamrows::configs
