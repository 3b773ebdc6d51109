/*
 * Turns a tap into a granted item stack and shows that stack's icon on the object. Spawning starts
 * the icon load, and each tap starts an award request; both run as coroutines that nobody waits
 * for. Each coroutine therefore holds an ObjectRef and resolves it again after its wait, since the
 * object may be destroyed in between.
 */
#include "client/world_objects/features/cheat_item_source_behaviour.h"

#include <string>

#include "client/presentation/reward_icons.h"
#include "client/world_objects/detail/keyboard.h"
#include "engine/core/object_table.h"
#include "shared/cheats/cheat_award.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/icon.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {

void CheatItemSourceBehaviour::OnCreated() {
    EntityBehaviour::OnCreated();
    // Destroys the whole owning scene object, not only this component.
    if (!korv::BuildVersion::SoftCheats) engine::core::Destroy(&Owner());
}

void CheatItemSourceBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    AwaitableExtensions::Eat(LoadIcon());
}

korv::Task<void> CheatItemSourceBehaviour::LoadIcon() {
    const std::shared_ptr<Icon> icon = ItemStackExtensions::GetIcon(result);
    if (icon == nullptr) co_return;
    const engine::core::ObjectRef<CheatItemSourceBehaviour> self(this);
    std::shared_ptr<Sprite> sprite = co_await icon->Load();
    CheatItemSourceBehaviour* behaviour = self.Get();
    if (behaviour == nullptr) co_return;
    // The member takes ownership first, because the display below receives only a raw pointer into
    // it.
    behaviour->icon_ = std::move(sprite);
    if (engine::render::SpriteDisplay* display = behaviour->renderer.Get()) display->sprite = reinterpret_cast<const engine::render::Sprite*>(behaviour->icon_.get());
}

void CheatItemSourceBehaviour::Tap(engine::ui::PointerData*) {
    // Works on a copy, so the multiplication never builds up in the configured stack: with 5 items
    // set, a tap with the key held asks for 50 and the next plain tap for 5 again.
    configs::ItemStack stack = result;
    if (detail::LeftControlHeld()) stack = stack.Multiply(10);
    AwaitableExtensions::Eat(Award(stack));
}

korv::Task<void> CheatItemSourceBehaviour::Award(configs::ItemStack stack) {
    const engine::core::ObjectRef<CheatItemSourceBehaviour> self(this);
    auto request = std::make_shared<Cheat::Award>();
    request->awards = {stack};
    std::shared_ptr<Inventory::RewardsResponse> response;
    try {
        response = co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[CheatItemSourceBehaviour] The award failed: ") + error.what());
        co_return;
    }
    CheatItemSourceBehaviour* behaviour = self.Get();
    // A null response drops nothing, and neither does an object that went away during the request.
    if (behaviour == nullptr || response == nullptr) co_return;
    RewardIcons::SpawnRewards(*response, behaviour->Owner(), RewardSpawnAnimation::Drop);
}

}  // namespace tamrows::client
