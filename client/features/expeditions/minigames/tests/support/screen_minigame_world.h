#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/kernel/user_global.h"
#include "client/world/world_services.h"

namespace tamrows::client::testing {

// A screen mini-game's world: a mini-game node with an entry fee of 5 coins on the centre entity
// (carrying the map behaviour T, which `setUp` fills before it attaches), the node's client logic
// carrying the entity's start and completion requests, the start screen loaded bare and 10 coins.
template <class T>
struct ScreenMinigameWorld {
    explicit ScreenMinigameWorld(const char* entityName, std::function<void(T&)> setUp = {}) {
        node = configs::testing::MakeNode<configs::ENodeMinigame>(1, "game");
        node->requiredItems = {configs::ItemStack::Money(5)};
        w.Run({node});
        logic = std::make_shared<ExpeditionClientLogic>(node);
        WorldServices& world = WorldServices::Current();
        world.startExpeditionNode = [this](const configs::ExpeditionNode&) { return Sent(logic->Start()); };
        world.completeExpeditionNode = [this](const configs::ExpeditionNode&) { return Sent(logic->Complete(0, 0)); };
        (void)w.LoadScreen<StartMinigameScreen>("StartMinigameScreen");
        EntityController& entity = w.CentreEntity(entityName, [this, &setUp](EntityController& e) {
            T& behaviour = e.Owner().Add<T>();
            behaviour.node = node;
            if (setUp) setUp(behaviour);
        });
        minigame = entity.GetBehaviour<T>();
        SetMoney(10);
        // No shortage flow of another initialisation counts as open.
        UserGlobal::EnsureEnoughInProgress = -1;
    }
    ~ScreenMinigameWorld() {
        UserGlobal::EnsureEnoughInProgress = 0;
        WorldServices::Reset();
    }
    ScreenMinigameWorld(const ScreenMinigameWorld&) = delete;
    ScreenMinigameWorld& operator=(const ScreenMinigameWorld&) = delete;

    template <class R>
    static korv::Task<bool> Sent(std::shared_ptr<R> request) {
        if (request == nullptr) co_return false;
        co_await *request;
        co_return true;
    }
    void SetMoney(std::int32_t count) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        w.profile.inventory.NotifyChanges();
    }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeMinigame> node;
    std::shared_ptr<ExpeditionClientLogic> logic;
    T* minigame = nullptr;
};

}  // namespace tamrows::client::testing
