#pragma once

#include "client/kernel/callback_token.h"
#include "client/kernel/delegate.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class HomeSceneObjectsRespawn;
}

namespace tamrows::client {

class GameScene;

// Brings cleared objects of the home scene back period by period: while the home scene is shown
// it works out when the next respawn group is due, asks the server to run the respawn
// (Scenes.RespawnHomeSceneObjects) when a group's time has come, and refreshes the objects that
// came back. A client system, made anew on every initialisation. Main thread.
class HomeSceneObjectsRespawnSystem : public System<HomeSceneObjectsRespawnSystem> {
public:
    // Listens to the world's scene changes (told at once of the current scene).
    void Init() override;
    // Stops listening and cancels the wait.
    void Dispose() override;

    // The home scene: Refresh; any other scene: the wait is cancelled.
    void WorldSceneChanged(GameScene* scene);
    // Cancels the pending wait.
    void StopListening();
    // Starts the respawn when a group is due and waits until the earliest next period start of
    // the groups. Groups with a period of 0 or less are skipped: their period start would always
    // lie in the past.
    void Refresh();
    // Sends the respawn and refreshes the objects that came back while the home scene is still
    // shown (ids without an entity there are skipped). A failed request is logged and ends it.
    static korv::Task<void> RespawnAndRefresh();

    // When the group with `period` and `offset` is next due after a respawn at `last`, at `now`:
    // the start of the period after the one holding `last`, or, when that has passed, of the
    // period after the one holding `now`; `due` says whether it had passed.
    static korv::Timestamp NextStart(korv::Timestamp last, korv::Timestamp now, korv::Duration period, korv::Duration offset, bool& due);

    // The pending game-time wait (empty when nothing is scheduled).
    const CallbackToken& token() const { return token_; }

private:
    CallbackToken token_;
    Action refreshCall_;
    Delegate<GameScene*> sceneChanged_;
};

}  // namespace tamrows::client
