/*
 * Checks that the offer wall widget mirrors its front: the button body, the exclamation mark and
 * the notifier are compared with the answers of a scripted front. The front registers itself for
 * as long as it lives, so a test chooses between having a front and having none simply by
 * declaring one. Each test wires the widget on an inactive object and then activates it, since
 * enabling is the step under test.
 */
#include <gtest/gtest.h>

#include "client/gui/core/tests/support/gui_world.h"
#include "client/widgets/offerwall_widget.h"

namespace tamrows::client::testing {
namespace {

// A front whose answers the test sets, counting the offer walls it was asked to show.
class ScriptedOfferwallFront final : public IOfferwallFront {
public:
    // Lifetime is registration: the destructor takes the front away again, so a front from one
    // test is not left behind for the next.
    ScriptedOfferwallFront() { Register(this); }
    ~ScriptedOfferwallFront() override { Unregister(this); }
    bool IsAvailable() const override { return available; }
    bool NotificationShowing() const override { return notification; }
    void ShowOfferwall() override { ++shown; }
    korv::Event<>& onUpdateNotification() override { return changed; }

    bool available = false;
    bool notification = false;
    int shown = 0;
    korv::Event<> changed;
};

class OfferwallWidgetTest : public ::testing::Test {
protected:
    OfferwallWidget& Widget() {
        // The object is inactive before the widget is added, so enabling waits until the test
        // activates it, with the part references below already set.
        object.SetActive(false);
        auto& widget = object.Add<OfferwallWidget>();
        widget.body = engine::core::ObjectRef<engine::core::SceneObject>(&body);
        widget.offerwallNotifierBody = engine::core::ObjectRef<engine::core::SceneObject>(&notifier);
        widget.excMark = engine::core::ObjectRef<engine::core::SceneObject>(&excMark);
        return widget;
    }

    GuiWorld world;
    engine::core::SceneObject& object = world.Object("Offerwall");
    engine::core::SceneObject& body = world.Object("Body", &object);
    engine::core::SceneObject& notifier = world.Object("Notifier", &object);
    engine::core::SceneObject& excMark = world.Object("ExcMark", &object);
};

TEST_F(OfferwallWidgetTest, ItShowsWhatTheFrontAnswersAndFollowsItsNotificationWhileEnabled) {
    ScriptedOfferwallFront front;
    auto& widget = Widget();
    object.SetActive(true);
    EXPECT_FALSE(body.ActiveSelf()) << "a switched-off offer wall hides the button";
    EXPECT_FALSE(excMark.ActiveSelf());
    EXPECT_FALSE(notifier.ActiveSelf()) << "enabling hides the notifier";

    front.available = true;
    front.notification = true;
    front.changed.Invoke();
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_TRUE(excMark.ActiveSelf());

    widget.ShowOfferwall();
    EXPECT_EQ(front.shown, 1);

    object.SetActive(false);
    // Unavailable would hide the body if the widget still listened, so a body that stays active
    // after the event shows that disabling ended the subscription.
    front.available = false;
    front.changed.Invoke();
    EXPECT_TRUE(body.ActiveSelf()) << "a disabled widget no longer follows the front";
}

TEST_F(OfferwallWidgetTest, WithoutAFrontItLeavesItsPartsAsAuthored) {
    auto& widget = Widget();
    body.SetActive(true);
    notifier.SetActive(true);
    object.SetActive(true);
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_FALSE(notifier.ActiveSelf());
    widget.ShowOfferwall();  // nothing to ask: no crash
}

}  // namespace
}  // namespace tamrows::client::testing
