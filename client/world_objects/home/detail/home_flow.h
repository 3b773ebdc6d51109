#pragma once

#include <memory>
#include <string>

#include "client/kernel/lock_instance.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/render/sprite.h"
#include "client/visuals/content/global_content.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {
class WorldUIHolder;
}

namespace tamrows::client::home_detail {

// The locks one request flow of a home object holds (entity lock, screen lock), released in the
// reverse order when the flow ends on any path, failures included.
struct FlowLocks {
    std::shared_ptr<LockInstance> screen;
    std::shared_ptr<LockInstance> entity;
    FlowLocks() = default;
    FlowLocks(const FlowLocks&) = delete;
    FlowLocks& operator=(const FlowLocks&) = delete;
    ~FlowLocks() {
        if (screen) screen->Dispose();
        if (entity) entity->Dispose();
    }
};

// The clip of one of the shared sounds (unbound when unset or without global content).
AssetReference<AudioClip> GlobalSound(std::string GlobalSounds::*clip);
// Plays a shared sound as a UI sound; nothing when unset.
void PlayGlobalSound(std::string GlobalSounds::*clip);
// Sends the request and awaits it (a failure propagates); when the object still exists, drops the
// awarded stacks from it as reward icons. True when the object still exists after the answer.
template <class TRequest>
korv::Task<bool> CollectRewards(EntityBehaviour& from, std::shared_ptr<TRequest> request) {
    const engine::core::ObjectRef<EntityBehaviour> self(&from);
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    EntityBehaviour* owner = self.Get();
    if (owner == nullptr) co_return false;
    if (response) RewardIcons::SpawnRewards(*response, owner->Owner(), RewardSpawnAnimation::Drop);
    co_return true;
}

// One overhead icon of the sprite in the DefaultBlack row; cleared without a sprite.
void ShowOverheadIcon(WorldUIHolder& ui, const std::shared_ptr<engine::render::Sprite>& sprite);
// The global content's exclamation view as the whole overhead content; cleared without one.
void ShowExclamationView(WorldUIHolder& ui);

// Completes on the next frame step.
korv::Task<void> NextFrame();

}  // namespace tamrows::client::home_detail
