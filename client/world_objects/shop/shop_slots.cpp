/*
 * Connects the gift and reward popups and the decoration services to the shop by filling their
 * callback slots. The gift lambdas look up the world when they are called, so no world is needed
 * at installation.
 */
#include "client/widgets/popups/gifts_screen.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world/player_control.h"
#include "client/world/world_controller.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/shop/shop_item.h"
#include "client/world_objects/shop/shop_system.h"

namespace tamrows::client {

namespace {

// The co_await drops the result of the move, which leaves a plain void task.
korv::Task<void> MoveHome() { (void)co_await PlayerControl::MoveToScene(nullptr, true, false); }

}  // namespace

void InstallShopSlots() {
    GiftView::isAtHome = [] {
        const WorldController* world = WorldController::Instance();
        return world != nullptr && world->atHome();
    };
    GiftView::placeDecor = [](std::shared_ptr<configs::PlayerNonPersistentEntityData> decor, engine::math::Vector2 from,
                              const configs::PlayerMapObjectAward& award) {
        const WorldController* world = WorldController::Instance();
        // Away from home the caller gets a finished task holding false, and homeScene() is not
        // reached.
        if (world == nullptr || !world->atHome()) return korv::Task<bool>::FromResult(false);
        // The award is copied into a by-value parameter, so the coroutine does not depend on the
        // caller's reference.
        return ShopitemNonPersistent::PlaceDecor(world->homeScene(), from, std::move(decor),
                                                 ShopitemNonPersistent::PlaceDecorMode::PendingReward, false, award);
    };
    GiftView::moveToHome = [] { return MoveHome(); };
    RewardScreen::markAsNewShopItems = [](const std::vector<configs::ItemStack>& rewards) { ShopSystem::MarkAsNewShopItems(rewards); };
    // A stored object's entry counts as seen.
    DecorObjectServices::Current().addKnownShopItem = [](korv::ItemId item) { ShopSystem::knownSet().Add(item); };
}

}  // namespace tamrows::client
