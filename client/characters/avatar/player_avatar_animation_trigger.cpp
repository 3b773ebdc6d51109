/*
 * Queues a short celebration in which the avatar is placed at an entity and cheers.
 * TeleportToAndHappy stores the target and queues an entry; when its turn comes, the entry calls
 * ShowScreen, which reads the target only then, so a later call replaces an earlier one still
 * waiting.
 */
#include "client/characters/avatar/player_avatar_animation_trigger.h"

#include <exception>
#include <string>

#include "client/characters/avatar/player_avatar.h"
#include "client/kernel/lock_instance.h"
#include "client/world/entity/entity_controller.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {
// The distance kept from an entity without a "player" point, beyond its radius.
constexpr float kBesideDistance = 0.55f;
}  // namespace

class PlayerAvatarAnimationTrigger::QueueEntry final : public IShowLaterScreen {
public:
    explicit QueueEntry(PlayerAvatarAnimationTrigger& owner) : owner_(&owner) {}
    korv::Task<void> ShowScreen() override {
        if (PlayerAvatarAnimationTrigger* trigger = owner_.Get()) return trigger->ShowScreen();
        return korv::Task<void>::Completed();
    }
    std::int32_t screenPriority() const override { return 50; }

private:
    engine::core::ObjectRef<PlayerAvatarAnimationTrigger> owner_;
};

void PlayerAvatarAnimationTrigger::TeleportToAndHappy(EntityController& entity) {
    target = &entity;
    // One entry is kept for the component's lifetime, so OnDestroying can remove the same object
    // that was queued.
    if (!entry_) entry_ = std::make_shared<QueueEntry>(*this);
    AutoScreens::ShowLater(entry_, true, false);
}

korv::Task<void> PlayerAvatarAnimationTrigger::ShowScreen() {
    EntityController* entity = target.Get();
    PlayerAvatar* avatar = nullptr;
    if (entity == nullptr || !PlayerAvatar::TryGetInstance(avatar)) co_return;
    // A separate reference is needed because `target` may be changed during the await, while the
    // lock belongs to this entity.
    const engine::core::ObjectRef<EntityController> locked = entity;
    const std::shared_ptr<LockInstance> lock = entity->Lock(false);
    const PathDestination destination(*entity, "player", kBesideDistance);
    CloudId saved = CloudId::None;
    // Catching here lets a failed move still reach the release of the lock.
    try {
        (void)co_await avatar->MoveTo(saved, destination, configs::CharacterAnimationType::Happy, 0, ObstacleEffectType::None, true);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PlayerAvatarAnimationTrigger] The move failed: ") + error.what());
    }
    // A target destroyed meanwhile took its lock count with it.
    if (locked.Get() != nullptr) lock->Dispose();
}

void PlayerAvatarAnimationTrigger::OnDestroying() {
    // The entry's weak reference covers a turn that comes after destruction.
    if (entry_) AutoScreens::RemoveAutoScreen(entry_);
    entry_.reset();
}

}  // namespace tamrows::client
