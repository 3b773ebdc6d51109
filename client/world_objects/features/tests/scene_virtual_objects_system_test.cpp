/*
 * Checks how the system turns a provider's key and value list into spawned entities, and keeps
 * them in step with later lists, removals and scene changes. ScriptedProvider answers with the
 * list a test set, logs spawns and destructions, and can hold a spawn open until Finish completes
 * its task. VirtualWorld pairs a world with an initialised system. A typical test loads a scene,
 * registers a provider, changes its list, refreshes and compares the log, which accumulates until
 * TakeLog empties it.
 */
#include "client/world_objects/features/scene_virtual_objects_system.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client::testing {
namespace {

using Listed = std::vector<std::pair<int, std::string>>;

// A provider whose list the test sets and whose spawns it completes: each spawn creates an
// entity object at once but yields it only when the test finishes the spawn (or at once with
// `instant`); spawns and destructions are logged as "spawn <key>=<value>", "destroy <key>=<value>".
class ScriptedProvider final : public ISceneVirtualObjectsProvider<int, std::string> {
public:
    // The label goes in front of each log line, so two providers that write into one shared order
    // can be told apart.
    explicit ScriptedProvider(World& world, std::string label = "") : world_(world), label_(std::move(label)) {}

    Listed listed;
    // Read at each spawn, so a test may switch it between refreshes: a spawn already held open
    // stays open, later ones finish at once.
    bool instant = true;
    // Keys whose spawn fails.
    std::vector<int> failing;
    std::vector<std::string> log;
    // A log shared with other providers, when set.
    std::vector<std::string>* order = nullptr;
    std::map<int, korv::TaskCompletionSource<EntityController*>> pending;
    // The latest object made for each key. A raw pointer cannot tell whether its object still
    // exists, so Finish and Destroyed ask refs_ instead.
    std::map<int, EntityController*> created;

    Listed GetVirtualObjectsOnScene(const std::shared_ptr<configs::SceneData>&) override { return listed; }
    korv::Task<EntityController*> SpawnObject(GameScene&, const int& key, const std::string& value) override {
        // Logged before the failure check, so a failed attempt leaves a spawn line too and
        // attempts can be counted.
        log.push_back(label_ + "spawn " + std::to_string(key) + "=" + value);
        if (order != nullptr) order->push_back(log.back());
        if (std::find(failing.begin(), failing.end(), key) != failing.end()) {
            // The failure travels in the returned task and is not thrown from the call; no object
            // and no pending entry is made for the key.
            return korv::Task<EntityController*>::FromException(std::make_exception_ptr(std::runtime_error("no template")));
        }
        EntityController* object = Create(key);
        if (instant) return korv::Task<EntityController*>::FromResult(object);
        // A fresh source replaces the one an earlier spawn of the same key left behind, which may
        // already have its result.
        pending[key] = {};
        return pending[key].GetTask();
    }
    void DestroyObject(EntityController& object, const int& key, const std::string& value) override {
        log.push_back(label_ + "destroy " + std::to_string(key) + "=" + value);
        // The destruction itself is left to the base implementation, so tests can check its effect
        // on the entity and not just the call.
        ISceneVirtualObjectsProvider::DestroyObject(object, key, value);
    }
    // Yields the key's object; one that went with a scene that was unloaded meanwhile is made
    // anew, as a real provider spawns into the scene that is loaded when it finishes.
    void Finish(int key) {
        if (refs_.at(key).Get() == nullptr) Create(key);
        // Read after a possible Create, so the result is the new object. A key that was never
        // spawned makes the lookups throw.
        pending.at(key).SetResult(created.at(key));
    }
    // True for an object that is already gone as well as for one that still exists but is marked,
    // so it can be asked right after a destruction without running a frame.
    bool Destroyed(int key) const {
        EntityController* object = refs_.at(key).Get();
        return object == nullptr || object->Owner().IsMarkedForDestroy();
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

private:
    EntityController* Create(int key) {
        EntityController* object = &world_.table().Create("virtual " + std::to_string(key)).Add<EntityController>();
        created[key] = object;
        refs_[key] = object;
        return object;
    }

    World& world_;
    std::string label_;
    std::map<int, engine::core::ObjectRef<EntityController>> refs_;
};

// The world with the system initialised over its controller; no scene loaded yet.
struct VirtualWorld {
    VirtualWorld() { system.Init(); }
    ~VirtualWorld() { system.Dispose(); }
    void Load(const configs::ISceneLoader& scene) { world.Run(world.controller->LoadScene(scene, nullptr, "")); }

    // Declared before the system, so it is built first and destroyed last; Dispose runs in the
    // destructor body while both still exist.
    World world;
    SceneVirtualObjectsSystem system;
};

// New keys are spawned before unlisted ones are destroyed, and destruction runs from the last
// entry back: going from keys 1, 2, 3 to an empty list logs 3, 2, 1. A mere change of order logs
// nothing.
TEST(SceneVirtualObjectsSystem, ARefreshSpawnsNewKeysDestroysUnlistedOnesFromTheLastAndLeavesTheRest) {
    struct Case {
        const char* name;
        Listed first;
        Listed second;
        std::vector<std::string> secondLog;
    };
    // Entries are matched by key alone: when key 2 goes from b to B it is neither spawned again
    // nor destroyed, and the log holds just the line for key 1.
    const std::vector<Case> cases = {
        {"one key leaves, one comes", {{1, "a"}, {2, "b"}, {3, "c"}}, {{2, "b"}, {3, "c"}, {4, "d"}}, {"spawn 4=d", "destroy 1=a"}},
        // The value a key was spawned with stays the entry's, so its destruction names it.
        {"a changed value", {{1, "a"}, {2, "b"}}, {{2, "B"}}, {"destroy 1=a"}},
        {"everything leaves", {{1, "a"}, {2, "b"}, {3, "c"}}, {}, {"destroy 3=c", "destroy 2=b", "destroy 1=a"}},
        {"the same list", {{1, "a"}, {2, "b"}}, {{2, "b"}, {1, "a"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualWorld w;
        w.Load(*w.world.lagoon);
        ScriptedProvider provider(w.world);
        provider.listed = c.first;
        w.system.AddVirtualObjectsProvider(provider);
        // One spawn line per listed key; taking the log here leaves only the refresh's own lines
        // for the next comparison.
        ASSERT_EQ(provider.TakeLog().size(), c.first.size());
        // Copied before the refresh, because a second spawn of a kept key would overwrite its
        // entry in created and hide the change.
        const auto before = provider.created;
        provider.listed = c.second;
        w.system.RefreshVirtualObjectsProvider(provider);
        EXPECT_EQ(provider.TakeLog(), c.secondLog);
        for (const auto& [key, value] : c.second) {
            if (!before.contains(key)) continue;
            EXPECT_EQ(w.system.TryGetSpawnedEntityByKey(provider, key), before.at(key)) << "key " << key << " kept its object";
            EXPECT_FALSE(provider.Destroyed(key));
        }
    }
}

// A running spawn is not cut short: its object is destroyed once the task yields it, whether the
// provider was removed or the key left the list.
TEST(SceneVirtualObjectsSystem, ADestructionDuringARunningSpawnWaitsForItsEnd) {
    struct Case {
        const char* name;
        bool remove;  // else a refresh no longer lists the key
    };
    for (const Case& c : {Case{"the provider is removed", true}, Case{"the key is no longer listed", false}}) {
        SCOPED_TRACE(c.name);
        VirtualWorld w;
        w.Load(*w.world.lagoon);
        ScriptedProvider provider(w.world);
        // Has to be set before the provider is added, since adding it with a scene loaded spawns
        // its keys at once.
        provider.instant = false;
        provider.listed = {{7, "x"}};
        w.system.AddVirtualObjectsProvider(provider);
        EXPECT_TRUE(w.system.GetAllSpawnedEntitiesByProvider(provider).empty()) << "not spawned while its task runs";
        provider.TakeLog();
        if (c.remove) {
            w.system.RemoveVirtualObjectsProvider(provider);
        } else {
            provider.listed = {};
            w.system.RefreshVirtualObjectsProvider(provider);
        }
        EXPECT_TRUE(provider.TakeLog().empty());
        EXPECT_FALSE(provider.Destroyed(7));
        // The destruction happens inside this call; no frame is run before the checks below.
        provider.Finish(7);
        EXPECT_EQ(provider.TakeLog(), std::vector<std::string>{"destroy 7=x"});
        EXPECT_TRUE(provider.Destroyed(7));
        EXPECT_EQ(w.system.TryGetSpawnedEntityByKey(provider, 7), nullptr);
    }
}

TEST(SceneVirtualObjectsSystem, AnObjectWhoseProviderIsGoneWhenItsSpawnEndsIsStillDestroyed) {
    VirtualWorld w;
    w.Load(*w.world.lagoon);
    auto provider = std::make_unique<ScriptedProvider>(w.world);
    provider->instant = false;
    provider->listed = {{1, "a"}};
    w.system.AddVirtualObjectsProvider(*provider);
    w.system.RemoveVirtualObjectsProvider(*provider);
    // Source and object are copied out first, since the provider's maps go with it. The copied
    // source still completes the task the system waits on.
    auto source = provider->pending.at(1);
    EntityController* object = provider->created.at(1);
    provider.reset();
    source.SetResult(object);
    // The provider no longer exists, so there is no log to read; the mark on the entity shows the
    // destruction.
    EXPECT_TRUE(object->Owner().IsMarkedForDestroy());
}

// A failed key keeps an entry without an object. That entry blocks another attempt, is left out of
// the spawned list, and goes without a destroy call once the key is unlisted.
TEST(SceneVirtualObjectsSystem, AFailedSpawnIsLoggedAndNotRetriedWhileListedAndItsRemovalDestroysNothing) {
    VirtualWorld w;
    w.Load(*w.world.lagoon);
    ScriptedProvider provider(w.world);
    provider.failing = {2};
    provider.listed = {{1, "a"}, {2, "b"}};
    w.system.AddVirtualObjectsProvider(provider);
    EXPECT_TRUE(w.world.Logged("[SceneVirtualObjectsSystem] A virtual object failed to spawn: no template"));
    w.system.RefreshVirtualObjectsProvider(provider);
    // The log covers both the registration and the refresh, so two lines for two keys mean that
    // the refresh spawned nothing.
    EXPECT_EQ(provider.TakeLog(), (std::vector<std::string>{"spawn 1=a", "spawn 2=b"})) << "no second attempt";
    const auto spawned = w.system.GetAllSpawnedEntitiesByProvider(provider);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].first, 1);
    provider.listed = {{1, "a"}};
    w.system.RefreshVirtualObjectsProvider(provider);
    EXPECT_TRUE(provider.TakeLog().empty());
    // Listed again after it left: a new entry, so a new attempt.
    provider.listed = {{1, "a"}, {2, "b"}};
    w.system.RefreshVirtualObjectsProvider(provider);
    EXPECT_EQ(provider.TakeLog(), std::vector<std::string>{"spawn 2=b"});
}

TEST(SceneVirtualObjectsSystem, ProvidersRegisteredWithoutASceneWaitAndAreRefreshedInRegistrationOrder) {
    VirtualWorld w;
    // Constructed before the provider that is registered first, so the expected order A, B follows
    // registration and not construction.
    ScriptedProvider second(w.world, "B ");
    ScriptedProvider first(w.world, "A ");
    first.listed = {{1, "a"}};
    second.listed = {{1, "b"}};
    std::vector<std::string> order;
    first.order = second.order = &order;
    w.system.AddVirtualObjectsProvider(first);
    w.system.AddVirtualObjectsProvider(second);
    // The repeated registration neither adds a second entry nor moves the provider behind the
    // other one.
    w.system.AddVirtualObjectsProvider(first);
    w.system.RefreshVirtualObjectsProvider(first);
    EXPECT_TRUE(first.log.empty() && second.log.empty()) << "nothing before a scene loads";
    EXPECT_TRUE(w.system.GetAllSpawnedEntitiesByProvider(first).empty());
    w.Load(*w.world.lagoon);
    EXPECT_EQ(order, (std::vector<std::string>{"A spawn 1=a", "B spawn 1=b"})) << "registered twice, refreshed once";
    EXPECT_NE(w.system.currentScene(), nullptr);
}

// VirtualWorld is not used because it builds the world before the system, and here the system must
// be initialised while there is no world yet.
TEST(SceneVirtualObjectsSystem, ASystemMadeBeforeTheWorldControllerFollowsItFromItsFirstProvider) {
    SceneVirtualObjectsSystem system;
    system.Init();
    World world;
    world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    ScriptedProvider provider(world);
    provider.listed = {{1, "a"}};
    system.AddVirtualObjectsProvider(provider);
    EXPECT_EQ(provider.TakeLog(), std::vector<std::string>{"spawn 1=a"}) << "the current scene, reported at once";
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    EXPECT_EQ(provider.TakeLog(), std::vector<std::string>{"spawn 1=a"});
    // Called by hand while the world still exists: the world is declared later and so is destroyed
    // before the system.
    system.Dispose();
}

TEST(SceneVirtualObjectsSystem, ASceneChangeDropsThePreviousScenesEntriesSoListedKeysSpawnAnew) {
    VirtualWorld w;
    w.Load(*w.world.lagoon);
    ScriptedProvider provider(w.world);
    provider.listed = {{1, "a"}, {2, "b"}};
    w.system.AddVirtualObjectsProvider(provider);
    // Keys 1 and 2 are already spawned by now; only key 3, listed next, is held open across the
    // scene change.
    provider.instant = false;
    provider.listed = {{1, "a"}, {2, "b"}, {3, "c"}};
    w.system.RefreshVirtualObjectsProvider(provider);
    provider.TakeLog();
    provider.listed = {{1, "a"}};
    // Switched back before the load, so key 1 finishes at once in the new scene while key 3 stays
    // pending.
    provider.instant = true;
    w.Load(*w.world.home);
    // Nothing is destroyed for the objects that went with their scene; key 1 is spawned here.
    EXPECT_EQ(provider.TakeLog(), std::vector<std::string>{"spawn 1=a"});
    EXPECT_EQ(w.system.TryGetSpawnedEntityByKey(provider, 2), nullptr);
    // The spawn that ran across the change is destroyed when it ends.
    provider.Finish(3);
    EXPECT_EQ(provider.TakeLog(), std::vector<std::string>{"destroy 3=c"});
    const auto spawned = w.system.GetAllSpawnedEntitiesByProvider(provider);
    ASSERT_EQ(spawned.size(), 1u);
    // Create overwrote the entry for key 1 in the second scene, so this compares with the new
    // object and not the one from the lagoon.
    EXPECT_EQ(spawned[0].second, provider.created.at(1));
}

TEST(SceneVirtualObjectsSystem, QueriesOnAnUnregisteredProviderGiveNothing) {
    VirtualWorld w;
    w.Load(*w.world.lagoon);
    ScriptedProvider provider(w.world);
    provider.listed = {{1, "a"}};
    EXPECT_TRUE(w.system.GetAllSpawnedEntitiesByProvider(provider).empty());
    EXPECT_EQ(w.system.TryGetSpawnedEntityByKey(provider, 1), nullptr);
    // A refresh does not register the provider on the side: a scene is loaded and key 1 is listed,
    // yet nothing is spawned.
    w.system.RefreshVirtualObjectsProvider(provider);
    w.system.RemoveVirtualObjectsProvider(provider);
    EXPECT_TRUE(provider.log.empty());
}

}  // namespace
}  // namespace tamrows::client::testing
