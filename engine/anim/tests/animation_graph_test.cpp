/*
 * Runs animation graphs inside a test host and checks the poses, clip times and events that come
 * out. Stage builds a world with one animated object, and its Drive makes a graph, wires a source
 * to the player and starts it. Calls to host.Step then move the world by frames of 1/60 second,
 * which is where expected values such as 0.1 after six frames come from. Recorder and Listener
 * catch the events. Clip event handlers are registered statically, so Stage clears them at both
 * ends of its life, and a test must build its Stage before registering more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip_events.h"
#include "engine/host/test_world.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/view/camera.h"

namespace engine::anim {
namespace {

using Curve = math::Curve;

// A clip of `length` seconds holding `value` on `property` of the object at `path`.
std::shared_ptr<const Clip> Hold(ClipProperty property, float value, std::string path = "", float length = 1) {
    auto clip = std::make_shared<Clip>();
    clip->name = "hold";
    clip->length = length;
    // Two equal keys with flat slopes keep the curve at `value` for the whole length, so a test
    // can tell the blend weight from the result without regard to the clip's time.
    clip->curves.push_back({std::move(path), property, Curve({{0, value, 0, 0}, {length, value, 0, 0}})});
    return clip;
}

// A clip moving position.x of its object from 0 to 1 over `length` seconds, evenly.
std::shared_ptr<Clip> Ramp(float length = 1, bool loop = false) {
    auto clip = std::make_shared<Clip>();
    clip->name = "ramp";
    clip->length = length;
    clip->loop = loop;
    // Both keys get the slope of the straight line between them, which makes the curve exactly
    // even: Ramp(10) has slope 0.1, so half a second in, x is 0.05. `length` must be above zero.
    const float slope = 1 / length;
    clip->curves.push_back({"", ClipProperty::PositionX, Curve({{0, 0, slope, slope}, {length, 1, slope, slope}})});
    return clip;
}

// Builds an event at `time` seconds into its clip. The `object` field keeps its default; the test
// that passes an asset reference fills it in afterwards.
ClipEventRecord Event(float time, std::string function, std::string text = "", float number = 0, std::int64_t integer = 0) {
    ClipEventRecord event;
    event.time = time;
    event.function = std::move(function);
    event.text = std::move(text);
    event.number = number;
    event.integer = integer;
    return event;
}

// Records the clip events reaching its object.
class Recorder : public core::Component {
public:
    // Holds copies, so the tests can look at the events after the step that fired them has ended.
    std::vector<ClipEvent> seen;
    std::vector<std::string> texts;
    void OnStep(const ClipEvent& event) { seen.push_back(event); }
    void Boom(const ClipEvent&) { throw std::runtime_error("boom"); }
    void Emit(std::string text) { texts.push_back(std::move(text)); }
    // The graph EndGraph destroys. A test has to set it before the frame that fires the event,
    // since a default handle names no graph.
    AnimationGraph doomed;
    void EndGraph(const ClipEvent& event) {
        seen.push_back(event);
        doomed.Destroy();
    }
    void Obliterate(const ClipEvent& event) {
        seen.push_back(event);
        // This comes last in the handler: the owner goes at once, so no member may be touched
        // after the call.
        Owner().Table().DestroyNow(&Owner());
    }
    void Vanish(const ClipEvent& event) {
        seen.push_back(event);
        // Takes away the player alone. The recorder stays on the object, so `seen` can still be
        // read afterwards.
        Owner().Table().DestroyNow(Owner().Get<AnimationPlayer>());
    }
};

// A world with one animated object "Root", its player and recorder, and the handlers registered,
// past its first frame (which lasts no time).
struct Stage {
    // The members are initialised in this order and each builds on an earlier one: the host comes
    // from the world, the root from the host's table, and both components from the root.
    // Reordering them would use a reference before it is bound.
    host::testing::World world;
    host::Host& host = world.host();
    core::SceneObject& root = host.Table().Create("Root");
    AnimationPlayer& player = root.Add<AnimationPlayer>();
    Recorder& recorder = root.Add<Recorder>();
    Stage() {
        // The handler list outlives a single world, so what an earlier test registered must go
        // before this stage adds its own.
        ClipEvents::Clear();
        ClipEvents::Handler("Step", &Recorder::OnStep);
        ClipEvents::Handler("Boom", &Recorder::Boom);
        ClipEvents::Handler("Vanish", &Recorder::Vanish);
        ClipEvents::Handler("Obliterate", &Recorder::Obliterate);
        ClipEvents::Handler("EndGraph", &Recorder::EndGraph);
        // Unlike the handlers above, an invokable belongs to this host's types. It takes the
        // event's text instead of the whole ClipEvent, so what it hears lands in `texts` and not
        // in `seen`.
        host.Types().Invokable("EmitParticlesGroup", &Recorder::Emit);
        // With the frame that lasts no time out of the way, n further steps move a playing clip by
        // n/60 seconds at speed 1.
        host.Step();
    }
    ~Stage() { ClipEvents::Clear(); }
    // A playing graph whose output drives the player from `source` (made by `build`).
    template <class Build>
    AnimationGraph Drive(Build build, TimeMode mode = TimeMode::Scaled) {
        // The graph is a handle: `build` gets a copy that names the same graph, and a caller may
        // drop the returned one while the graph plays on. Play comes after the source is set, so
        // the first frame already has something to pose.
        AnimationGraph graph = AnimationGraph::Create("test", mode);
        GraphOutput::Create(graph, "out", player).SetSource(build(graph));
        graph.Play();
        return graph;
    }
};

// The weight that counts is the one per property. In the first case x is 0.3 * 2 + 0.7 * 10 = 7.6,
// but only clip 1 animates y, so y gets 0.7 * 5 and the missing 0.3 comes from the rest value 7,
// which makes 5.6. Weights summing to more than 1 are divided by their sum: (2 + 10) / 2 = 6.
TEST(AnimationGraphTest, AMixerWeighsEachClipByItsPortAndTheRestPoseTakesWhatIsLeft) {
    struct Case {
        const char* name;
        float w0, w1, w2;
        float x, y;
    };
    // Clips: 0 holds x 2, 1 holds x 10, 2 (idle) holds x 100; 1 also holds y 5.
    const Case cases[] = {
        {"0.3 and 0.7, the idle input silent", 0.3f, 0.7f, 0, 0.3f * 2 + 0.7f * 10, 0.7f * 5 + 0.3f * 7},
        {"an instant switch to the first", 1, 0, 0, 2, 7},
        {"half of one clip, half rest", 0.5f, 0, 0, 1 + 0.5f * 4, 7},
        {"over-weighted, normalised", 1, 1, 0, 6, 5},
    };
    Stage stage;
    // Rest values that differ from what the clips hold make the share of the rest pose visible.
    // They must be in place before the first step, when the player binds.
    stage.root.localPosition = {4, 7, 0};
    MixerNode mixer;
    stage.Drive([&](AnimationGraph graph) {
        // Copies the clip because Hold returns a const one, and the y curve has to be added to it.
        auto second = std::make_shared<Clip>(*Hold(ClipProperty::PositionX, 10));
        second->curves.push_back({"", ClipProperty::PositionY, Curve({{0, 5, 0, 0}, {1, 5, 0, 0}})});
        mixer = MixerNode::Create(graph, 3);
        mixer.Connect(0, ClipPlayer::Create(graph, Hold(ClipProperty::PositionX, 2)), 0);
        mixer.Connect(1, ClipPlayer::Create(graph, second), 0);
        mixer.Connect(2, ClipPlayer::Create(graph, Hold(ClipProperty::PositionX, 100)), 0);
        return mixer;
    });
    // The rest pose is taken when the player binds, from x 4 and y 7.
    stage.host.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixer.SetWeight(0, c.w0);
        mixer.SetWeight(1, c.w1);
        mixer.SetWeight(2, c.w2);
        float seenInFrame = -1;
        // What the frame shows after the animation phase of the same frame.
        const auto hook = stage.host.Loop().Attach(loop::Phase::FrameEndHooks, [&] { seenInFrame = stage.root.localPosition.x; });
        stage.host.Step();
        EXPECT_NEAR(seenInFrame, c.x, 1e-4);
        EXPECT_NEAR(stage.root.localPosition.y, c.y, 1e-4);
    }
}

// Both ports have weight 1, a sum of 2, yet nothing is halved: normalising goes by property, and x
// and the z rotation each have a single clip.
TEST(AnimationGraphTest, TwoClipsOnDisjointPropertiesEachKeepTheirOwnValuesAtWeightOne) {
    Stage stage;
    stage.Drive([](AnimationGraph graph) {
        MixerNode mixer = MixerNode::Create(graph, 2);
        mixer.Connect(0, ClipPlayer::Create(graph, Hold(ClipProperty::PositionX, 3)), 1);
        mixer.Connect(1, ClipPlayer::Create(graph, Hold(ClipProperty::RotationZ, 90)), 1);
        return mixer;
    });
    stage.host.Step();
    EXPECT_NEAR(stage.root.localPosition.x, 3, 1e-5);
    EXPECT_NEAR(stage.root.localRotation.ToEuler().z, 90, 1e-3);
}

// The frame count is length / speed * 60. At speed 2 the clip of one second needs 30 frames, and
// after 29 of them x is 58/60, one scaled step short of the end.
TEST(AnimationGraphTest, SpeedScalesHowLongAOneShotPlaysAndHoldsItsLastPose) {
    struct Case {
        float speed;
        int framesToEnd;
    };
    for (const Case c : {Case{2, 30}, Case{0.5f, 120}, Case{1, 60}}) {
        SCOPED_TRACE(c.speed);
        Stage stage;
        ClipPlayer clip;
        stage.Drive([&](AnimationGraph graph) {
            clip = ClipPlayer::Create(graph, Ramp());
            clip.SetSpeed(c.speed);
            return clip;
        });
        stage.host.Step(c.framesToEnd - 1);
        EXPECT_NEAR(stage.root.localPosition.x, 1 - c.speed / 60, 1e-4);
        stage.host.Step();
        EXPECT_NEAR(stage.root.localPosition.x, 1, 1e-4);
        // Ten frames past the end show that a clip which does not loop stays on its last key
        // instead of going back to the rest pose or the start.
        stage.host.Step(10);
        EXPECT_NEAR(stage.root.localPosition.x, 1, 1e-4);
        // Its time goes on past the length, so a watcher sees the one-shot has ended.
        EXPECT_NEAR(clip.Time(), c.speed * (c.framesToEnd + 10) / 60.0f, 1e-3);
    }
}

TEST(AnimationGraphTest, ScaledGraphsHaltAtTimeScaleZeroUnscaledOnesGoOnManualOnesMoveByEvaluate) {
    Stage stage;
    auto& other = stage.host.Table().Create("Other").Add<AnimationPlayer>();
    auto& third = stage.host.Table().Create("Third").Add<AnimationPlayer>();
    struct Driven {
        AnimationPlayer* player;
        TimeMode mode;
        ClipPlayer clip;
        float after;
    };
    // Each mode gets a player of its own, as graphs sharing one would take it from each other and
    // hide which of them moved.
    Driven driven[] = {{&stage.player, TimeMode::Scaled, {}, 0}, {&other, TimeMode::Unscaled, {}, 0.5f},
                       {&third, TimeMode::Manual, {}, 0.25f}};
    std::vector<AnimationGraph> graphs;
    for (Driven& d : driven) {
        AnimationGraph graph = AnimationGraph::Create("g", d.mode);
        d.clip = ClipPlayer::Create(graph, Ramp(10));
        GraphOutput::Create(graph, "out", *d.player).SetSource(d.clip);
        graph.Play();
        graphs.push_back(graph);
    }
    // The time scale changes after the graphs have started, so the clips stand at 0 and the
    // difference at the end comes from the mode alone.
    stage.host.Loop().clock.SetTimeScale(0);
    stage.host.Step(30);
    graphs[2].Evaluate(0.25f);
    for (const Driven& d : driven) {
        EXPECT_NEAR(d.clip.Time(), d.after, 1e-4) << static_cast<int>(d.mode);
        EXPECT_NEAR(d.player->Owner().localPosition.x, d.after / 10, 1e-4) << static_cast<int>(d.mode);
    }
}

TEST(AnimationGraphTest, AStoppedGraphAndAPausedClipHoldTheirTimeButEvaluateStillAdvancesAndPoses) {
    Stage stage;
    ClipPlayer ramp, held;
    const AnimationGraph graph = stage.Drive([&](AnimationGraph g) {
        MixerNode mixer = MixerNode::Create(g, 2);
        ramp = ClipPlayer::Create(g, Ramp(10));
        held = ClipPlayer::Create(g, Hold(ClipProperty::PositionY, 4));
        mixer.Connect(0, ramp, 1);
        mixer.Connect(1, held, 1);
        return mixer;
    });
    // Pausing a clip stops its time but not its part in the pose: y is still 4 below, with the
    // clip's time at 0.
    held.Pause();
    stage.host.Step(6);
    EXPECT_NEAR(ramp.Time(), 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(held.Time(), 0);
    graph.Stop();
    stage.host.Step(6);
    EXPECT_NEAR(ramp.Time(), 0.1f, 1e-4);
    // The six frames after Stop added nothing, so the ramp goes from 0.1 to 0.5 by this call
    // alone. The graph stays stopped, and Play below takes up from 0.5 without making up for the
    // frames in between.
    graph.Evaluate(0.4f);
    EXPECT_NEAR(ramp.Time(), 0.5f, 1e-4);
    EXPECT_NEAR(stage.root.localPosition.x, 0.05f, 1e-4);
    EXPECT_FLOAT_EQ(stage.root.localPosition.y, 4);
    graph.Play();
    held.Play();
    stage.host.Step(6);
    EXPECT_NEAR(ramp.Time(), 0.6f, 1e-4);
    EXPECT_NEAR(held.Time(), 0.1f, 1e-4);
}

// A loop that plays all session long (an idle motion) keeps its frame steps: ten hours in, a float
// time would advance by a whole step less than one frame in four.
TEST(AnimationGraphTest, ALoopTenHoursInStillAdvancesByEachFrameAndNonFiniteTimesAreRefused) {
    Stage stage;
    ClipPlayer loop;
    stage.Drive([&](AnimationGraph graph) { return loop = ClipPlayer::Create(graph, Ramp(1, true)); });
    // A quarter second into a pass, 36000.25 is exact in a float, so the start adds no error.
    // Thirty frames later the time is 36000.75, and the loop shows 0.75.
    loop.SetTime(36000.25f);
    stage.host.Step(30);
    EXPECT_NEAR(stage.root.localPosition.x, 0.75f, 1e-3);

    stage.world.ExpectError("is not a");
    loop.SetTime(std::nanf(""));
    loop.SetSpeed(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(loop.Speed(), 1);
    // Twelve more frames add 0.2 to the 0.75 from before. Had the refused time or speed left a
    // trace, x could not come to 0.95.
    stage.host.Step(12);
    EXPECT_NEAR(stage.root.localPosition.x, 0.95f, 1e-3);
    EXPECT_TRUE(std::isfinite(loop.Time()));
}

// The animation phase sleeps while no graph exists: a graph made after idle frames, or after every
// earlier graph was destroyed, advances from its first frame by that frame's step only.
TEST(AnimationGraphTest, AGraphMadeAfterIdleFramesAdvancesFromItsFirstFrame) {
    Stage stage;
    stage.host.Step(20);
    // The first round follows frames in which no graph existed yet, the second follows the
    // destruction of the first round's graph. In both, 30 frames must give 0.5; counting the 20
    // idle frames as well would give about 0.83.
    for (int round = 0; round < 2; ++round) {
        AnimationGraph graph = AnimationGraph::Create("late", TimeMode::Unscaled);
        ClipPlayer clip = ClipPlayer::Create(graph, Ramp(10));
        GraphOutput::Create(graph, "out", stage.player).SetSource(clip);
        graph.Play();
        stage.host.Step(30);
        EXPECT_NEAR(clip.Time(), 0.5f, 1e-4) << "round " << round;
        graph.Destroy();
        stage.host.Step(20);
    }
}

TEST(AnimationGraphTest, EvaluateAndUpdateOfZeroPoseAtOnce) {
    Stage stage;
    stage.root.localPosition.x = 9;
    AnimationGraph graph = AnimationGraph::Create("now");
    GraphOutput::Create(graph, "out", stage.player).SetSource(ClipPlayer::Create(graph, Hold(ClipProperty::PositionX, 2)));
    // This graph was never played and no frame has run since it was made, so the pose can only
    // come from this call.
    graph.Evaluate();
    EXPECT_FLOAT_EQ(stage.root.localPosition.x, 2);

    auto& later = stage.host.Table().Create("Later").Add<AnimationPlayer>();
    // Updating a player directly poses it even when it is disabled, whereas the animation phase
    // would pass it by.
    later.SetEnabled(false);
    AnimationGraph second = AnimationGraph::Create("update");
    GraphOutput::Create(second, "out", later).SetSource(ClipPlayer::Create(second, Hold(ClipProperty::PositionY, 3)));
    later.Update(0);
    EXPECT_FLOAT_EQ(later.Owner().localPosition.y, 3);
}

TEST(AnimationGraphTest, EventsFireOnceForEachTimeTheStepPassesAndCarryTheirClipsWeight) {
    // A time just before the start shows the first key and fires the event at 0 once.
    {
        Stage stage;
        auto clip = Ramp();
        clip->events.push_back(Event(0, "Step"));
        ClipPlayer player;
        stage.Drive([&](AnimationGraph graph) { return player = ClipPlayer::Create(graph, clip); });
        // A step fires the events after its start time, up to and including its end. Starting from
        // 0 would leave out the event at 0; starting from -0.01, the step to about 0.007 passes
        // it.
        player.SetTime(-0.01f);
        stage.host.Step();
        ASSERT_EQ(stage.recorder.seen.size(), 1u);
        EXPECT_LT(stage.root.localPosition.x, 0.01f);
        stage.host.Step(5);
        EXPECT_EQ(stage.recorder.seen.size(), 1u);
    }
    // A loop's step across its end fires both parts' events once each, in time order.
    {
        Stage stage;
        auto clip = Ramp(0.1f, true);
        clip->events.push_back(Event(0.001f, "Step", "start"));
        clip->events.push_back(Event(0.09f, "Step", "end"));
        ClipPlayer player;
        stage.Drive([&](AnimationGraph graph) { return player = ClipPlayer::Create(graph, clip); });
        // The step runs from 0.085 to about 0.102, over the end at 0.1. It passes 0.09 first, then
        // wraps to about 0.002 and passes 0.001, hence "end" before "start".
        player.SetTime(0.085f);
        stage.host.Step();
        ASSERT_EQ(stage.recorder.seen.size(), 2u);
        EXPECT_EQ(stage.recorder.seen[0].text, "end");
        EXPECT_EQ(stage.recorder.seen[1].text, "start");
    }
    // Two mixed clips fire with their weights; an invokable takes the event's text.
    {
        Stage stage;
        auto a = Ramp();
        a->events.push_back(Event(0.01f, "Step", "a", 1.5f, 4));
        auto b = Ramp();
        b->events.push_back(Event(0.01f, "Step", "b"));
        b->events.push_back(Event(0.01f, "EmitParticlesGroup", "dust"));
        stage.Drive([&](AnimationGraph graph) {
            MixerNode mixer = MixerNode::Create(graph, 2);
            mixer.Connect(0, ClipPlayer::Create(graph, a), 0.3f);
            mixer.Connect(1, ClipPlayer::Create(graph, b), 0.7f);
            return mixer;
        });
        stage.host.Step();
        ASSERT_EQ(stage.recorder.seen.size(), 2u);
        // Events arrive in port order, the clip on port 0 first. `seen` has two entries and not
        // three because the dust event goes to the invokable.
        EXPECT_EQ(stage.recorder.seen[0].text, "a");
        EXPECT_FLOAT_EQ(stage.recorder.seen[0].clipWeight, 0.3f);
        EXPECT_FLOAT_EQ(stage.recorder.seen[0].number, 1.5f);
        EXPECT_EQ(stage.recorder.seen[0].integer, 4);
        EXPECT_EQ(stage.recorder.seen[0].clip, a.get());
        EXPECT_FLOAT_EQ(stage.recorder.seen[1].clipWeight, 0.7f);
        EXPECT_EQ(stage.recorder.texts, std::vector<std::string>{"dust"});
    }
}

TEST(AnimationGraphTest, SilentPlayersSuppressedEventsSetTimesDisabledAndCulledPlayersFireNothing) {
    struct Case {
        const char* name;
        void (*set)(AnimationPlayer&);
        bool setTime;  // the time is set past the event instead of played
        bool moves;
        bool fires;
    };
    // Each row changes one thing against the first, which proves that the event does fire when
    // nothing prevents it. The function pointers take lambdas without captures.
    const Case cases[] = {
        {"playing", [](AnimationPlayer&) {}, false, true, true},
        {"events suppressed", [](AnimationPlayer& p) { p.suppressEvents = true; }, false, true, false},
        {"time set past the event", [](AnimationPlayer&) {}, true, true, false},
        {"disabled", [](AnimationPlayer& p) { p.SetEnabled(false); }, false, false, false},
        {"culled with nothing visible below", [](AnimationPlayer& p) { p.cullOffscreen = true; }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        auto clip = Ramp();
        clip->events.push_back(Event(0.01f, "Step"));
        ClipPlayer player;
        stage.Drive([&](AnimationGraph graph) { return player = ClipPlayer::Create(graph, clip); });
        c.set(stage.player);
        // The jump also moves the point the next step starts from. That step covers 0.5 to about
        // 0.517, so the event at 0.01 is skipped while x still moves.
        if (c.setTime) player.SetTime(0.5f);
        stage.host.Step(3);
        EXPECT_EQ(stage.root.localPosition.x > 0, c.moves);
        EXPECT_EQ(stage.recorder.seen.empty(), !c.fires);
    }
}

TEST(AnimationGraphTest, UnhandledEventsWarnOnceAndAThrowingHandlerLeavesTheOthersToFire) {
    Stage stage;
    // Nine frames last 0.15 seconds, three passes of this loop. Step therefore fires three times,
    // each time after Boom has thrown in the same pass, while the missing handler is met three
    // times and logged once.
    auto clip = Ramp(0.05f, true);
    clip->events.push_back(Event(0.01f, "Nobody"));
    clip->events.push_back(Event(0.02f, "Boom"));
    clip->events.push_back(Event(0.03f, "Step"));
    stage.world.ExpectError("Root: the event Boom threw: boom");
    stage.Drive([&](AnimationGraph graph) { return ClipPlayer::Create(graph, clip); });
    stage.host.Step(9);
    EXPECT_EQ(stage.recorder.seen.size(), 3u);
    int warnings = 0;
    for (const std::string& line : stage.world.Lines()) warnings += line.find("no component handles the event Nobody") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());
}

// The output made last drives the player. `second` wins over `first` with x 2, then a new output
// on the older graph takes the player back with x 3, so the age of the graph does not matter.
TEST(AnimationGraphTest, OutputsTakePlayersOverRebindFindsNewChildrenAndDestroyedGraphsLeaveTheirPose) {
    Stage stage;
    AnimationGraph first = stage.Drive([](AnimationGraph graph) { return ClipPlayer::Create(graph, Hold(ClipProperty::PositionX, 1)); });
    AnimationGraph second = stage.Drive([](AnimationGraph graph) { return ClipPlayer::Create(graph, Hold(ClipProperty::PositionX, 2)); });
    stage.host.Step();
    EXPECT_FLOAT_EQ(stage.root.localPosition.x, 2);
    GraphOutput::Create(first, "back", stage.player).SetSource(ClipPlayer::Create(first, Hold(ClipProperty::PositionX, 3)));
    stage.host.Step();
    EXPECT_FLOAT_EQ(stage.root.localPosition.x, 3);

    // A child added after binding is animated once the player rebinds.
    ClipPlayer arm = ClipPlayer::Create(second, Hold(ClipProperty::PositionY, 6, "Arm"));
    GraphOutput::Create(second, "arm", stage.player).SetSource(arm);
    stage.host.Step();
    EXPECT_TRUE(stage.world.Logged("animates Arm, which is not below it"));
    core::SceneObject& child = stage.host.Table().Create("Arm", &stage.root);
    stage.host.Step();
    EXPECT_FLOAT_EQ(child.localPosition.y, 0);
    stage.player.Rebind();
    stage.host.Step();
    EXPECT_FLOAT_EQ(child.localPosition.y, 6);

    second.Destroy();
    stage.host.Step();
    EXPECT_FLOAT_EQ(child.localPosition.y, 6);
    EXPECT_FALSE(second.IsValid());
    EXPECT_FALSE(arm.IsValid());
    // A handle to a node of a destroyed graph may still be called: setting its time does nothing
    // and reading it gives 0.
    arm.SetTime(3);
    EXPECT_FLOAT_EQ(arm.Time(), 0);

    // A port outside the mixer is refused and connects nothing.
    stage.world.ExpectError("port 2 of a mixer of 2 inputs");
    // A mixer of 2 inputs has the ports 0 and 1, so 2 is the first one out of range. Asking for
    // its weight gives 0.
    MixerNode mixer = MixerNode::Create(first, 2);
    mixer.Connect(2, ClipPlayer::Create(first, Hold(ClipProperty::PositionX, 5)), 1);
    EXPECT_TRUE(stage.world.Logged("Connect port 2 of a mixer of 2 inputs"));
    EXPECT_FLOAT_EQ(mixer.Weight(2), 0);
    first.Destroy();
}

TEST(AnimationGraphTest, AnAnimatedChildDestroyedWhileBoundIsSkippedAndTheOthersStillMove) {
    Stage stage;
    core::SceneObject& gone = stage.host.Table().Create("Gone", &stage.root);
    core::SceneObject& kept = stage.host.Table().Create("Kept", &stage.root);
    // The test keeps its own pointer to the clip the graph plays, which lets it swap the events
    // below while the clip is running.
    auto clip = std::make_shared<Clip>(*Ramp());
    clip->curves = {{"Gone", ClipProperty::PositionX, Ramp()->curves[0].curve}, {"Kept", ClipProperty::PositionX, Ramp()->curves[0].curve}};
    stage.Drive([&](AnimationGraph graph) { return ClipPlayer::Create(graph, clip); });
    stage.host.Step();
    stage.host.Table().DestroyNow(&gone);
    // The binding still lists the destroyed child here, since nothing has rebound the player. Only
    // the curve for "Gone" may drop out: "Kept" has had three frames and stands at 3/60.
    stage.host.Step(2);
    EXPECT_NEAR(kept.localPosition.x, 3.0f / 60, 1e-4);
    stage.player.Rebind();
    stage.host.Step();
    EXPECT_NEAR(kept.localPosition.x, 4.0f / 60, 1e-4);

    // A handler that destroys the player ends its step's events; the graph goes on without it.
    clip->events = {Event(0.1f, "Vanish"), Event(0.1f, "Step")};
    stage.host.Step(4);
    EXPECT_EQ(stage.recorder.seen.size(), 1u);
    EXPECT_EQ(stage.root.Get<AnimationPlayer>(), nullptr);
}

// Without a mixer a one-shot replaces the loop on the output; what only the loop animated goes back
// to its rest value, and the loop shows again when it is the source once more.
TEST(AnimationGraphTest, ANewSourceOnTheOutputLeavesWhatTheOldOneAnimatedAtRest) {
    Stage stage;
    stage.root.localPosition = {4, 7, 0};
    AnimationGraph graph = AnimationGraph::Create("swap");
    const ClipPlayer loop = ClipPlayer::Create(graph, Hold(ClipProperty::PositionY, 5));
    const ClipPlayer shot = ClipPlayer::Create(graph, Hold(ClipProperty::PositionX, 2));
    const GraphOutput output = GraphOutput::Create(graph, "out", stage.player);
    graph.Play();
    struct Step {
        ClipPlayer source;
        float x, y;
    };
    // Rest is x 4 and y 7. The loop sets y alone, giving (4, 5), and the shot sets x alone, giving
    // (2, 7), so y must return to 7 when the source changes. The empty source in the last row
    // gives both rest values.
    for (const Step& step : {Step{loop, 4, 5}, Step{shot, 2, 7}, Step{loop, 4, 5}, Step{ClipPlayer{}, 4, 7}}) {
        output.SetSource(step.source);
        stage.host.Step();
        EXPECT_FLOAT_EQ(stage.root.localPosition.x, step.x);
        EXPECT_FLOAT_EQ(stage.root.localPosition.y, step.y);
    }
}

TEST(AnimationGraphTest, APortGivenNoNodeStaysEmptyAndAMixerCannotFeedItself) {
    Stage stage;
    MixerNode mixer;
    ClipPlayer clip;
    AnimationGraph graph = stage.Drive([&](AnimationGraph g) {
        mixer = MixerNode::Create(g, 2);
        clip = ClipPlayer::Create(g, Hold(ClipProperty::PositionX, 3));
        mixer.Connect(0, clip, 1);
        return mixer;
    });
    stage.host.Step();
    EXPECT_FLOAT_EQ(stage.root.localPosition.x, 3);
    // A caller clearing a port connects a destroyed or empty handle: the port is empty at that
    // weight, and nothing is logged.
    clip.Destroy();
    mixer.Connect(0, clip, 0.5f);
    mixer.Connect(1, ClipPlayer{}, 0);
    // The port keeps the weight it was given even with no node behind it. That weight does not
    // hold on to the old value 3: x goes back to its rest value 0.
    EXPECT_FLOAT_EQ(mixer.Weight(0), 0.5f);
    stage.host.Step();
    EXPECT_FLOAT_EQ(stage.root.localPosition.x, 0);
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());

    stage.world.ExpectError("which would feed itself");
    const MixerNode outer = MixerNode::Create(graph, 1);
    // After this the mixer feeds `outer`. Connecting `outer` to the mixer would close a ring of
    // two nodes, and connecting the mixer to itself a ring of one; both are refused and port 1
    // keeps its weight 0.
    outer.Connect(0, mixer, 1);
    for (const MixerNode& loop : {outer, mixer}) {
        mixer.Connect(1, loop, 1);
        EXPECT_FLOAT_EQ(mixer.Weight(1), 0);
    }
    stage.host.Step();
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());
}

// Records what the parameter-taking handlers heard.
class Listener : public core::Component {
public:
    std::vector<std::string> heard;
    void Number(float value) { heard.push_back("number " + std::to_string(value)); }
    void Count(int value) { heard.push_back("integer " + std::to_string(value)); }
    void Say(const std::string& text) { heard.push_back("text " + text); }
    void SayLoud(std::string text) { heard.push_back("TEXT " + text); }
    void Play(const content::AssetReference& sound) { heard.push_back("object " + sound.guid + "/" + sound.sub); }
    void Finished() { heard.push_back("finished"); }
};

TEST(AnimationGraphTest, HandlersTakeOneParameterOfTheEventAndARegistrationAgainReplacesTheHandler) {
    Stage stage;
    Listener& listener = stage.root.Add<Listener>();
    ClipEvents::Handler("Number", &Listener::Number);
    ClipEvents::Handler("Count", &Listener::Count);
    ClipEvents::Handler("Say", &Listener::Say);
    // Registers "Say" a second time. The result must be one "TEXT hi", with no "text hi" beside
    // it, and the handler may take its string by value as well as by reference.
    ClipEvents::Handler("Say", &Listener::SayLoud);
    ClipEvents::Handler("Play", &Listener::Play);
    // An invokable taking nothing, as the end of a one-shot calls its object's behaviour.
    stage.host.Types().Invokable("Finished", &Listener::Finished);
    auto clip = Ramp();
    clip->events = {Event(0.01f, "Number", "", 2.5f), Event(0.01f, "Count", "", 0, -7), Event(0.01f, "Say", "hi")};
    ClipEventRecord sound = Event(0.01f, "Play");
    sound.object = {"0a1b", "step"};
    clip->events.push_back(sound);
    // The event sits exactly at the clip's length, which a step's range includes. The clip does
    // not loop, so over 71 frames it fires once and the list ends at five entries.
    clip->events.push_back(Event(1, "Finished"));
    stage.Drive([&](AnimationGraph graph) { return ClipPlayer::Create(graph, clip); });
    stage.host.Step();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"number 2.500000", "integer -7", "TEXT hi", "object 0a1b/step"}));
    stage.host.Step(70);
    EXPECT_EQ(listener.heard.back(), "finished");
    EXPECT_EQ(listener.heard.size(), 5u);
}

TEST(AnimationGraphTest, AHandlerThatDestroysThePlayersObjectOrItsGraphEndsTheStepsEvents) {
    {
        Stage stage;
        auto clip = Ramp();
        clip->events = {Event(0.01f, "EndGraph"), Event(0.01f, "Step")};
        ClipPlayer player;
        // Drive returns the graph before any frame has run, so `doomed` is set in time for the
        // event in the first one.
        stage.recorder.doomed = stage.Drive([&](AnimationGraph g) { return player = ClipPlayer::Create(g, clip); });
        stage.host.Step(3);
        EXPECT_EQ(stage.recorder.seen.size(), 1u);
        EXPECT_FALSE(stage.recorder.doomed.IsValid());
        EXPECT_FALSE(player.IsValid());
        // The pose is written before the events fire, so the first frame's x of 1/60 stands. The
        // two later frames find no graph and leave it there.
        EXPECT_NEAR(stage.root.localPosition.x, 1.0f / 60, 1e-4);
    }
    Stage stage;
    auto clip = Ramp();
    // The second event shares the step in which the object goes, while the third falls in the next
    // frame, when the graph still runs but its output has no player left.
    clip->events = {Event(0.01f, "Obliterate"), Event(0.01f, "Step"), Event(0.02f, "Step")};
    AnimationGraph graph = stage.Drive([&](AnimationGraph g) { return ClipPlayer::Create(g, clip); });
    // A reference that turns empty when its object is destroyed. After the step below, the stage's
    // own `root`, `player` and `recorder` refer to objects that are gone and must not be used.
    const core::ObjectRef<core::SceneObject> root(&stage.root);
    stage.host.Step(2);
    EXPECT_FALSE(root);
    EXPECT_TRUE(graph.IsValid());
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());
}

// A square facing a camera that looks at it along +z from 10 units away.
struct Visible {
    // The display points at this mesh and does not own it, so a Visible has to outlive the frames
    // that draw it.
    render::Mesh quad{"quad"};
    Visible(core::ObjectTable& table, core::SceneObject& parent) {
        core::SceneObject& eye = table.Create("Eye");
        eye.localPosition = {0, 0, -10};
        eye.Add<view::Camera>();
        quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
        quad.Upload(true);
        // The display sits on a child of `parent`, because culling looks at the displays below the
        // player's object.
        display = &table.Create("Body", &parent).Add<render::MeshDisplay>();
        display->mesh = &quad;
    }
    render::MeshDisplay* display = nullptr;
};

TEST(AnimationGraphTest, ACullOffscreenPlayerAnimatesAndFiresWhileADisplayBelowItIsVisible) {
    Stage stage;
    Visible body(stage.host.Table(), stage.root);
    stage.player.cullOffscreen = true;
    auto clip = Ramp(0.5f, true);
    clip->events.push_back(Event(0.05f, "Step"));
    ClipPlayer player;
    stage.Drive([&](AnimationGraph graph) { return player = ClipPlayer::Create(graph, clip); });
    // The rendering at the end of a frame culls the display in; later frames animate.
    stage.host.Step();
    ASSERT_TRUE(body.display->IsVisible());
    EXPECT_FALSE(stage.player.Culled());
    // Six frames bring the clip to 0.1 seconds and x to 0.2. The event at 0.05 has been passed
    // once.
    stage.host.Step(5);
    EXPECT_NEAR(stage.root.localPosition.x, player.Time() / 0.5f, 1e-4);
    EXPECT_EQ(stage.recorder.seen.size(), 1u);

    // Hidden, it idles: no pose and no events while its clip's time goes on.
    body.display->SetEnabled(false);
    const float x = stage.root.localPosition.x;
    // Thirty frames are one whole pass of this loop, from 0.1 to 0.6 seconds, so the event at 0.55
    // is passed while hidden. It must not fire now or be made up for later.
    stage.host.Step(30);
    EXPECT_TRUE(stage.player.Culled());
    EXPECT_FLOAT_EQ(stage.root.localPosition.x, x);
    EXPECT_EQ(stage.recorder.seen.size(), 1u);
    // Shown again, it takes up the clip where its time is, without the events it missed.
    body.display->SetEnabled(true);
    // Two frames are needed: the first ends with a rendering that finds the display visible, and
    // the second can then pose. The time is about 0.633, which is 0.133 into the loop, so x is
    // about 0.267.
    stage.host.Step(2);
    EXPECT_NEAR(stage.root.localPosition.x, clip->LocalTime(player.Time()) / 0.5f, 1e-4);
    EXPECT_EQ(stage.recorder.seen.size(), 1u);
}

TEST(AnimationGraphTest, EachHostEvaluatesItsOwnGraphsAndOneHostsEndLeavesTheOthers) {
    Stage stage;
    ClipPlayer mine;
    const AnimationGraph ours = stage.Drive([&](AnimationGraph graph) { return mine = ClipPlayer::Create(graph, Ramp(10)); });
    AnimationGraph theirs;
    ClipPlayer other;
    ClipPlayer madeInOurFrame;
    {
        host::testing::World second;
        host::Host& host = second.host();
        core::SceneObject& object = host.Table().Create("Theirs");
        auto& player = object.Add<AnimationPlayer>();
        Recorder& recorder = object.Add<Recorder>();
        // "Land" is registered with the second host's types alone, so the text arrives only if
        // that host's own types are used for its graphs.
        host.Types().Invokable("Land", &Recorder::Emit);
        host.Step();
        // Made between frames while the second host is the newest; its output settles it there.
        theirs = AnimationGraph::Create("theirs");
        auto clip = Ramp(10);
        clip->events.push_back(Event(0.05f, "Land", "down"));
        other = ClipPlayer::Create(theirs, clip);
        GraphOutput::Create(theirs, "out", player).SetSource(other);
        theirs.Play();
        // Made during our frame: it is ours, though no output settles it.
        const auto hook = stage.host.Loop().Attach(loop::Phase::FrameHooks, [&] {
            // The hook runs in each of our frames, and the three steps further down would
            // otherwise replace the handle with a new clip whose time starts over.
            if (madeInOurFrame.IsValid()) return;
            AnimationGraph graph = AnimationGraph::Create("ours too");
            madeInOurFrame = ClipPlayer::Create(graph, Ramp(10));
            graph.Play();
        });
        stage.host.Step();

        // Stepping one host must leave the other's clips where they are: `other` gains 0.1 seconds
        // from these six frames, while `mine` stays at the 1/60 from the single step before.
        host.Step(6);
        EXPECT_NEAR(other.Time(), 0.1f, 1e-4);
        EXPECT_NEAR(mine.Time(), 1.0f / 60, 1e-4);
        // Made before our animation phase, it moved in that frame only.
        EXPECT_NEAR(madeInOurFrame.Time(), 1.0f / 60, 1e-4);
        EXPECT_EQ(recorder.texts, std::vector<std::string>{"down"});
        stage.host.Step(3);
        EXPECT_NEAR(mine.Time(), 4.0f / 60, 1e-4);
        EXPECT_NEAR(madeInOurFrame.Time(), 4.0f / 60, 1e-4);
        EXPECT_NEAR(other.Time(), 0.1f, 1e-4);
    }
    // The second host's end took its graphs; ours go on.
    EXPECT_FALSE(theirs.IsValid());
    EXPECT_FALSE(other.IsValid());
    ASSERT_TRUE(ours.IsValid());
    stage.host.Step();
    EXPECT_NEAR(mine.Time(), 5.0f / 60, 1e-4);
    EXPECT_NEAR(stage.root.localPosition.x, mine.Time() / 10, 1e-4);
    EXPECT_TRUE(madeInOurFrame.IsValid());
}

}  // namespace
}  // namespace engine::anim
