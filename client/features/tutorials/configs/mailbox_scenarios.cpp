/*
 * Adds the mailbox, cut-scene and pointing tutorials to the config types; they declare no static
 * texts, so there is no KeyClass to define here.
 */
#include "client/features/tutorials/configs/mailbox_scenarios.h"

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

void RegisterMailboxScenarioTypes(korv::ConfigTypes& configs) {
    ScenarioType<MailBoxTutorial>(configs, "MailBoxTutorial");
    ScenarioType<CutsceneTutor>(configs, "CutsceneTutor");
    ScenarioType<PointOnObjectTutorial>(configs, "PointOnObjectTutorial");
}

}  // namespace tamrows::client

// Counterparts of the header's KORV_EXTERN_CONFIG_TYPE lines, class for class.
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::MailBoxTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::CutsceneTutor)
KORV_CONFIG_TYPE_INSTANCE(tamrows::client::PointOnObjectTutorial)
