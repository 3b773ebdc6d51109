/*
 * Checks when a finish node completes itself and how its announcement is queued, shown and
 * answered. Each test builds a Finish fixture, makes an expedition with its Expedition(), and
 * either lets the hint world start it or hands it straight to FinishMessage::Show. Messages wait
 * in AutoScreens::ShowLaterQueue, which is shared beyond one fixture, so the fixture empties it
 * when it goes. ShowScreen runs as a task moved on by stepping frames: the box must be open before
 * a test can close it, and closing it lets the task end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_finish.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeExpedition;
using configs::testing::MakeNode;
using FinishMessage = ExpeditionFinish::FinishExpeditionMessage;

// The hint world, its popup queue kept for the test to read; expeditions of a finish node and a
// location node, the finish node named after its location.
struct Finish {
    // The flag is static and outlives the fixture, so the destructor has to put it back or later
    // tests would run with it off.
    Finish() { TestMainScreen::acceptsAutoScreens = false; }
    ~Finish() {
        TestMainScreen::acceptsAutoScreens = true;
        // A message left here would be found by Queued() in the next case, which builds a new
        // Finish in the same process.
        AutoScreens::ShowLaterQueue.clear();
        w.sender->pending.clear();
    }
    std::shared_ptr<configs::ExpeditionData> Expedition(std::int32_t id, const std::string& location) {
        auto finish = MakeNode<configs::ENodeFinishExpedition>(1, "finish");
        finish->text = korv::localization::Lkey<>("Nodes.Finish." + location, location);
        auto access = MakeNode<configs::ENodeSceneAccess>(2, "to " + location);
        access->autoStart = false;
        access->scene = w.entities.world.lagoon;
        // The order of the elements matters: the completion test marks elements[1], the location
        // node, as done.
        auto data = MakeExpedition(id, {finish, access});
        data->accessibility = configs::ExpeditionAccessibility::AutoStart;
        data->finishNode = finish;
        return data;
    }
    // The finish messages in the queue.
    static std::vector<std::shared_ptr<FinishMessage>> Queued() {
        std::vector<std::shared_ptr<FinishMessage>> found;
        for (const auto& screen : AutoScreens::ShowLaterQueue) {
            // Screens of other kinds may share the queue; the cast passes over them and keeps the
            // queue order of the rest.
            if (auto message = std::dynamic_pointer_cast<FinishMessage>(screen)) found.push_back(message);
        }
        return found;
    }

    HintWorld w;
};

TEST(FinishNode, ItCompletesWhenALocationIsReachedAndAnnouncesOutsideTheNewPlayerExperience) {
    struct Case {
        const char* name;
        bool locationDone;
        bool npe;
        std::size_t completions;
        bool announced;
    };
    const std::vector<Case> cases = {
        {"a location node completed", true, false, 1, true},
        {"during the new-player experience: completed without any message", true, true, 1, false},
        {"no location node completed or closed: nothing", false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finish t;
        const auto data = t.Expedition(930, "Lagoon");
        auto record = std::make_shared<configs::ExpeditionProgress>();
        // Without this mark the record stays empty, which is the third case: no completion and no
        // message.
        if (c.locationDone) record->completed.Set(data->elements[1]->fileId, true);
        t.w.expedition.expeditions.Set(data, record);
        // Set before Start and Refresh, since the requests and the queue are read straight after
        // them.
        t.w.scenes.npeActive = c.npe;
        t.w.Start({data}).Refresh();
        EXPECT_EQ(t.w.Count<modules::Expedition::CompleteNode>(), c.completions);
        const auto queued = Finish::Queued();
        EXPECT_EQ(!queued.empty(), c.announced);
        if (!queued.empty()) {
            EXPECT_EQ(queued.front()->data, data);
        }
        t.w.scenes.npeActive = false;
    }
}

TEST(FinishNode, TwoMessagesQueuedInARowShowTheExpeditionGivenLast) {
    Finish t;
    MessageBoxPopup& popup = t.w.LoadScreen<MessageBoxPopup>("MessageBoxPopup");
    engine::core::SceneObject& textObject = t.w.entities.world.table().Create("Text", &popup.Owner());
    popup.text = &textObject.Add<LText>();
    FinishMessage::Show(t.Expedition(931, "Cove"));
    // Both calls go through the one shared instance, so the queue keeps a single entry and its
    // expedition becomes Reef; Cove is not shown.
    FinishMessage::Show(t.Expedition(932, "Reef"));
    const auto queued = Finish::Queued();
    ASSERT_EQ(queued.size(), 1u) << "one shared message";
    EXPECT_EQ(queued.front(), FinishMessage::instance());

    korv::Task<void> shown = queued.front()->ShowScreen();
    t.w.Frames(3);
    auto* box = ScreenController::Instance()->GetTopScreen<MessageBoxPopup>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(HintWorld::TextOf(box->text->locale()), "Вы выполнили все задания на локации Reef. Пора двигаться дальше");
    box->CloseCancel();
    t.w.Frames(3);
    EXPECT_TRUE(shown.IsCompleted());
    // Frees the coroutine if an expectation above failed and the task is still waiting.
    shown.DestroyIfSuspended();
}

TEST(FinishNode, DecliningTheMessageRunsNoTutorialAndConfirmingRunsIt) {
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "declined");
        Finish t;
        (void)t.w.LoadScreen<MessageBoxPopup>("MessageBoxPopup");
        int closings = 0;
        // Stands in for the real closing of screens. The tutorial's first step calls it, so the
        // count tells whether the tutorial ran.
        ExpeditionServices::Current().closeAllScreens = [&] {
            ++closings;
            return ExpeditionServices::Done();
        };
        FinishMessage::Show(t.Expedition(933, "Cove"));
        korv::Task<void> shown = FinishMessage::instance()->ShowScreen();
        t.w.Frames(3);
        auto* box = ScreenController::Instance()->GetTopScreen<MessageBoxPopup>();
        ASSERT_NE(box, nullptr);
        if (confirm) {
            box->CloseOk();
        } else {
            box->CloseCancel();
        }
        t.w.Frames(3);
        EXPECT_TRUE(shown.IsCompleted());
        EXPECT_EQ(t.w.steps, confirm ? std::vector<std::string>{"started"} : std::vector<std::string>{});
        EXPECT_EQ(closings, confirm ? 1 : 0) << "the tutorial's first step closes every screen";
        shown.DestroyIfSuspended();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
