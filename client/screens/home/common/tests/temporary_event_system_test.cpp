/*
 * Checks how the registry of temporary events orders, announces and forgets its entries, both when
 * used directly and through the world objects' slots. The tests act on one shared registry, set
 * the device clock through `now` and run frames by hand, while a subscription counts the notices
 * in `notices`. Because the registry outlives a test, the fixture empties it before and after each
 * one.
 */
#include "client/screens/home/common/temporary_event_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/screens/home/common/tests/support/test_temporary_event.h"
#include "client/startup/initialization.h"
#include "shared/framework/core/game_clock.h"

namespace tamrows::client::testing {
namespace {

// The names of the visible events, in order.
std::string Names(const TemporaryEventSystem& registry) {
    std::string names;
    for (const auto& event : registry.GetVisibleEvents()) {
        // The cast is unchecked, so each event a test adds must be a TestTemporaryEvent or derive
        // from it. The first name goes without a space: two events give "b a".
        names += (names.empty() ? "" : " ") + static_cast<const TestTemporaryEvent&>(*event).name;
    }
    return names;
}

class StubIconProvider final : public ISpecialIconProvider {
public:
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject&) override { return nullptr; }
};

// An event of a subclass, for the type question.
class SubclassEvent : public TestTemporaryEvent {
public:
    using TestTemporaryEvent::TestTemporaryEvent;
};

// The registry over the kernel's frame step (Frame runs one) with a device clock the test sets.
class TemporaryEventSystemTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        (void)schedule();  // the client's scheduler, made before any feature registers
        // The lambda reads `now` through the fixture at each query, so a test moves time by
        // assigning to it. TearDown has to take the clock away again, since the lambda would
        // otherwise outlive the fixture it points to.
        korv::GameClock::SetDeviceClock([this] { return now; });
        TemporaryEventSystem::Reset();
        changes = registry.changed.Subscribe([this] { ++notices; });
    }
    void TearDown() override {
        // Ends the subscription first, so the resets that follow cannot call back into a fixture
        // that is being taken down.
        changes = {};
        TemporaryEventSystem::Reset();
        WorldObjectServices::Reset();
        korv::GameClock::SetDeviceClock({});
        KernelTest::TearDown();
    }

    // Taken once and used across Reset calls, which therefore have to empty the registry in place
    // rather than replace it.
    TemporaryEventSystem& registry = TemporaryEventSystem::Current();
    engine::core::Subscription changes;
    int notices = 0;
    // At 1000 the events of MakeEvent have started, and those with an end such as 100 are past it;
    // the tests still expect them listed, as a passed end does not hide an event.
    std::int64_t now = 1000;
};

TEST_F(TemporaryEventSystemTest, VisibleEventsGoByEndTimeOpenEndedLastEqualEndsInTheOrderAdded) {
    struct Case {
        std::vector<std::pair<const char*, std::int32_t>> added;  // name, end (0: open-ended)
        const char* order;
    };
    // In the first case b (100) and d (200) lead, a and c share 300 and keep the order added, and
    // the open one comes last. The second shows that end 0 is not compared as a number: it follows
    // even 2000000000.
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
    // Changed without telling the registry, so the order has to come from the ends as they are at
    // the time of asking: 100 before 200 turns into 200 before open-ended.
    a->end = 0;
    EXPECT_EQ(Names(registry), "b a");
}

TEST_F(TemporaryEventSystemTest, ThreeAdditionsInOneFrameRaiseChangedOnceOnTheNextFrame) {
    for (const char* name : {"a", "b", "c"}) registry.Add(MakeEvent(name, 100));
    EXPECT_EQ(notices, 0) << "nothing is raised during the frame of the changes";
    Frame();
    EXPECT_EQ(notices, 1);
    Frame();
    EXPECT_EQ(notices, 1) << "one notice for the whole frame";
    registry.UpdateEvents();
    EXPECT_EQ(notices, 2) << "UpdateEvents raises it at once";
}

TEST_F(TemporaryEventSystemTest, OnlyRealChangesOfEventsAndProvidersAreNoticed) {
    struct Case {
        const char* what;
        std::function<void(TemporaryEventSystem&)> change;
        int notices;
    };
    const auto a = MakeEvent("a", 100);
    const auto provider = std::make_shared<StubIconProvider>();
    // The cases run in order on one registry and build on each other: the provider added in the
    // third is the one repeated in the fourth and removed in the sixth, so reordering them changes
    // the expected counts.
    const Case cases[] = {
        {"the same event again, a null one", [&](TemporaryEventSystem& r) { r.Add(a); r.Add(nullptr); }, 0},
        {"absent events", [&](TemporaryEventSystem& r) { r.Remove(MakeEvent("other", 100)); r.Remove(nullptr); }, 0},
        {"a provider", [&](TemporaryEventSystem& r) { r.AddSpecialIconProvider(provider); }, 1},
        {"the same provider again", [&](TemporaryEventSystem& r) { r.AddSpecialIconProvider(provider); }, 0},
        {"an absent provider", [&](TemporaryEventSystem& r) { r.RemoveSpecialIconProvider(std::make_shared<StubIconProvider>()); }, 0},
        {"the provider", [&](TemporaryEventSystem& r) { r.RemoveSpecialIconProvider(provider); }, 1},
        {"the event", [&](TemporaryEventSystem& r) { r.Remove(a); }, 1},
    };
    registry.Add(a);
    // Uses up the notice for adding `a`, so that the first case starts with nothing pending.
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices = 0;
        c.change(registry);
        Frame();
        EXPECT_EQ(notices, c.notices);
    }
    EXPECT_EQ(Names(registry), "");
    EXPECT_TRUE(registry.specialIconProviders().empty());
}

TEST_F(TemporaryEventSystemTest, AnEventBeforeItsStartIsHeldButNotListed) {
    const auto later = std::make_shared<TestTemporaryEvent>("later", 2000, 3000);
    registry.Add(later);
    registry.Add(std::make_shared<SubclassEvent>("now", 0, 5000));
    EXPECT_EQ(Names(registry), "now");
    EXPECT_TRUE(registry.HasTemporaryEvent<TestTemporaryEvent>()) << "a subclass counts";
    EXPECT_TRUE(registry.HasTemporaryEvent<SubclassEvent>());
    registry.Remove(registry.GetVisibleEvents().front());
    EXPECT_TRUE(registry.HasTemporaryEvent<TestTemporaryEvent>()) << "an event not yet visible counts";
    EXPECT_FALSE(registry.HasTemporaryEvent<SubclassEvent>());
    // Exactly the start time: the bound is inclusive.
    now = 2000;
    EXPECT_EQ(Names(registry), "later") << "listed from its start on";
}

TEST_F(TemporaryEventSystemTest, TheLastInteractedEventGoesWhenRemovedOrDropped) {
    auto kept = MakeEvent("kept", 100);
    registry.Add(kept);
    registry.SetLastInteractedEvent(kept);
    EXPECT_EQ(registry.lastInteractedEvent(), kept);
    // `kept` is still owned by the test here, so it is the removal that clears the entry and not
    // the end of the event.
    registry.Remove(kept);
    EXPECT_EQ(registry.lastInteractedEvent(), nullptr) << "a removed event is no longer the one to focus";

    auto dropped = MakeEvent("dropped", 100);
    registry.SetLastInteractedEvent(dropped);
    // Releases the only strong reference, as this event was never added to the registry.
    dropped.reset();
    EXPECT_EQ(registry.lastInteractedEvent(), nullptr) << "held weakly: nothing dangles";
}

TEST_F(TemporaryEventSystemTest, TheWorldObjectSlotsReachTheRegistryAndResetEmptiesIt) {
    WorldObjectServices& services = WorldObjectServices::Current();
    // Installing also empties the registry, so it has to come before the additions.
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
TEST_F(TemporaryEventSystemTest, ChangesDuringTheClientsTeardownScheduleAndRaiseNothing) {
    const auto event = MakeEvent("a", 100);
    const auto provider = std::make_shared<StubIconProvider>();
    registry.Add(event);
    registry.AddSpecialIconProvider(provider);
    // Lets the pending notice out, one for both additions, so that the checks below start from 1
    // with nothing waiting.
    Frame();
    ASSERT_EQ(notices, 1);

    // The client's global object, with its scheduler, goes first; features held elsewhere drop
    // their entries as they die after it.
    GlobalScripts::Destroy();
    registry.Remove(event);
    registry.RemoveSpecialIconProvider(provider);
    EXPECT_EQ(notices, 1) << "nothing is raised to subscribers of the ended client";
    EXPECT_EQ(FrameSchedule::Existing(), nullptr) << "no scheduler is made on the dying global object";

    // The next run starts over: without a scheduler a change is raised at once again.
    TemporaryEventSystem::Reset();
    // Reaches 2 with no Frame call. It also shows that the subscription survives Reset and that
    // Reset itself raises no notice.
    registry.Add(MakeEvent("b", 100));
    EXPECT_EQ(notices, 2);
}

}  // namespace tamrows::client::testing
