/*
 * Turns a click on the close control into a forced finish with score 0.
 */
#include "client/features/expeditions/minigames/external_minigame_screen.h"

namespace tamrows::client {

GUIPromise<ExternalMinigameScreen> ExternalMinigameScreen::Show() { return ShowRaw<ExternalMinigameScreen>(); }

void ExternalMinigameScreen::ReturnHome() {
    // An emptied callback makes the click do nothing; this method does not close the screen
    // itself.
    if (forceFinishCurrentMinigame) forceFinishCurrentMinigame(0);
}

void ExternalMinigameScreen::OnCreated() {
    UIScreen<void>::OnCreated();
    close_.Listen(closeButton.Get(), [this] { ReturnHome(); });
}

}  // namespace tamrows::client
