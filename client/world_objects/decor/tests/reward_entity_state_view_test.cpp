/*
 * Checks the view that shows one of several state objects and fades out the one it replaces.
 * StatesFixture builds three states with a one-second fade-out, and the tests select indices and
 * compare which state objects are switched on, before and after the fade has had time to finish.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/visuals/content/state_animation.h"
#include "client/world_objects/decor/reward_entity_state_view.h"
#include "client/world_objects/decor/tests/support/decoration_world.h"
#include "engine/anim/clip.h"

namespace tamrows::client::testing {
namespace {

// A view with three states; each state fades out over one second.
struct StatesFixture {
    StatesFixture() {
        // The view is built under an inactive holder, and its state list is filled before
        // OnCreated, which switches every listed state off.
        holder.SetActive(false);
        for (const char* name : {"Closed", "Half", "Open"}) {
            engine::core::SceneObject& state = w.world.table().Create(name, &holder);
            auto& fade = state.Add<StateAnimation>();
            auto clip = std::make_shared<engine::anim::Clip>();
            clip->name = "vanish";
            clip->length = 1;
            fade.deactivateAnimation = clip;
            states.push_back(&state);
        }
        view = &holder.Add<RewardEntityStateView>();
        for (engine::core::SceneObject* state : states) view->states.emplace_back(state);
        view->OnCreated();
        holder.SetActive(true);
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        // Reads each state's own flag, so the result does not depend on whether the holder is
        // active.
        for (const engine::core::SceneObject* state : states) active.push_back(state->ActiveSelf());
        return active;
    }

    DecorationWorld w{false};
    engine::core::SceneObject& holder = w.world.table().Create("Chest view");
    std::vector<engine::core::SceneObject*> states;
    RewardEntityStateView* view = nullptr;
};

TEST(RewardEntityStateView, AnIndexBeyondTheListSelectsTheLastStateAndTheShownOneFadesOutFirst) {
    StatesFixture f;
    EXPECT_EQ(f.Active(), (std::vector<bool>{false, false, false})) << "all off when created";
    ASSERT_NE(f.view->animation(0), nullptr);
    f.view->SetActiveState(0);
    EXPECT_EQ(f.Active(), (std::vector<bool>{true, false, false}));
    // With three states, index 9 is clamped to 2. The new state turns on at once while the old one
    // stays on until its fade ends, so two are active for a while.
    f.view->SetActiveState(9);
    EXPECT_EQ(f.view->lastActiveState(), f.states[2]);
    EXPECT_EQ(f.Active(), (std::vector<bool>{true, false, true})) << "the old state fades out";
    // Enough frames to outlast the one-second clip.
    f.w.world.Frames(90);
    EXPECT_EQ(f.Active(), (std::vector<bool>{false, false, true}));
    f.view->SetActiveState(-3);
    // The selection changes immediately, even though the state it replaces is still fading.
    EXPECT_EQ(f.view->lastActiveState(), f.states[0]) << "clamped at the first";
}

TEST(RewardEntityStateView, SelectingTheShownStateAgainDoesNothing) {
    StatesFixture f;
    f.view->SetActiveState(1);
    // If the repeated call started a fade, the state would be off after the frames below.
    f.view->SetActiveState(1);
    f.w.world.Frames(90);
    EXPECT_EQ(f.Active(), (std::vector<bool>{false, true, false})) << "no fade-out of the shown state";
    // A state chosen again while it fades out stays shown.
    f.view->SetActiveState(2);
    // The first selection of state 2 began fading state 1. Choosing 1 again must cancel the end of
    // that fade, or it would switch the selected state off later.
    f.view->SetActiveState(1);
    f.w.world.Frames(90);
    EXPECT_EQ(f.Active(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace tamrows::client::testing
