/*
 * Runs whole characters in an obstacle world and checks how they decide what to do. A character
 * serves the best attractor, digs obstacles when it may, idles otherwise, and answers taps and
 * queued animations in between. BehaviourWorld spawns each character and runs a few frames, so its
 * first pick is made before a test looks at it. The tests then change one thing, such as an
 * attractor, the job queue or the clock, run frames and read the character's state. The attractors
 * count their routines, which shows interruptions that the state alone would hide.
 */
#include "client/characters/ai/character_entity_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_services.h"
#include "client/characters/avatar/tests/support/avatar_world.h"
#include "client/characters_base/motion/tests/support/character_world.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/routine_coroutine.h"
#include "client/widgets/tooltips/floating_icon.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_services.h"
#include "engine/math/global_random.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client::testing {
namespace {

using configs::CharacterAnimationType;
using Priority = configs::ChatterData::Priority;

// An attractor of a settable priority that accepts every character and gives a routine that runs
// until it is exited; it counts the routines it gave and how many of them ended. It leaves the
// registry it joined when it goes.
class ServedAttractor final : public ICharacterAttractor {
public:
    explicit ServedAttractor(std::int32_t p) : value(p) {}
    ~ServedAttractor() override {
        // The registry holds plain addresses, so the attractor takes itself out; the reference is
        // empty when it never joined or the registry has gone.
        if (CharacterAttractorRegistry* joined = registry.Get()) joined->UnregisterAttractor(*this);
    }
    std::int32_t value;
    engine::core::ObjectRef<CharacterAttractorRegistry> registry;
    int controls = 0;
    // Shared with the running routines, which may end after the attractor has been destroyed.
    std::shared_ptr<int> ended = std::make_shared<int>(0);
    bool Filter(const CharacterEntityBehaviour* character) override { return character != nullptr; }
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour&, IEntityActionScope&) override {
        ++controls;
        return RoutineCoroutine::Share(Serve(ended));
    }
    std::int32_t priority() const override { return value; }

private:
    // Static, with the counter passed by value: the coroutine keeps its own share and never
    // reaches back into the attractor.
    static RoutineCoroutine Serve(std::shared_ptr<int> ended) {
        // The loop below does not end by itself, so this runs when the routine is exited and its
        // frame is destroyed.
        ScopeExit count([ended] { ++*ended; });
        while (true) co_yield RoutineYield{};
    }
};

// The avatar world (obstacles, main screen on top, the floating-text template) with the test
// character animation and the characters' services; characters are made by Character.
struct BehaviourWorld {
    BehaviourWorld() {
        // Picks, idle actions and lines are random; a fixed seed makes each test repeat.
        engine::math::GlobalRandom::Seed(5);
        InstallCharacterServices(WorldServices::Current());
        registry = &CharacterAttractorRegistry::Of(*a.obstacles.scene);
    }
    // These callbacks are static and would otherwise carry over into the next test, along with
    // whatever they captured.
    ~BehaviourWorld() {
        CharacterEntityBehaviour::cutsceneActive = {};
        CharacterEntityBehaviour::involvedInCutscene = {};
        FloatingText::characterIdle = {};
        FloatingIcon::playCharacterAnimation = {};
    }

    // A spawned character `name` with a config, a character animation whose Talk, Wave, Happy and
    // IdleAction entries play one-second clips, set up by `setup` before it is attached.
    CharacterEntityBehaviour& Character(const std::string& name, engine::math::Vector3 position = {},
                                        const std::function<void(CharacterEntityBehaviour&)>& setup = {}) {
        // The count of characters so far gives each one its own scene id, starting at 40.
        EntityController& entity = a.obstacles.entities.Entity(name, SceneId{40 + static_cast<std::int32_t>(characters.size())});
        entity.Owner().localPosition = position;
        CharacterAnimation& animation = animations.Animate(entity.Owner());
        for (const auto& [type, clip] : std::vector<std::pair<CharacterAnimationType, std::string>>{
                 {CharacterAnimationType::Talk, "talk"}, {CharacterAnimationType::Wave, "wave"},
                 {CharacterAnimationType::Happy, "happy"}, {CharacterAnimationType::IdleAction, "idleAction"}}) {
            animations.Clip(clip, 1, 1);
            animation.animations.push_back(CharacterAnimations::Entry(type, clip));
        }
        auto& behaviour = entity.Owner().Add<CharacterEntityBehaviour>();
        // A config is the default because a helper without one does not answer taps; `setup` may
        // replace it or take it away.
        behaviour.character = std::make_shared<configs::CharacterData>();
        // Runs before Attach because settings such as `canHelpExcavating` and the default action
        // are taken into account when the character comes to life.
        if (setup) setup(behaviour);
        a.obstacles.entities.Attach(entity);
        entity.Owner().SetActive(true);
        // After these frames the character has made its first choice, and tests read
        // `currentAttractor` or `idle` right after this call.
        a.obstacles.Frames(3);
        characters.push_back(&behaviour);
        return behaviour;
    }
    void Register(ServedAttractor& attractor) {
        // Remembered so that the attractor's destructor can leave the registry again.
        attractor.registry = registry;
        registry->RegisterAttractor(attractor);
    }
    void Frames(int n = 1, float seconds = 1.0f / 60) { a.obstacles.entities.world.Frames(n, seconds); }
    // The text floating over the character, "" when none.
    static std::string Shown(CharacterEntityBehaviour& character) {
        // Looks for an existing container without creating one, so checking for text does not
        // change the character's UI.
        const WorldUIRoot* root = character.controller().ui().GetContainerIfExists();
        const FloatingText* text = root != nullptr ? root->Owner().FindInChildren<FloatingText>(true) : nullptr;
        if (text == nullptr || text->text == nullptr || text->text->text() == nullptr) return "";
        return text->text->text()->ToString();
    }
    static CharacterChatter::SceneChatter Line(const std::string& key, CharacterAnimationType animation = CharacterAnimationType::None,
                                               const std::string& script = "") {
        CharacterChatter::SceneChatter line;
        // An empty key leaves the text unset, which makes a line without text.
        if (!key.empty()) line.text->SetKey(key);
        line.chatterAnimation = animation;
        line.chatterScript = script;
        return line;
    }

    AvatarWorld a;
    CharacterAnimations animations;
    CharacterAttractorRegistry* registry = nullptr;
    std::vector<CharacterEntityBehaviour*> characters;
};

// The limit counts real time since the last answered tap, so a refused tap does not extend the
// wait.
TEST(CharacterEntityBehaviour, TapsAreAnsweredAtMostOnceInTwoSecondsOfRealTime) {
    BehaviourWorld w;
    CharacterEntityBehaviour& helper = w.Character("Helper", {}, [](CharacterEntityBehaviour& c) {
        c.chatter.list = {BehaviourWorld::Line("line.one"), BehaviourWorld::Line("line.two"), BehaviourWorld::Line("line.three")};
    });
    struct Step {
        const char* name;
        int tenthsBefore;  // real time before the tap, in tenths of a second
        bool answered;
    };
    // The waits add up: 15 frames of 0.1 seconds reach 1.5 seconds and are refused, and 6 more
    // reach 2.1 seconds and are answered.
    const Step steps[] = {
        {"the first tap", 0, true},
        {"1.5 s later", 15, false},
        {"2.1 s after the first", 6, true},
    };
    ASSERT_TRUE(helper.idle);
    std::size_t answers = 0;
    for (const Step& step : steps) {
        w.Frames(step.tenthsBefore, 0.1f);
        // `lastReplic` is the time of the last answer, so it must change with an answered tap and
        // stay the same with a refused one.
        const float before = helper.lastReplic;
        helper.controller().Tap(nullptr);
        // The floating text starts the talk of an idle character as its new action at once.
        if (answers == 0) {
            EXPECT_FALSE(helper.idle) << step.name << ": the idle character talks";
        }
        w.Frames(3);
        if (step.answered) ++answers;
        // The expected sizes are 1, 1 and 2: the refused tap must not use up a line.
        EXPECT_EQ(helper.chatter.recent.size(), answers) << step.name << ": one new line per answered tap";
        EXPECT_EQ(helper.lastReplic != before, step.answered) << step.name;
    }
    w.Frames(60);
    ASSERT_EQ(helper.chatter.recent.size(), 2u);
    // A single frame of 4 seconds passes the two-second limit, and the third line is still unsaid.
    w.Frames(1, 4.0f);
    helper.controller().Tap(nullptr);
    w.Frames(3);
    EXPECT_FALSE(BehaviourWorld::Shown(helper).empty()) << "a line floats over the character";
}

// Whether a character counts as busy for chatter depends on the priority of what it serves: at 300
// it must not be drawn away from it, at 200 it may be.
TEST(CharacterEntityBehaviour, ACharacterServingAnOccupyAttractorShowsTextOnly) {
    struct Case {
        const char* name;
        std::int32_t priority;
        bool free;
    };
    // Of the three lines below, one has text and an animation, one has text and a script, and one
    // has an animation alone. An occupied character may say just the second, and without running
    // its script.
    const Case cases[] = {
        {"serving Occupy (300): text only, lines without an animation", 300, false},
        {"serving Interact (200): the script runs and animations are eligible", 200, true},
    };
    for (const Case& c : cases) {
        BehaviourWorld w;
        ServedAttractor served(c.priority);
        w.Register(served);
        CharacterEntityBehaviour& helper = w.Character("Helper", {}, [](CharacterEntityBehaviour& character) {
            character.chatter.list = {BehaviourWorld::Line("line.happy", CharacterAnimationType::Happy),
                                      BehaviourWorld::Line("line.script", CharacterAnimationType::None, "Dance"),
                                      BehaviourWorld::Line("", CharacterAnimationType::Wave)};
        });
        // The rest of the case means nothing unless the character is really serving this
        // attractor.
        ASSERT_EQ(helper.currentAttractor, &served) << c.name;
        EXPECT_EQ(helper.canInterruptByChatter(), c.free) << c.name;
        std::vector<const IChatter*> given;
        for (int tap = 0; tap < 6; ++tap) {
            helper.controller().Tap(nullptr);
            // The character's memory is emptied when its lines run out, so the lines seen so far
            // are gathered here across the taps.
            if (!helper.chatter.recent.empty() && given.size() < helper.chatter.recent.size()) {
                for (const IChatter* line : helper.chatter.recent) {
                    if (std::find(given.begin(), given.end(), line) == given.end()) given.push_back(line);
                }
            }
            // 21 frames of 0.1 seconds make 2.1 seconds, so the next tap is past the limit.
            w.Frames(21, 0.1f);
        }
        // The character has no script named Dance, so the logged complaint is the sign that it was
        // asked to run one.
        const bool scriptAsked = w.a.obstacles.entities.world.Logged("Character Helper has no scripted command Dance");
        if (c.free) {
            EXPECT_EQ(given.size(), 3u) << c.name;
            EXPECT_TRUE(scriptAsked) << c.name;
        } else {
            ASSERT_EQ(given.size(), 1u) << c.name;
            // Index 1 is the script line, the only one with text and no animation.
            EXPECT_EQ(given.front(), &helper.chatter.list[1]) << c.name << ": the line with text and no animation";
            EXPECT_FALSE(scriptAsked) << c.name << ": no script while occupied";
            // The count would rise if a talk or an animation had replaced the attractor's routine.
            EXPECT_EQ(*served.ended, 0) << c.name << ": the occupied routine is never interrupted";
            EXPECT_EQ(helper.currentAttractor, &served) << c.name;
        }
    }
}

// A pick costs the character its current routine, so a change in the registry must not cause one
// unless it brings something better or takes the current attractor away.
TEST(CharacterEntityBehaviour, OnlyAHigherPriorityOrALeavingAttractorInterruptsTheCurrentOne) {
    BehaviourWorld w;
    ServedAttractor first(200), same(200), higher(300);
    w.Register(first);
    CharacterEntityBehaviour& helper = w.Character("Helper");
    ASSERT_EQ(helper.currentAttractor, &first);
    struct Step {
        const char* name;
        std::function<void()> change;
        const ICharacterAttractor* current;
        int firstEnded;
    };
    // The steps build on each other. `first` ends once, when the 300 arrives; it may be picked
    // again in the last step, but its new routine is still running then, so the count stays at 1.
    const Step steps[] = {
        {"another of the same priority: no interruption", [&] { w.Register(same); }, &first, 0},
        {"one of higher priority: exited and picked", [&] { w.Register(higher); }, &higher, 1},
        {"the current one leaves: a new pick among the rest", [&] { w.registry->UnregisterAttractor(higher); }, nullptr, 1},
    };
    for (const Step& step : steps) {
        step.change();
        // Changes are announced on the frame after them, so the character needs a few frames to
        // react.
        w.Frames(3);
        if (step.current != nullptr) {
            EXPECT_EQ(helper.currentAttractor, step.current) << step.name;
        } else {
            // Both remaining attractors have priority 200 and neither was served just before, so
            // either is a right choice.
            EXPECT_TRUE(helper.currentAttractor == &first || helper.currentAttractor == &same) << step.name;
            EXPECT_EQ(helper.prevAttractor, &higher) << step.name;
        }
        EXPECT_EQ(*first.ended, step.firstEnded) << step.name;
        // The stored priority must match the attractor being served, or later comparisons with
        // newcomers would use a stale value.
        EXPECT_EQ(helper.attractorPriority, helper.currentAttractor != nullptr ? helper.currentAttractor->priority() : 0) << step.name;
    }
    EXPECT_EQ(*higher.ended, 1) << "the leaving attractor's routine was exited";
}

// The obstacle queue ranks between the Interact and the Excavate attractors: a helper looks at
// attractors of 200 and up, then asks for a job, and only then turns to what lies below.
TEST(CharacterEntityBehaviour, AHelperThatDigsServesInteractAttractorsAndAsksTheQueueBelowThem) {
    struct Case {
        const char* name;
        std::int32_t priority;  // of the only attractor; -1: none
        bool takesJob;
    };
    const Case cases[] = {
        {"an Interact attractor: served, no job", 200, false},
        {"only an Excavate attractor: the queue first", 100, true},
        {"no attractor: the queue", -1, true},
    };
    for (const Case& c : cases) {
        BehaviourWorld w;
        ObstacleBehaviour& held = w.a.obstacles.Obstacle("Held", 1, 1);
        ObstacleBehaviour& waiting = w.a.obstacles.Obstacle("Waiting", 2, 1);
        ObstacleQueueSystem& queue = *ObstacleQueueSystem::Instance();
        // A busy digger keeps later jobs waiting instead of finishing them at once.
        TestExcavator digger(w.a.obstacles.Character("Digger"), 5);
        queue.RegisterExcavator(digger);
        korv::Task<ObstacleQueueOutcome> heldJob = queue.PerformObstacleClearingAnimation(held);
        // Set after the digger has taken the first job, so the second one has to wait for the
        // helper.
        digger.accepts = false;

        CharacterEntityBehaviour& helper = w.Character("Helper", {3, 0, 3}, [](CharacterEntityBehaviour& character) {
            character.character->canHelpExcavating = true;
        });
        EXPECT_TRUE(helper.canHelpExcavating) << c.name << ": taken from the config";
        // The one-second animation keeps the helper from being idle while the second job is
        // queued; otherwise it could be handed the job before the attractor exists.
        helper.PlayAnimation(CharacterAnimationType::Happy);
        w.Frames(1);
        ASSERT_FALSE(helper.idle) << c.name;
        korv::Task<ObstacleQueueOutcome> waitingJob = queue.PerformObstacleClearingAnimation(waiting);
        ASSERT_EQ(queue.entries().size(), 2u) << c.name;
        // This makes sure that the helper later takes the job by its own choice and was not given
        // it here.
        ASSERT_EQ(queue.entries()[1]->scheduledExcavator, nullptr) << c.name << ": a busy helper is not offered the job";

        ServedAttractor attractor(c.priority);
        // With -1 the attractor stays unregistered and its count of routines remains 0.
        if (c.priority >= 0) w.Register(attractor);
        // 90 frames are 1.5 seconds, enough for the animation to end and the helper to choose
        // again.
        w.Frames(90);
        // Taken, the job is dug (the sample obstacle's animation ends at once) or still being dug.
        const IObstacleExcavator* assigned = queue.entries().size() > 1 ? queue.entries()[1]->scheduledExcavator : nullptr;
        const bool dug = waitingJob.IsCompleted() && waitingJob.GetResult().result == ObstacleQueueResult::ManualCleared;
        EXPECT_EQ(assigned == &helper || dug, c.takesJob) << c.name;
        // The Excavate attractor gives no routine although it is registered and accepts the
        // helper, because the job came first.
        EXPECT_EQ(attractor.controls, c.takesJob ? 0 : 1) << c.name;

        // Clearing the queue completes the jobs still open, so no task is left waiting when the
        // world goes.
        queue.ClearExcavationQueue();
        w.Frames(2);
        EXPECT_TRUE(heldJob.IsCompleted() && waitingJob.IsCompleted()) << c.name;
    }
}

// Being idle is not enough to be offered a job: the helper must also not be hiding or serving
// someone else.
TEST(CharacterEntityBehaviour, OnlyAnIdleHelperWithoutAnotherAttractorTakesAJob) {
    struct Case {
        const char* name;
        CharacterDefaultAction defaultAction;
        std::int32_t attractor;  // priority of the attractor it serves; -1: none
        bool takes;
    };
    const Case cases[] = {
        {"idling, no attractor", CharacterDefaultAction::Idle, -1, true},
        {"hiding", CharacterDefaultAction::Hide, -1, false},
        {"serving another attractor", CharacterDefaultAction::Idle, 0, false},
    };
    for (const Case& c : cases) {
        BehaviourWorld w;
        ObstacleBehaviour& rock = w.a.obstacles.Obstacle("Rock", 1, 1);
        ServedAttractor served(c.attractor);
        if (c.attractor >= 0) w.Register(served);
        CharacterEntityBehaviour& helper = w.Character("Helper", {}, [&c](CharacterEntityBehaviour& character) {
            character.defaultAction = c.defaultAction;
        });
        if (c.attractor >= 0) {
            ASSERT_EQ(helper.currentAttractor, &served) << c.name;
            // Set by hand so that the attractor is the only reason left for a refusal.
            helper.idle = true;  // as the excavation attractor's routine would have it
        }
        EXPECT_TRUE(helper.idle) << c.name;
        // Starts at a value that the character does not give, so the 0 below shows that the
        // priority is filled in even when the job is refused.
        std::int32_t priority = -1;
        EXPECT_EQ(helper.CanTakeJob(rock, priority), c.takes) << c.name;
        EXPECT_EQ(priority, 0) << c.name << ": below the avatar";
    }
}

// There is room for one queued animation, and it is played when the current action is over.
TEST(CharacterEntityBehaviour, QueuedAnimationsWaitForTheActionAndAnIdleCharacterPlaysAtOnce) {
    BehaviourWorld w;
    CharacterEntityBehaviour& helper = w.Character("Helper");
    ASSERT_TRUE(helper.idle) << "idling with nothing to serve";
    helper.QueueAnimation(CharacterAnimationType::Wave);
    // An idle character has no action to wait for, so nothing may remain queued.
    EXPECT_EQ(helper.queuedAnimation, CharacterAnimationType::None) << "idle: played at once";
    w.Frames(1);
    EXPECT_FALSE(helper.idle);

    helper.QueueAnimation(CharacterAnimationType::Happy);
    EXPECT_EQ(helper.queuedAnimation, CharacterAnimationType::Happy) << "busy: kept for later";
    // Clearing names a type, so that a caller can withdraw its own request without losing
    // another's.
    helper.ClearQueuedAnimation(CharacterAnimationType::Talk);
    EXPECT_EQ(helper.queuedAnimation, CharacterAnimationType::Happy) << "another type clears nothing";
    // 80 frames are about 1.3 seconds, longer than the one-second wave.
    w.Frames(80);
    EXPECT_EQ(helper.queuedAnimation, CharacterAnimationType::None) << "played once the wave ended";
}

// An attractor of the lowest priority that gives no routine: each new pick leaves the character
// to its default action, and the picks are counted.
class EmptyAttractor final : public ICharacterAttractor {
public:
    int picks = 0;
    engine::core::ObjectRef<CharacterAttractorRegistry> registry;
    ~EmptyAttractor() override {
        if (CharacterAttractorRegistry* joined = registry.Get()) joined->UnregisterAttractor(*this);
    }
    bool Filter(const CharacterEntityBehaviour* character) override { return character != nullptr; }
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour&, IEntityActionScope&) override {
        // The character asks for a routine once per pick, so this counts the picks even though
        // nothing is given.
        ++picks;
        return nullptr;
    }
    std::int32_t priority() const override { return 0; }
};

TEST(CharacterEntityBehaviour, AnIdleCharacterPicksAnewAfterEachIdleActionUnlessACutsceneRuns) {
    for (const bool cutscene : {false, true}) {
        BehaviourWorld w;
        // Set before the character is made, so its first choice already sees the cutscene;
        // BehaviourWorld clears it again.
        CharacterEntityBehaviour::cutsceneActive = [cutscene] { return cutscene; };
        EmptyAttractor nothing;
        nothing.registry = w.registry;
        w.registry->RegisterAttractor(nothing);
        CharacterEntityBehaviour& helper = w.Character("Helper");
        EXPECT_TRUE(helper.idle);
        // Picks made while the character was being set up are left out of the comparison.
        const int first = nothing.picks;
        // 300 frames of 0.1 seconds are 30 seconds. Even at 10 seconds of waiting and a one-second
        // clip per round, two rounds fit in.
        w.Frames(300, 0.1f);
        if (cutscene) {
            EXPECT_EQ(nothing.picks, first) << "it keeps idling";
        } else {
            EXPECT_GE(nothing.picks, first + 2) << "an idle action every 5 to 10 seconds, then a new pick";
        }
        EXPECT_TRUE(helper.idle) << cutscene;
    }
}

TEST(CharacterEntityBehaviour, RandomHelpersStandAroundTheAvatarCellFacingTheCamera) {
    BehaviourWorld w;
    const engine::math::Vector3 around =
        w.a.obstacles.scene->topology().WorldPosition(modules::Scenes::InstanceReadonly().avatarPosition());
    for (std::int32_t index = 0; index < 3; ++index) {
        // Starts away from the avatar, so the position checked below can only come from the set-up
        // call.
        CharacterEntityBehaviour& helper = w.Character("Helper" + std::to_string(index), {9, 0, 9});
        WorldServices::Current().setUpHelper(helper.controller(), index);
        // Helpers stand one unit from the avatar, about 119 degrees apart: index 0 is offset by
        // (0, 1) in x and z, and index 1 by about (0.88, -0.48).
        const double angle = index * std::numbers::pi * 0.66;
        const engine::math::Vector3 at = helper.controller().position();
        EXPECT_NEAR(at.x, around.x + std::sin(angle), 1e-4) << index;
        EXPECT_NEAR(at.z, around.z + std::cos(angle), 1e-4) << index;
        EXPECT_FLOAT_EQ(helper.controller().rotation(), 180) << index;
    }
}

// The scene's helpers come from its config's list: a helper without a config of its own takes the
// one of its index (and then answers taps with its lines); one with a config, or an index past the
// list, keeps what it has.
TEST(CharacterEntityBehaviour, ARandomHelperTakesTheSceneConfigsHelperOfItsIndex) {
    BehaviourWorld w;
    auto config = std::make_shared<configs::HomeSceneData>();
    auto first = std::make_shared<configs::CharacterData>();
    auto second = std::make_shared<configs::CharacterData>();
    config->helpers = {first, second};
    // The scene's config is in place before the helpers are set up, because their configs are
    // looked up in it by index.
    w.a.obstacles.scene->attachedSceneData = SceneDataRef(config);
    auto own = std::make_shared<configs::CharacterData>();
    struct Case {
        const char* name;
        std::int32_t index;
        std::shared_ptr<configs::CharacterData> before;
        std::shared_ptr<configs::CharacterData> after;
    };
    const Case cases[] = {
        {"index 0, no config", 0, nullptr, first},
        {"index 1, no config", 1, nullptr, second},
        {"a config of its own is kept", 0, own, own},
        {"an index past the list", 2, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        CharacterEntityBehaviour& helper = w.Character(c.name, {}, [&c](CharacterEntityBehaviour& b) {
            // Replaces the config that Character gives by default; null makes a helper without
            // one.
            b.character = c.before;
            b.chatter.list = {BehaviourWorld::Line("helper.hello")};
        });
        WorldServices::Current().setUpHelper(helper.controller(), c.index);
        // Compared by address: the helper must hold the very config from the list, not an equal
        // one.
        EXPECT_EQ(helper.character, c.after) << c.name;
        // A frame of 3 seconds makes sure that the two-second limit does not swallow the tap.
        w.Frames(1, 3.0f);
        helper.controller().Tap(nullptr);
        w.Frames(3);
        EXPECT_EQ(BehaviourWorld::Shown(helper).empty(), c.after == nullptr)
            << c.name << ": only a helper with a config answers";
    }
}

// Despawning and destroying are separate steps: the first must already end the routine and undo
// the registrations, since the object itself lives on.
TEST(CharacterEntityBehaviour, ADespawnedCharacterLeavesItsAttractorTheRegistryAndTheQueue) {
    BehaviourWorld w;
    ServedAttractor served(200);
    w.Register(served);
    SpawnGate* gate = nullptr;
    CharacterEntityBehaviour& helper = w.Character("Helper", {}, [&gate](CharacterEntityBehaviour& c) {
        c.canHelpExcavating = true;
        // Added before the character is attached, and kept by address so that the test can close
        // it later.
        gate = &c.Owner().Add<SpawnGate>();
    });
    ASSERT_EQ(helper.currentAttractor, &served);
    ObstacleQueueSystem& queue = *ObstacleQueueSystem::Instance();
    // The helper joined the queue on spawning, so the empty list checked later means that it
    // really left.
    ASSERT_EQ(queue.excavators().size(), 1u);

    gate->allow = false;
    // The closed gate takes effect when the state is updated; without this call the character
    // would be asked to leave later, if at all.
    helper.controller().UpdateState(UpdateViewMode::Instant);
    w.Frames(2);
    ASSERT_FALSE(helper.spawned());
    EXPECT_EQ(*served.ended, 1) << "its routine was halted";
    EXPECT_EQ(helper.currentAttractor, nullptr);
    EXPECT_TRUE(queue.excavators().empty());

    // No longer listening: a better attractor makes it plan nothing.
    ServedAttractor better(300);
    // At 300 this would outrank what the helper served before, so a helper that still listened
    // would ask it for a routine.
    w.Register(better);
    w.Frames(3);
    EXPECT_EQ(better.controls, 0);

    // Destroyed outright: a later announcement reaches nobody.
    w.a.obstacles.entities.world.table().DestroyNow(&helper.Owner());
    w.registry->UnregisterAttractor(better);
    w.Frames(3);
}

}  // namespace
}  // namespace tamrows::client::testing
