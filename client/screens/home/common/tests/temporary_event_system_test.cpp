#include "client/screens/home/common/temporary_event_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/screens/home/common/tests/support/test_temporary_event.h"
#include "client/startup/initialization.h"

namespace tamrows::client::testing {
namespace {

// The names of the visible events, in order.
std::string Names(const TemporaryEventSystem& registry) {
    std::string names;
    for (const auto& event : registry.GetVisibleEvents()) {
        names += (names.empty() ? "" : " ") + static_cast<const TestTemporaryEvent&>(*event).name;
    }
    return names;
}

class StubIconProvider final : public ISpecialIconProvider {
public:
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject&) override { return nullptr; }
};

class TemporaryEventSystemTest : public ::testing::Test {
protected:
    TemporaryEventSystemTest() {
        TemporaryEventSystem::Reset();
        changes = registry.changed.Subscribe([this] { ++notices; });
    }
    ~TemporaryEventSystemTest() override {
        TemporaryEventSystem::Reset();
        WorldObjectServices::Reset();
    }

    TemporaryEventSystem& registry = TemporaryEventSystem::Current();
    engine::core::Subscription changes;
    int notices = 0;
};

TEST_F(TemporaryEventSystemTest, VisibleEventsGoByEndTimeOpenEndedLastEqualEndsInTheOrderAdded) {
    struct Case {
        std::vector<std::pair<const char*, std::int32_t>> added;  // name, end (0: open-ended)
        const char* order;
    };
    const Case cases[] = {
        {{{"a", 300}, {"open", 0}, {"b", 100}, {"c", 300}, {"d", 200}}, "b d a c open"},
        {{{"open1", 0}, {"open2", 0}, {"late", 2000000000}}, "late open1 open2"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        TemporaryEventSystem::Reset();
        for (const auto& [name, end] : c.added) registry.Add(MakeEvent(name, end));
        EXPECT_EQ(Names(registry), c.order);
    }
}

TEST_F(TemporaryEventSystemTest, AnEventWhoseEndMovesTakesItsNewPlace) {
    const auto a = MakeEvent("a", 100);
    registry.Add(a);
    registry.Add(MakeEvent("b", 200));
    a->end = 0;
    EXPECT_EQ(Names(registry), "b a");
}

TEST_F(TemporaryEventSystemTest, OnlyRealChangesAreNoticedAndAnEventIsKeptOnce) {
    const auto a = MakeEvent("a", 100);
    registry.Add(a);
    registry.Add(a);
    registry.Add(nullptr);
    EXPECT_EQ(Names(registry), "a");
    EXPECT_EQ(notices, 1);
    registry.Remove(MakeEvent("other", 100));
    registry.Remove(nullptr);
    EXPECT_EQ(notices, 1);
    registry.Remove(a);
    EXPECT_EQ(Names(registry), "");
    EXPECT_EQ(notices, 2);
}

TEST_F(TemporaryEventSystemTest, TheLastInteractedEventGoesWhenRemovedOrDropped) {
    auto kept = MakeEvent("kept", 100);
    registry.Add(kept);
    registry.SetLastInteractedEvent(kept);
    EXPECT_EQ(registry.lastInteractedEvent(), kept);
    registry.Remove(kept);
    EXPECT_EQ(registry.lastInteractedEvent(), nullptr) << "a removed event is no longer the one to focus";

    auto dropped = MakeEvent("dropped", 100);
    registry.SetLastInteractedEvent(dropped);
    dropped.reset();
    EXPECT_EQ(registry.lastInteractedEvent(), nullptr) << "held weakly: nothing dangles";
}

TEST_F(TemporaryEventSystemTest, TheWorldObjectSlotsReachTheRegistryAndResetEmptiesIt) {
    WorldObjectServices& services = WorldObjectServices::Current();
    InstallTemporaryEventServices(services);
    const auto a = MakeEvent("a", 100);
    services.addTemporaryEvent(a);
    services.addTemporaryEvent(MakeEvent("b", 50));
    services.setLastInteractedEvent(a);
    const auto provider = std::make_shared<StubIconProvider>();
    services.addSpecialIconProvider(provider);
    services.addSpecialIconProvider(provider);
    EXPECT_EQ(Names(registry), "b a");
    EXPECT_EQ(services.lastInteractedEvent(), a);
    EXPECT_EQ(registry.specialIconProviders().size(), 1u);

    services.removeTemporaryEvent(a);
    services.removeSpecialIconProvider(provider);
    EXPECT_EQ(Names(registry), "b");
    EXPECT_EQ(services.lastInteractedEvent(), nullptr);
    EXPECT_TRUE(registry.specialIconProviders().empty());

    services.addSpecialIconProvider(provider);
    registry.SetLastInteractedEvent(registry.GetVisibleEvents().front());
    TemporaryEventSystem::Reset();
    EXPECT_EQ(Names(registry), "");
    EXPECT_EQ(registry.lastInteractedEvent(), nullptr);
    EXPECT_TRUE(registry.specialIconProviders().empty());
}

TEST_F(TemporaryEventSystemTest, EachStartUpAndEachReInitialisationBeginWithAnEmptyRegistry) {
    // What a run before left behind.
    registry.Add(MakeEvent("stale", 100));
    registry.AddSpecialIconProvider(std::make_shared<StubIconProvider>());
    WorldObjectServices& services = WorldObjectServices::Current();
    InstallTemporaryEventServices(services);
    EXPECT_EQ(Names(registry), "");
    EXPECT_TRUE(registry.specialIconProviders().empty());

    services.addSpecialIconProvider(std::make_shared<StubIconProvider>());
    services.addTemporaryEvent(MakeEvent("a", 100));
    Initialization::OnResetStaticState();
    EXPECT_EQ(Names(registry), "");
    EXPECT_TRUE(registry.specialIconProviders().empty()) << "a re-initialisation empties it too";
}

}  // namespace
}  // namespace tamrows::client::testing
