#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/features/tests/support/node_world.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {

// A node behaviour of the tests: it counts its calls and may keep its record after completion.
class CountingBehaviour final : public ExpeditionBehaviour {
public:
    explicit CountingBehaviour(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    void Stop() override {
        ++stops;
        ExpeditionBehaviour::Stop();
    }
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> record) override {
        ++updates;
        ExpeditionBehaviour::UpdateProgress(std::move(record));
    }
    int stops = 0;
    int updates = 0;

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

// Counts its entity's state updates: each asks the spawn handler, a role the expedition map
// objects leave to the entity's own behaviours.
class RedrawCounter final : public EntityBehaviour, public IEntitySpawnHandler {
public:
    bool shouldSpawn() const override {
        ++count;
        return true;
    }
    bool unspawnedStatePossible() const override { return false; }
    mutable int count = 0;
};

// The node world with the expeditions' slots installed, the loaded configs holding the test's
// expeditions besides the world's scenes, and an expedition system made for them; requests play
// locally through the shared modules (PlayNext). Everything the system queued is ended before the
// world goes.
class ExpeditionWorld : public NodeWorld {
public:
    ExpeditionWorld();
    ~ExpeditionWorld();

    // Loads the expeditions as configs (after the world's scenes) and makes the system over them;
    // the system refreshes at once (the module's subscription) unless `init` is false.
    ExpeditionSystem& Start(std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions, bool init = true);
    // The requests of type T sent so far.
    template <class T>
    std::size_t Count() const {
        return Sent<T>().size();
    }
    // Plays every pending request, then runs frames.
    void PlayAll(int frames = 2);
    // An entity `name` at the screen centre (the lagoon's object 3: radius 1, a 2 x 2 x 2 box);
    // `before` adds its own behaviours before it is attached and activated.
    EntityController& CentreEntity(const char* name, const std::function<void(EntityController&)>& before = {});
    // Hands the module's record of the node of `behaviour` (or none) to it, which attaches its map
    // object to `entity` the first time; the entity redraws. The map object T, or null.
    template <class T>
    T* Bind(ExpeditionBehaviour& behaviour, EntityController& entity) {
        std::shared_ptr<configs::ExpeditionNodeProgress> record;
        (void)running->progress.TryGetValue(behaviour.node()->fileId, record);
        behaviour.UpdateProgress(record);
        if (entity.GetBehaviour<T>() == nullptr) behaviour.AddBehaviour(entity);
        entity.UpdateState();
        Frames(1);
        return entity.GetBehaviour<T>();
    }

    std::shared_ptr<ExpeditionSystem> system;
};

// A recorder of what the walker reports.
class ItemSink final : public IExpeditionSystemInternals {
public:
    void AddExpeditionItemProducer(const configs::IExpeditionItemProducer&) override { ++producers; }
    void AddExpeditionItemConsumer(const configs::IExpeditionItemConsumer&) override { ++consumers; }
    int producers = 0;
    int consumers = 0;
};

}  // namespace tamrows::client::testing
