#pragma once

#include <functional>

#include "client/kernel/callback_token.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {
class ClearableEntityBehaviour;
class EntityBehaviour;
}

namespace tamrows::client::detail {

// When a cleared object of the scene comes back: its scene progress's respawn entry; none (0)
// without one, without a scene or without progress.
korv::Timestamp RespawnTime(const EntityBehaviour& behaviour);

// The one pending game-time wait of a respawnable object and its refresh: when its time has come
// the server is asked to restore it (Scenes.RespawnObstacle; a failure is logged with `logName`
// and ends the refresh), then, while the time lies ahead, one wait calls `again`; finally the
// entity's state is updated. Owned by the object (it must not outlive it). Main thread.
class RespawnWait {
public:
    ~RespawnWait() { Cancel(); }
    // A refresh cancels the pending wait first: a spawn and a clear both refresh, and two waits
    // would send the respawn twice.
    korv::Task<void> Refresh(ClearableEntityBehaviour& owner, std::function<void()> again, const char* logName);
    void Cancel();
    const CallbackToken& token() const { return token_; }

private:
    CallbackToken token_;
};

}  // namespace tamrows::client::detail
