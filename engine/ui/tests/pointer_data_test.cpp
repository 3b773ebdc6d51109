#include "engine/ui/pointer_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/tests/support/pointer_stage.h"

namespace engine::ui::testing {
namespace {

TEST(DispatchTest, GoesUpToTheFirstObjectWithAnEnabledReceiverThatTakesIt) {
    Stage stage;
    Log_& log = stage.log;
    core::SceneObject& parent = *stage.screen.Children()[2];
    core::SceneObject& child = *parent.Children()[0];
    PointerData data;
    const auto deliver = [](PointerDownReceiver& r, PointerData& d) { r.OnPointerDown(d); };
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, deliver), &parent);
    EXPECT_EQ(FindReceiverObject<PointerClickReceiver>(&child), &parent);

    // A disabled receiver is skipped: the walk goes on up.
    Recorder& off = child.Add<Recorder>(log, "/off");
    off.SetEnabled(false);
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, deliver), &parent);
    // A refusing fn keeps that receiver from the event; the others on the object take it.
    Recorder& refused = parent.Add<Recorder>(log, "/refused");
    const auto refuse = [&](PointerDownReceiver& r, PointerData& d) {
        if (&r == static_cast<PointerDownReceiver*>(&refused)) return false;
        r.OnPointerDown(d);
        return true;
    };
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, refuse), &parent);
    EXPECT_EQ(Dispatch<PointerDownReceiver>(&child, data, [](PointerDownReceiver&, PointerData&) { return false; }),
              nullptr);
    EXPECT_EQ(log, (Log_{"Parent down", "Parent down", "Parent down"}));
    EXPECT_EQ(Dispatch<PointerDownReceiver>(nullptr, data, deliver), nullptr);

    // The event system's HitAll is every tester's hits at the pointer, best first.
    data.position = Stage::At("Parent");
    std::vector<UiHit> hits(3);
    PointerEvents::Current()->HitAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &child);
    EXPECT_EQ(hits[1].object, &parent);
}

}  // namespace
}  // namespace engine::ui::testing
