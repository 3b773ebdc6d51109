/*
 * Drives the season-pass tutorial over a fake screen and follows it step by step: the sweep of the
 * reward track, an optional collect click, the exercises with their tooltip, and the ticket
 * button. The fixture opens the screen with its plates before each test, and the table of cases
 * varies the plates' flags and the extra-pass switch. A forced click is awaited through the arrow
 * and then answered with a tap on the real button. The second test destroys the screen midway and
 * expects the run to fail.
 */
#include "client/features/tutorials/scenarios/events/season_pass_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/events/tests/support/event_screen_world.h"
#include "shared/configs/catalog/progression/season_pass.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// Also the bound for the plate indices in the cases, which use 0, 3 and 4.
constexpr int kPlates = 6;

class Plate final : public ISeasonPassRewardPlate {
public:
    SceneObject* object = nullptr;
    SceneObject* collect = nullptr;
    bool canTake = false;
    SceneObject* plate() const override { return object; }
    bool CanTakeReward() const override { return canTake; }
    SceneObject* freeCollectButton() const override { return collect; }
};

class Tooltip final : public ISeasonPassExerciseTooltip {
public:
    std::vector<bool> closes;
    // Records the flag of each call instead of closing anything, so one comparison with the list
    // checks both how often and in which way the tooltip was closed.
    void Close(bool force) override { closes.push_back(force); }
};

// The season-pass screen: a track of six plates, each with a free collect button, the exercise
// and ticket buttons, and the pass "Summer".
class FakeSeasonPassScreen final : public UIScreen<>, public ISeasonPassScreen {
public:
    engine::ui::ScrollView* scroll = nullptr;
    // rewards() hands out raw pointers to these; held by unique_ptr, the plates keep their
    // addresses while the vector grows.
    std::vector<std::unique_ptr<Plate>> plates;
    SceneObject* exercise = nullptr;
    SceneObject* ticket = nullptr;
    std::unique_ptr<Tooltip> tooltip = std::make_unique<Tooltip>();
    std::shared_ptr<configs::SeasonPassData> pass = std::make_shared<configs::SeasonPassData>();

    engine::ui::ScrollView* rewardScroll() const override { return scroll; }
    // Keeps the track order, so "first collectable" means the lowest index in the cases below.
    std::vector<ISeasonPassRewardPlate*> rewards() const override {
        std::vector<ISeasonPassRewardPlate*> list;
        for (const auto& p : plates) list.push_back(p.get());
        return list;
    }
    SceneObject* showExerciseButton() const override { return exercise; }
    ISeasonPassExerciseTooltip* exerciseTooltip() const override { return tooltip.get(); }
    SceneObject* ticketPurchaseButton() const override { return ticket; }
    const configs::SeasonPassData* data() const override { return pass.get(); }
};

class SeasonPassTutorialTest : public ::testing::Test {
protected:
    EventScreenWorld t;
    FakeSeasonPassScreen* screen = nullptr;
    // Prefix of a plate's path: for plate 3 the test appends "3/Collect 3" and gets
    // "Screen/Pass/Track/Track content/Track 3/Collect 3".
    std::string path = "Screen/Pass/Track/Track content/Track ";

    // The closing test calls this again for each of its cases, so it must build a whole new screen
    // and point `screen` at it.
    void SetUp() override {
        screen = &t.Open<FakeSeasonPassScreen>("Pass");
        t.UseTexts({SeasonPassTutorial::KeyClass()}, {{"Pass.Summer", "Summer"}});
        // The collect step's text quotes this caption, which the test looks for as «Summer».
        screen->pass->caption = korv::localization::Lkey<>(std::string("Pass.Summer"), "Summer");
        SceneObject& root = screen->Owner();
        for (SceneObject* element : t.List(root, "Track", kPlates, screen->scroll)) {
            auto plate = std::make_unique<Plate>();
            plate->object = element;
            // The size is read before push_back, so the buttons run from "Collect 0" to "Collect
            // 5" and match the plate indices.
            plate->collect = &t.ButtonIn(*element, "Collect " + std::to_string(screen->plates.size()), {0, 0});
            screen->plates.push_back(std::move(plate));
        }
        screen->exercise = &t.ButtonIn(root, "Exercise", {-300, -200});
        screen->ticket = &t.ButtonIn(root, "Ticket", {300, -200});
        t.Frames(2);
    }
    // 0 is the first plate's end of the track, 1 the last plate's.
    float Track() const { return screen->scroll->NormalizedPosition(engine::ui::Axis::Horizontal); }
    // The track stands at its end at once and is swept back to its start after the pause.
    void ExpectSweep() {
        t.Frames(2);
        EXPECT_NEAR(Track(), 1, 0.01f) << "the last plate centred at once";
        // Twenty frames after the start the track must still be at rest; the sweep then has up to
        // 400 more to arrive.
        t.Frames(18);
        EXPECT_NEAR(Track(), 1, 0.01f) << "still during the pause";
        EXPECT_TRUE(t.RunUntil([this] { return Track() <= 0.01f; }, 400)) << "swept back to the first plate";
    }
};

// The extra pass gets only the sweep; the regular pass goes on to the first collectable plate's
// free collect button (none: straight to the exercises), the exercises and the ticket, each click
// reaching its button.
TEST_F(SeasonPassTutorialTest, TheSweepThenTheFirstCollectablePlateTheExercisesAndTheTicket) {
    struct Case {
        const char* name;
        bool isExtra;
        std::vector<int> collectable;
        int collected;  // the plate whose collect button the tutorial leads to; −1: none
    };
    // Plate 0 is collectable for the extra pass too, which shows that the collect step is left out
    // because of the pass and not for want of a reward.
    const Case cases[] = {
        {"extra pass", true, {0}, -1},
        {"first reward open", false, {0, 3}, 0},
        {"first taken, a later one open", false, {3, 4}, 3},
        {"first taken, no other collectable plate", false, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One screen serves all the cases, so what the case before recorded is dropped; a leftover
        // close would break the check that the tooltip stays open until the tap.
        t.log.clear();
        screen->tooltip->closes.clear();
        for (int i = 0; i < kPlates; ++i) {
            // Sets each plate both ways: with {3, 4}, plates 3 and 4 become true and the rest
            // false, including any left true by an earlier case.
            screen->plates[i]->canTake = std::find(c.collectable.begin(), c.collectable.end(), i) != c.collectable.end();
        }
        // Starting from 0 makes the reading of 1 in ExpectSweep proof of a jump by the tutorial,
        // not a leftover position.
        screen->scroll->SetNormalizedPosition(engine::ui::Axis::Horizontal, 0);
        korv::Task<Result> run = t.Start(SeasonPassTutorial::GetTutorial(c.isExtra));
        ExpectSweep();
        if (c.isExtra) {
            EXPECT_TRUE(t.RunUntil([&] { return run.IsCompleted(); }, 5));
            EXPECT_EQ(run.GetResult(), Result::Finished);
            EXPECT_EQ(t.layer->arrowTarget(), nullptr);
            continue;
        }
        if (c.collected >= 0) {
            // With {3, 4} the arrow must stop at plate 3, and the tap must register as "Collect
            // 3".
            SceneObject* collect = screen->plates[c.collected]->collect;
            ASSERT_TRUE(t.ArrowReaches(collect, 30));
            EXPECT_NE(t.ShownText().find("«Summer»"), std::string::npos) << t.ShownText();
            t.TapOn(path + std::to_string(c.collected) + "/Collect " + std::to_string(c.collected));
            EXPECT_TRUE(t.Clicked("Collect " + std::to_string(c.collected)));
        }
        ASSERT_TRUE(t.ArrowReaches(screen->exercise, 30)) << "no step between the sweep and the exercise button";
        EXPECT_EQ(t.ShownText(), SeasonPassTutorial::Text2.placeholder());
        t.TapOn("Screen/Pass/Exercise");
        EXPECT_TRUE(t.Clicked("Exercise"));
        EXPECT_TRUE(screen->tooltip->closes.empty()) << "the tooltip stays until the tap";
        t.TapOn("Screen/A");
        // Exactly one close is expected, with `force` false.
        EXPECT_EQ(screen->tooltip->closes, std::vector<bool>{false});
        ASSERT_TRUE(t.ArrowReaches(screen->ticket, 30));
        t.TapOn("Screen/Pass/Ticket");
        EXPECT_TRUE(t.Clicked("Ticket"));
        EXPECT_TRUE(t.RunUntil([&] { return run.IsCompleted(); }, 5));
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

// A screen closed mid-tutorial ends it by the step rules: the forced click's target goes with it.
TEST_F(SeasonPassTutorialTest, AScreenClosedMidTutorialAbortsIt) {
    struct Case {
        const char* name;
        int closeAfterFrames;  // −1: once the arrow shows the exercise button
    };
    // 40 frames lie past the 20 in which ExpectSweep finds the track at rest, so the screen goes
    // while the track is moving.
    const Case cases[] = {{"during the sweep", 40}, {"at the exercise button", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        korv::Task<Result> run = t.Start(SeasonPassTutorial::GetTutorial(false));
        if (c.closeAfterFrames >= 0) {
            t.Frames(c.closeAfterFrames);
        } else {
            ASSERT_TRUE(t.ArrowReaches(screen->exercise));
        }
        // `screen` dangles from here until the next SetUp, so the rest of the loop body must not
        // use it.
        t.w.table().Destroy(&screen->Owner());
        EXPECT_TRUE(t.RunUntil([&] { return run.IsCompleted(); }, 200));
        EXPECT_EQ(run.GetResult(), Result::Failed);
        // The target went ("deactivated") or never showed ("inactive (Timeout)").
        EXPECT_TRUE(t.w.Logged("Tutorial aborted: Tutorial target"));
        // Without this the second case could pass on the abort line logged by the first.
        t.w.engine.logger->Clear();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
