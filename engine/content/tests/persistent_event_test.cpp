/*
 * Checks the order in which PersistentEvent runs its listeners, what a failing one does to the
 * rest, and how SendNamed reaches components. The fixture's two widgets write to one shared list
 * of calls, so order across objects shows as order in that list.
 */
#include "engine/content/persistent_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/send_named.h"
#include "engine/content/tests/support/content_fixtures.h"

namespace engine::content {
namespace {

using test_support::LogCapture;
using test_support::Widget;
using ::testing::ElementsAre;

struct EventTest : ::testing::Test {
    EventTest() {
        test_support::RegisterFixtures(types);
        // The member initialisers have already created both widgets when this body runs; they need
        // table declared before them.
        for (Widget* w : {&a, &b}) w->log = &calls;
    }
    ContentTypes types;
    core::ObjectTable table;
    std::vector<std::string> calls;
    Widget& a = table.Create("A").Add<Widget>();
    Widget& b = table.Create("B").Add<Widget>();
};

TEST_F(EventTest, RunsStoredListenersThenRunTimeOnesInOrder) {
    PersistentEvent select;
    auto first = select.AddListener([&] { calls.push_back("runtime 1"); });
    select.AddPersistent(types, a, "Press");
    auto second = select.AddListener([&] { calls.push_back("runtime 2"); });
    select.AddPersistent(types, b, "Say", "two");
    EXPECT_EQ(select.persistentCount(), 2u);
    select.Invoke();
    EXPECT_THAT(calls, ElementsAre("A.Press", "B.Say:two", "runtime 1", "runtime 2"));
    // A copy keeps the stored listeners only.
    calls.clear();
    PersistentEvent copy = select;
    copy.Invoke();
    EXPECT_THAT(calls, ElementsAre("A.Press", "B.Say:two"));
}

TEST_F(EventTest, LogsAFailingOrUnknownStoredListenerAndRunsTheOthers) {
    LogCapture errors(core::LogType::Error);
    LogCapture exceptions(core::LogType::Exception);
    PersistentEvent select;
    select.AddPersistent(types, a, "Open");
    select.AddPersistent(types, a, "Fail");
    select.AddPersistent(types, b, "Press");
    // Destroying the owner leaves the stored listener with a dead target; it is passed over and
    // adds no line to either log.
    core::Component& gone = table.Create("Gone").Add<Widget>();
    select.AddPersistent(types, gone, "Press");
    core::DestroyNow(&gone.Owner());
    auto runtime = select.AddListener([&] { calls.push_back("runtime"); });
    select.Invoke();
    EXPECT_THAT(calls, ElementsAre("B.Press", "runtime"));
    // An unknown name is logged as an error that gives the component type, while a throw is logged
    // as an exception with the object's path and the method.
    EXPECT_THAT(errors.lines, ElementsAre("[PersistentEvent] Widget has no invokable \"Open\""));
    EXPECT_THAT(exceptions.lines, ElementsAre("[PersistentEvent] A: Fail: pressed too hard"));
}

TEST_F(EventTest, SendNamedReachesEachComponentWithTheInvokable) {
    struct Plain : core::Component {};
    core::SceneObject& native = table.Create("MobileNative");
    native.Add<Plain>();
    native.Add<Widget>().log = &calls;
    native.Add<Widget>().log = &calls;
    // OnButton is registered for Widget::Say, so the calls are noted as Say. The Plain component
    // has no invokable and is not counted: 0 + 1 + 1 = 2.
    EXPECT_EQ(SendNamed(types, native, "OnButton", "1"), 2u);
    EXPECT_EQ(SendNamed(types, native, "Missing", "1"), 0u);
    EXPECT_THAT(calls, ElementsAre("MobileNative.Say:1", "MobileNative.Say:1"));
}

}  // namespace
}  // namespace engine::content
