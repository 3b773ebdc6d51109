#pragma once

namespace tamrows::client {

// Files the bodies of MailBoxTutorial, CutsceneTutor and PointOnObjectTutorial (called by
// InstallTutorialScenarios).
void InstallMailboxScenarios();

}  // namespace tamrows::client
