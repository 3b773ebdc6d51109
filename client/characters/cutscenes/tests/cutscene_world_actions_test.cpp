/*
 * Runs the cutscene world actions in a simulated world and checks what they do to characters,
 * entities, camera, scene and sound. A test builds a fresh CutsceneWorld, calls an action and,
 * where the action hands back a routine, steps it with `Play`, which alternates routine steps with
 * world frames of 1/60 second. A null routine means that the cutscene does not wait. FakeHost
 * plays the screen: it feeds the actions taps, panels and a fallback entity, and records what they
 * ask of it. Spawns and entity moves leave entries in a cleanup list, which `DisposeCleanup` works
 * off at the close.
 */
#include "client/characters/cutscenes/cutscene_world_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/character_script.h"
#include "client/characters/ai/character_script_commands.h"
#include "client/characters/ai/character_services.h"
#include "client/characters/avatar/tests/support/avatar_world.h"
#include "client/characters/cutscenes/cutscene_behaviour.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/heading.h"
#include "client/characters_base/motion/tests/support/character_world.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/math/global_random.h"
#include "engine/physics/shapes.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_part.h"
#include "client/world/game_scene.h"
#include "shared/modules/home/scenes.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client::testing {
namespace {

using configs::CharacterAnimationType;
using configs::CutsceneRoutinePtr;
using Follow = configs::MoveCharacter::FollowType;
using engine::math::Vector3;

// The screen side of the world actions: the entity, the tap flag, the split panels (each show
// lasts `panelFrames` steps) and what was asked of the screen.
class FakeHost final : public CutsceneWorldHost {
public:
    // The entity the cutscene belongs to. FocusOn and RunCharacterScript fall back to it when they
    // are given no target or no characters, so a test of those cases sets it before the call.
    EntityController* entity = nullptr;
    bool tap = false;
    int panelFrames = 0;
    std::vector<float> panelRatios;
    std::vector<std::string> halts;
    int skips = 0;

    EntityController* cutsceneEntity() const override { return entity; }
    // Reads and clears the flag in one step, so a tap is handed out once. A test can therefore set
    // `tap` before the wait begins and see from the cleared flag that the action asked for it.
    bool TakeTapRequest() override { return std::exchange(tap, false); }
    CutsceneRoutinePtr ShowSplitPanels(const AssetReference<tamrows::Sprite>&, const AssetReference<tamrows::Sprite>&,
                                       float ratio) override {
        panelRatios.push_back(ratio);
        // The frame count goes in as a parameter because a coroutine keeps its parameters in its
        // own frame, while captures would stay in the lambda object, which is gone before the
        // first resume. With 20 frames the routine yields 20 times and then ends; with 0 it ends
        // without yielding.
        return CutsceneCoroutine::Share([](int frames) -> CutsceneCoroutine {
            for (int i = 0; i < frames; ++i) co_yield nullptr;
        }(panelFrames));
    }
    // Runs when the screen is halted (the screen lets its routines go then).
    std::function<void()> onHalt;

    void Halt(const std::string& error) override {
        // The message is recorded before the callback runs, because the callback may dispose the
        // very routine that is calling.
        halts.push_back(error);
        if (onHalt) onHalt();
    }
    void SkipCutscene() override { ++skips; }
    std::string OwnObjectTag() const override { return "CutsceneScreen"; }
};

// A mobile entity that counts how often its centre was set.
class CountingMobile final : public EntityBehaviour, public IMobileEntity {
public:
    int sets = 0;
    Vector3 GetCenter() const override { return Owner().Position(); }
    void SetCenter(Vector3 center) override {
        // One set is the move itself; each further one is a put-back. The position alone could not
        // tell one put-back from two.
        ++sets;
        Owner().SetPosition(center);
    }
};

// The avatar world (local play, the Scenes module, a camera rig, the main screen on top) with
// the test character animation and the characters' services, a fake screen and the world
// actions over it. Characters (each with its own config) and plain entities are made by the test.
struct CutsceneWorld {
    CutsceneWorld() {
        // A fixed seed makes whatever draws from the global generator repeat from run to run.
        engine::math::GlobalRandom::Seed(3);
        // A wide move area, so that camera moves land where they aim.
        camera().SetScene({-100, -100, 200, 200}, 1, 20);
        camera().WarpTo({0, 0, 0}, 5, {0, 0});
        InstallCharacterServices(WorldServices::Current());
    }
    ~CutsceneWorld() {
        // These two are static and would outlive the world, so they are emptied here. The
        // destructor body runs before the members go, so nothing set for this world is left over
        // for the next test.
        CharacterEntityBehaviour::cutsceneActive = {};
        CharacterEntityBehaviour::involvedInCutscene = {};
    }

    // A spawned character `name` at `position` (its predicted position there) playing its own
    // config, with one-second Talk, Happy and IdleAction clips.
    CharacterEntityBehaviour& Character(const std::string& name, Vector3 position) {
        // The animation, the clips and the behaviour are added in the setup callback so that they
        // are already on the object when the entity attaches.
        EntityController& entity = Entity(name, position, [this](EntityController& e) {
            CharacterAnimation& animation = animations.Animate(e.Owner());
            for (const auto& [type, clip] : std::vector<std::pair<CharacterAnimationType, std::string>>{
                     {CharacterAnimationType::Talk, "talk"}, {CharacterAnimationType::Happy, "happy"},
                     {CharacterAnimationType::IdleAction, "idleAction"}}) {
                animations.Clip(clip, 1, 1);
                animation.animations.push_back(CharacterAnimations::Entry(type, clip));
            }
            auto& behaviour = e.Owner().Add<CharacterEntityBehaviour>();
            behaviour.character = std::make_shared<configs::CharacterData>();
            // The id was counted up before this callback runs, so the first character made has
            // scene id 60 and item id 7061. Item ids are distinct within a world and stay above
            // 7000, which leaves 6999 free for a character that is not there.
            behaviour.character->itemId = static_cast<korv::ItemId>(7000 + nextId_);
        });
        return *entity.GetBehaviour<CharacterEntityBehaviour>();
    }
    // An attached, active entity `name` at `position`; `setup` runs before it attaches.
    EntityController& Entity(const std::string& name, Vector3 position, const std::function<void(EntityController&)>& setup = {}) {
        EntityController& entity = a.obstacles.entities.Entity(name, SceneId{nextId_++});
        entity.Owner().localPosition = position;
        if (setup) setup(entity);
        a.obstacles.entities.Attach(entity);
        entity.Owner().SetActive(true);
        // The predicted position is set to the start as well, so the entity has nowhere left to
        // go. The three frames that follow advance the clock by 1/20 second, which is why tests
        // take their start time after creating their entities.
        entity.setPredictedPosition(position);
        Frames(3);
        return entity;
    }
    // Names an entity by the scene the world shows and its id in it. The reference holds no
    // pointer, so it can also be built for an id that nobody has, such as 999.
    configs::SceneIdRef Ref(const EntityController& entity) const { return {scene(), static_cast<std::int32_t>(entity.id)}; }
    std::shared_ptr<configs::SceneData> scene() const { return a.obstacles.scene->attachedSceneData.Get(); }
    WorldCameraController& camera() { return a.obstacles.entities.world.controller->cameraController; }
    // At the default step 30 frames are half a second and 60 a second; the frame counts and times
    // expected below convert at that rate.
    void Frames(int n = 1, float seconds = 1.0f / 60) { a.obstacles.entities.world.Frames(n, seconds); }
    float Now() { return Engine::Clock().time(); }

    // Plays `routine` as the cutscene screen's player does: one step a frame, a routine it yields
    // run to its end first; `perFrame` runs before every frame. The frames it took, -1 when it did
    // not end within `maxFrames`.
    int Play(CutsceneRoutinePtr routine, int maxFrames = 900, const std::function<void()>& perFrame = {}) {
        // The innermost routine is on top. A null routine leaves the stack empty and gives 0. One
        // that yields nothing but null n times gives n, since the step that ends it comes after n
        // frames: 20 yields give 20.
        std::vector<CutsceneRoutinePtr> stack;
        if (routine) stack.push_back(std::move(routine));
        for (int frame = 0; frame <= maxFrames; ++frame) {
            while (!stack.empty()) {
                // A copy, not a reference: pushing a nested routine may move the vector's storage
                // and popping removes the element, while `top` must stay valid through the step.
                CutsceneRoutinePtr top = stack.back();
                if (!top->MoveNext()) {
                    // The parent is stepped again in the same frame, so the end of a nested
                    // routine costs no extra frame.
                    stack.pop_back();
                    continue;
                }
                if (CutsceneRoutinePtr nested = top->Current()) {
                    stack.push_back(std::move(nested));
                    continue;
                }
                break;
            }
            if (stack.empty()) return frame;
            // Runs after the routine's step and before the world moves, so it sees the state as
            // the previous frame left it plus what the step has just done.
            if (perFrame) perFrame();
            Frames(1);
        }
        // By now `maxFrames` + 1 frames have run, and the local stack lets its references go. A
        // caller who kept the routine still has it suspended where it waited.
        return -1;
    }

    // The order of these members matters: `actions` is built over `host` and works on the world in
    // `a`, so it comes after both and is destroyed before them.
    AvatarWorld a;
    CharacterAnimations animations;
    FakeHost host;
    CutsceneWorldActions actions{host, {}};

private:
    std::int32_t nextId_ = 60;
};

float Heading(const EntityController& from, Vector3 to) { return HeadingOf(to - from.position(), from.rotation()); }

// The smaller angle between two headings in degrees, from 0 to 180, whatever full turns they
// contain. For 350 and 10 the difference is 340, and the other way round is 20, so the result is
// 20.
float AngleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360 - d);
}

TEST(CutsceneWorldActions, PlayCharacterAnimationStartsEachCharacterAfterTheDelaysOfThoseBefore) {
    CutsceneWorld w;
    CharacterEntityBehaviour* characters[] = {&w.Character("A", {-2, 0, 0}), &w.Character("B", {0, 0, 0}),
                                              &w.Character("C", {2, 0, 0})};
    std::vector<configs::PlayCommand> commands;
    for (auto* c : characters) commands.push_back({c->character, CharacterAnimationType::Happy});
    const float begin = w.Now();
    // -1 marks a character not yet seen moving. `note` writes each start once, at the first frame
    // in which the animation is no longer idle, so a later return to idle does not change it.
    std::vector<float> started(3, -1);
    const auto note = [&] {
        for (int i = 0; i < 3; ++i) {
            auto* animation = characters[i]->Owner().Get<CharacterAnimation>();
            if (started[i] < 0 && !animation->isIdle()) started[i] = w.Now() - begin;
        }
    };
    // Two delays serve three characters: A starts at 0 s, B after A's delay at 1 s, C after both
    // at 2 s. C's one-second clip then ends the wait at 3 s.
    const int frames = w.Play(w.actions.PlayCharacterAnimation(commands, true, {1, 1}), 600, note);
    ASSERT_GE(frames, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(started[i], static_cast<float>(i), 0.1f) << "character " << i;
        EXPECT_TRUE(w.actions.IsInvolved(*characters[i])) << "character " << i;
    }
    EXPECT_NEAR(w.Now() - begin, 3.0f, 0.15f) << "the wait ends with the last animation";
}

TEST(CutsceneWorldActions, PlayCharacterAnimationWaitEndsAtATapEvenOneMadeBeforeItAndSkipsADestroyedCharacter) {
    struct Case {
        const char* name;
        bool tapBefore;
        bool destroyLast;
        float endsAfter;
    };
    // Without a tap and with C gone, A plays from 0 to 1 s and B from 1 to 2 s. C's turn comes at
    // 2 s and has nothing to play, so the wait ends there instead of at 3 s.
    const Case cases[] = {
        {"a tap made before the wait ends it at once", true, false, 0},
        {"a character destroyed before its start counts as finished", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        CharacterEntityBehaviour* characters[] = {&w.Character("A", {-2, 0, 0}), &w.Character("B", {0, 0, 0}),
                                                  &w.Character("C", {2, 0, 0})};
        std::vector<configs::PlayCommand> commands;
        for (auto* ch : characters) commands.push_back({ch->character, CharacterAnimationType::Happy});
        w.host.tap = c.tapBefore;
        CutsceneRoutinePtr routine = w.actions.PlayCharacterAnimation(commands, true, {1, 1});
        // The character goes after the routine was made but before its first step, so the routine
        // has to notice the loss by itself when C's turn comes.
        if (c.destroyLast) characters[2]->Owner().Table().DestroyNow(&characters[2]->Owner());
        const float begin = w.Now();
        ASSERT_GE(w.Play(routine, 600), 0);
        EXPECT_NEAR(w.Now() - begin, c.endsAfter, 0.15f);
        EXPECT_FALSE(w.host.tap) << "the tap is taken";
    }
}

// The character T and the post stand at the same spot, so one heading check serves the three cases
// with a target. Everybody starts at a rotation of 90, which makes both a turn and the lack of one
// visible.
TEST(CutsceneWorldActions, TurnLooksAtItsTarget) {
    enum class Target { Object, Character, CharacterBoth, Camera, MissingCharacter };
    struct Case {
        const char* name;
        Target target;
    };
    const Case cases[] = {
        {"a scene object: every turner looks at it", Target::Object},
        {"a character: every turner looks at it, the target stays", Target::Character},
        {"a character with turnBoth: the target looks back at the first only", Target::CharacterBoth},
        {"no target: every turner faces the camera", Target::Camera},
        {"a target character not in the world turns nobody", Target::MissingCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        CharacterEntityBehaviour* turners[] = {&w.Character("A", {-3, 0, 0}), &w.Character("B", {0, 0, -3}),
                                               &w.Character("C", {3, 0, 0})};
        CharacterEntityBehaviour& target = w.Character("T", {0, 0, 3});
        EntityController& object = w.Entity("Post", {0, 0, 3});
        std::vector<std::shared_ptr<configs::CharacterData>> configs;
        std::vector<float> before;
        for (auto* t : turners) {
            configs.push_back(t->character);
            t->controller().setRotation(90);
        }
        target.controller().setRotation(90);
        const auto missing = std::make_shared<configs::CharacterData>();
        // Characters in this world have item ids above 7000, so this config matches none of them.
        missing->itemId = static_cast<korv::ItemId>(6999);
        // A character target and a scene reference are separate arguments, and leaving both empty
        // means the camera. The missing character is asked for with turnBoth set, so the case also
        // shows that nobody looks back at the turners.
        CutsceneRoutinePtr routine =
            c.target == Target::Object             ? w.actions.Turn(configs, nullptr, w.Ref(object), false)
            : c.target == Target::Character        ? w.actions.Turn(configs, target.character, {}, false)
            : c.target == Target::CharacterBoth    ? w.actions.Turn(configs, target.character, {}, true)
            : c.target == Target::MissingCharacter ? w.actions.Turn(configs, missing, {}, true)
                                                   : w.actions.Turn(configs, nullptr, {}, false);
        ASSERT_GE(w.Play(routine, 600), 0);
        for (auto* t : turners) {
            const float rotation = t->controller().rotation();
            switch (c.target) {
                case Target::Object:
                case Target::Character:
                case Target::CharacterBoth:
                    EXPECT_LT(AngleGap(rotation, Heading(t->controller(), {0, 0, 3})), 5.0f) << t->Owner().name;
                    break;
                case Target::Camera:
                    EXPECT_GT(AngleGap(rotation, 90), 5.0f) << t->Owner().name << " turned";
                    break;
                case Target::MissingCharacter:
                    EXPECT_FLOAT_EQ(rotation, 90) << t->Owner().name;
                    break;
            }
        }
        const float targetRotation = target.controller().rotation();
        if (c.target == Target::CharacterBoth) {
            // A stands at (-3, 0, 0) and is first in the list. Looking at B or C instead would
            // miss by far more than the 5 degrees allowed.
            EXPECT_LT(AngleGap(targetRotation, Heading(target.controller(), {-3, 0, 0})), 5.0f) << "the target looks at A";
        } else {
            EXPECT_FLOAT_EQ(targetRotation, 90) << "the target keeps its heading";
        }
        // Being looked at by config is enough to take the target into the cutscene, even when it
        // does not turn. In the object and camera cases T is in the world too but stays out of it.
        EXPECT_EQ(w.actions.IsInvolved(target), c.target == Target::Character || c.target == Target::CharacterBoth);
    }
}

// The wait is checked against two moments measured from outside: the frame in which the character
// has arrived and the one in which the camera focus reaches the destination. The wait may not end
// before the moments its follow type covers, nor long after the later of them.
TEST(CutsceneWorldActions, MoveCharacterWaitsAsItsFollowTypeSays) {
    struct Case {
        const char* name;
        Follow follow;
        configs::MoveType moveType;
        bool cameraFar;  // the camera starts far away, so its move outlasts the character's
        bool waitsForCharacter;
        bool waitsForCamera;
    };
    const Case cases[] = {
        {"following a walk that outlasts the camera", Follow::FollowCharacter, configs::MoveType::StraightLine, false, true, true},
        {"following a teleport the camera outlasts", Follow::FollowCharacter, configs::MoveType::Teleport, true, true, true},
        {"waiting for arrival only", Follow::WaitForArrival, configs::MoveType::Teleport, true, true, false},
        {"continuing at once", Follow::ContinueImmediately, configs::MoveType::StraightLine, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        CharacterEntityBehaviour& mover = w.Character("Mover", {-3, 0, 0});
        EntityController& post = w.Entity("Post", {3, 0, 0});
        // The camera's start decides which move ends last. At (3, 0, 0) it already stands over the
        // post and the walk takes longer; from (40, 0, 40) it has a long way to go while a
        // teleport is soon done.
        w.camera().WarpTo(c.cameraFar ? Vector3{40, 0, 40} : Vector3{3, 0, 0}, -1, {0, 0});
        CutsceneRoutinePtr routine = w.actions.MoveCharacter(mover.character, w.Ref(post), c.moveType, c.follow, "", 0,
                                                             configs::MoveCommandLookDirection::None, CharacterAnimationType::Walk);
        // Checked before the routine has taken a step: the call itself takes the character over,
        // also when there is nothing to wait for.
        EXPECT_TRUE(w.actions.IsInvolved(mover));
        if (!c.waitsForCharacter) {
            EXPECT_EQ(routine, nullptr);
            continue;
        }
        // The call has already set the move going, so the predicted position is the destination.
        // It is read from the character, not from the post, because the character may come to
        // stand beside the post.
        const Vector3 end = mover.controller().predictedPosition();
        int characterDone = -1, cameraDone = -1, frame = 0;
        // A teleport has arrived once it has faded in again.
        const auto characterThere = [&] {
            return engine::math::Distance(mover.controller().position(), end) < 0.01f && mover.controller().rendererGroup()->alpha() >= 0.999f;
        };
        const auto cameraThere = [&] {
            return engine::math::Distance(w.camera().worldFocus(), engine::math::Vector2{end.x, end.z}) < 1e-4f;
        };
        const int frames = w.Play(routine, 900, [&] {
            if (characterDone < 0 && characterThere()) characterDone = frame;
            if (cameraDone < 0 && cameraThere()) cameraDone = frame;
            ++frame;
        });
        ASSERT_GE(frames, 0);
        // What arrived in the frame the wait ended.
        if (characterDone < 0 && characterThere()) characterDone = frames;
        // `perFrame` does not run after the last step, so an arrival in the final frame is picked
        // up here and given the frame count of the whole wait.
        if (cameraDone < 0 && cameraThere()) cameraDone = frames;
        ASSERT_GE(characterDone, 0) << "the character arrives while the cutscene waits";
        EXPECT_GE(frames, characterDone);
        if (c.waitsForCamera) {
            ASSERT_GE(cameraDone, 0);
            EXPECT_GE(frames, cameraDone) << "the wait outlasts the camera move";
            // The smooth move lands its last ten-thousandth in its closing frames.
            EXPECT_LE(frames, std::max(characterDone, cameraDone) + 10) << "and ends with the later of the two";
        } else {
            EXPECT_LE(frames, characterDone + 3) << "the wait ends with the character";
            // In this case the camera starts at (40, 0, 40), so its focus could be at the
            // destination only if the action had moved it there.
            EXPECT_LT(cameraDone, 0) << "the camera was not moved";
        }
    }
}

TEST(CutsceneWorldActions, AMoveWhoseCharacterIsDestroyedWhileTheCutsceneWaitsEndsAtItsNextStep) {
    CutsceneWorld w;
    CharacterEntityBehaviour& mover = w.Character("Mover", {-6, 0, 0});
    CharacterEntityBehaviour& target = w.Character("Target", {6, 0, 0});
    // The destination is itself a character's entity, and the walk of 12 units would take about 6
    // seconds, or 360 frames. An end near frame 10 can thus come only from the loss of the walker.
    CutsceneRoutinePtr routine = w.actions.MoveCharacter(mover.character, w.Ref(target.controller()), configs::MoveType::StraightLine,
                                                         Follow::WaitForArrival, "", 0, configs::MoveCommandLookDirection::None,
                                                         CharacterAnimationType::Walk);
    int frame = 0;
    const int frames = w.Play(routine, 600, [&] {
        // Destroyed in the tenth call, just before the tenth frame, so the routine can notice at
        // its next step at the earliest. That makes 10 the lower bound.
        if (++frame == 10) mover.Owner().Table().DestroyNow(&mover.Owner());
    });
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 12) << "the wait for the walk ends with the walker";
    EXPECT_TRUE(w.actions.IsInvolved(target)) << "the target character was taken over";
}

// The two walks differ in length, 2 units for Near and 10 for Far, so a wait for the first arrival
// or for the first character in the list would end after about 1 second instead of 5.
TEST(CutsceneWorldActions, MoveCharactersWaitsForEveryMoveAndTheCameraButNotForAMissingTarget) {
    for (const bool targetFound : {true, false}) {
        SCOPED_TRACE(targetFound ? "a target in the world" : "a target that does not resolve");
        CutsceneWorld w;
        CharacterEntityBehaviour& near = w.Character("Near", {2, 0, 0});
        CharacterEntityBehaviour& far = w.Character("Far", {-6, 0, 0});
        EntityController& post = w.Entity("Post", {4, 0, 0});
        configs::SceneIdRef target = w.Ref(post);
        // Ids are counted up from 60, so nothing in this world has 999 and the reference resolves
        // to nothing.
        if (!targetFound) target.id = SceneId{999};
        CutsceneRoutinePtr routine = w.actions.MoveCharacters({{near.character, ""}, {far.character, ""}}, target,
                                                              configs::MoveType::StraightLine, true, "", CharacterAnimationType::Walk);
        if (!targetFound) {
            EXPECT_EQ(routine, nullptr) << "no wait";
            w.Frames(30);
            EXPECT_NEAR(far.controller().position().x, -6, 1e-4f) << "nobody moves";
            continue;
        }
        const float begin = w.Now();
        ASSERT_GE(w.Play(routine), 0);
        EXPECT_NEAR(w.Now() - begin, 5.0f, 0.2f) << "the far character's 10 units at 2 a second";
        for (CharacterEntityBehaviour* c : {&near, &far}) {
            // Each character is compared with its own predicted position, since two characters
            // sent to one target need not end on the same point.
            EXPECT_LT(engine::math::Distance(c->controller().position(), c->controller().predictedPosition()), 0.01f) << c->Owner().name;
            EXPECT_TRUE(w.actions.IsInvolved(*c)) << c->Owner().name;
        }
        EXPECT_LT(engine::math::Distance(w.camera().worldFocus(), engine::math::Vector2{4, 0}), 0.01f) << "the camera went along";
    }
}

// Follows the order of a skip: the walk is still running, the marked character is finalized, then
// the cleanup and the release take place. The three seconds afterwards leave time for the teleport
// to finish.
TEST(CutsceneWorldActions, ASkipTeleportLeavesTheCharacterAtItsDestinationAfterTheClose) {
    for (const bool finalized : {true, false}) {
        SCOPED_TRACE(finalized ? "marked to move when skipped" : "not marked");
        CutsceneWorld w;
        CharacterEntityBehaviour& mover = w.Character("Mover", {-6, 0, 0});
        EntityController& post = w.Entity("Post", {6, 0, 0});
        // A long walk, left running when the cutscene is skipped.
        EXPECT_EQ(w.actions.MoveCharacter(mover.character, w.Ref(post), configs::MoveType::StraightLine, Follow::ContinueImmediately,
                                          "", 0, configs::MoveCommandLookDirection::None, CharacterAnimationType::Walk),
                  nullptr);
        // Ten frames are a sixth of a second, in which a walker at 2 units a second covers about a
        // third of a unit out of 12. The character is thus clearly mid-walk.
        w.Frames(10);
        if (finalized) {
            w.actions.FinalizeMoveCharacter(mover.character, w.Ref(post), "", 0, configs::MoveCommandLookDirection::None,
                                            CharacterAnimationType::Walk);
        }
        // Finalizing takes the character out of the involved ones. That keeps `ReleaseCharacters`
        // below from stopping the teleport it has just been given.
        EXPECT_EQ(w.actions.IsInvolved(mover), !finalized);
        w.actions.DisposeCleanup();
        w.actions.ReleaseCharacters();
        w.Frames(180);
        const float distance = engine::math::Distance(mover.controller().position(), post.position());
        if (finalized) {
            EXPECT_LT(distance, 1.0f) << "teleported to the destination and left there";
        } else {
            EXPECT_GT(distance, 5.0f) << "released mid-walk, the character stops short";
        }
    }
}

// Gives the character the script "Pause": a wait of `seconds`.
void GivePause(CharacterEntityBehaviour& character, float seconds) {
    auto wait = std::make_shared<StateScript::CharacterWait>();
    // Both bounds are equal, so the wait has a fixed length. It is the only command of the
    // sequence, and the script ends when it does.
    wait->wait = {seconds, seconds};
    auto sequence = std::make_shared<StateScript::CharacterDo>();
    sequence->commands = {wait};
    character.Owner().Add<StateScript::CharacterScript>().entries.push_back({"Pause", sequence});
}

TEST(CutsceneWorldActions, RunCharacterScriptWaitsForTheFirstScriptStartedAndFreesWhenAsked) {
    struct Case {
        const char* name;
        bool named;  // the characters are named (else the cutscene's entity carries B)
        bool wait;
        bool free;
        float endsAfter;  // -1: no wait
    };
    // A and B start together, so the named wait could last 1 second (the first started), 2 (the
    // longest) or 3 (the sum). The chosen lengths keep the three apart.
    const Case cases[] = {
        {"the wait is for the first script started (A, 1 s), not B's 2 s", true, true, false, 1},
        {"freed characters leave the cutscene, and nothing waits", true, false, true, -1},
        {"none named: the character of the cutscene's entity (B)", false, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        CharacterEntityBehaviour& a = w.Character("A", {-2, 0, 0});
        CharacterEntityBehaviour& b = w.Character("B", {2, 0, 0});
        CharacterEntityBehaviour& plain = w.Character("Scriptless", {0, 0, 2});
        GivePause(a, 1);
        GivePause(b, 2);
        std::vector<std::shared_ptr<configs::CharacterData>> named;
        // The scriptless character is put first on purpose: the first script started is then A's,
        // though A is not the first character named.
        if (c.named) named = {plain.character, a.character, b.character};
        // Set in every case, so the named ones also show that a list of characters takes
        // precedence over the cutscene's entity.
        w.host.entity = &b.controller();
        CutsceneRoutinePtr routine = w.actions.RunCharacterScript(named, "Pause", {}, c.wait, c.free);
        EXPECT_TRUE(w.a.obstacles.entities.world.Logged("Character Scriptless has no scripted command Pause") == c.named)
            << "a character without the script is passed over";
        if (c.endsAfter < 0) {
            EXPECT_EQ(routine, nullptr);
        } else {
            const float begin = w.Now();
            ASSERT_GE(w.Play(routine), 0);
            EXPECT_NEAR(w.Now() - begin, c.endsAfter, 0.1f);
        }
        // A takes part only when named, B in either way, as a named character or through the
        // cutscene's entity. Freeing takes both out again as soon as their scripts have started.
        EXPECT_EQ(w.actions.IsInvolved(a), c.named && !c.free);
        EXPECT_EQ(w.actions.IsInvolved(b), !c.free);
    }
}

TEST(CutsceneWorldActions, ShowSplitScreenSetsTheCameraOffsetOffThePanelAndWaitsForThePanels) {
    struct Case {
        const char* name;
        bool left;
        bool right;
        float offset;
    };
    // With one picture the offset depends on its side: the left one gives the ratio itself, 0.3,
    // and the right one the ratio minus 1, 0.3 - 1 = -0.7. With both or neither it is 0.
    const Case cases[] = {
        {"only the right picture at 0.3", false, true, -0.7f},
        {"only the left picture at 0.3", true, false, 0.3f},
        {"both pictures", true, true, 0},
        {"neither picture", false, false, 0},
    };
    const AssetReference<tamrows::Sprite> picture(korv::Guid::Parse("00000000-0000-0000-0000-00000000c0a1")), none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        w.host.panelFrames = 20;
        // Starting from an offset other than 0 separates a shift by the change from a shift by the
        // new value. At a camera size of 5, the right picture moves the focus by 5 * (-0.7 - 0.1)
        // = -4 and two pictures move it by 5 * (0 - 0.1) = -0.5.
        w.actions.setCameraOffsetX(0.1f);
        const float size = w.camera().size();
        const float focusX = w.camera().worldFocus().x;
        CutsceneRoutinePtr routine = w.actions.ShowSplitScreen(c.left ? picture : none, c.right ? picture : none, 0.3f, true);
        EXPECT_FLOAT_EQ(w.actions.cameraOffsetX(), c.offset);
        EXPECT_EQ(w.host.panelRatios, std::vector<float>{0.3f});
        EXPECT_GE(w.Play(routine), 20) << "the panels are waited for";
        w.Frames(120);
        EXPECT_NEAR(w.camera().worldFocus().x - focusX, size * (c.offset - 0.1f), 0.05f) << "the focus shifts by the offset change";
    }
}

TEST(CutsceneWorldActions, FocusOnGivesTheCameraTheSizeOfTheZoomLevel) {
    struct Case {
        float zoomLevel;
        float size;
    };
    // The sizes follow 4 * e^level: level 0 gives 4, level 1 gives 4 * 2.718 = 10.873 and level
    // -0.5 gives 4 * 0.6065 = 2.426. A higher level therefore means a larger size.
    const Case cases[] = {{0, 4}, {1, 10.873f}, {-0.5f, 2.426f}};
    for (const bool animate : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.zoomLevel);
            CutsceneWorld w;
            EntityController& post = w.Entity("Post", {2, 0, 1});
            CutsceneRoutinePtr routine = w.actions.FocusOn(w.Ref(post), c.zoomLevel, "", animate);
            EXPECT_EQ(routine == nullptr, !animate) << "a warp does not wait";
            EXPECT_GE(w.Play(routine), 0);
            EXPECT_NEAR(w.camera().size(), c.size, 0.01f);
        }
    }
}

TEST(CutsceneWorldActions, FocusOnFallsBackToTheCutsceneEntityAndIgnoresAnotherScene) {
    CutsceneWorld w;
    EntityController& own = w.Entity("Own", {1, 0, 1});
    w.host.entity = &own;
    const float size = w.camera().size();
    auto elsewhere = std::make_shared<configs::RegularSceneData>();
    elsewhere->itemId = static_cast<korv::ItemId>(9911);
    // The refused target comes first, while the camera still has its starting size. The cutscene's
    // entity is set by then, so this also shows that a target on another scene does not fall back
    // to it.
    EXPECT_EQ(w.actions.FocusOn({elsewhere, 5}, 1, "", false), nullptr);
    EXPECT_FLOAT_EQ(w.camera().size(), size) << "a target on a scene the world does not show moves nothing";
    EXPECT_EQ(w.actions.FocusOn({}, 1, "", false), nullptr);
    EXPECT_NEAR(w.camera().size(), 10.873f, 0.01f) << "no target: the cutscene's entity";
}

TEST(CutsceneWorldActions, ChangeSceneHaltsOnAnInaccessibleSceneAndDoesNothingForTheShownOne) {
    CutsceneWorld w;
    auto closed = std::make_shared<configs::RegularSceneData>();
    closed->itemId = static_cast<korv::ItemId>(9912);
    EXPECT_EQ(w.actions.ChangeScene(nullptr), nullptr);
    EXPECT_EQ(w.actions.ChangeScene(w.scene()), nullptr) << "the scene the world shows";
    const std::string message = "Cannot move cutscene to scene " + closed->ToString() + " because it is not active";
    CutsceneRoutinePtr routine = w.actions.ChangeScene(closed);
    ASSERT_NE(routine, nullptr);
    EXPECT_TRUE(w.host.halts.empty()) << "halted from the routine's step, not from the call";
    // The step that halts does not end the routine; it goes on yielding, so `Play` runs out of
    // frames. This keeps later commands of the cutscene from running on the wrong scene.
    EXPECT_EQ(w.Play(routine, 10), -1) << "a halted cutscene waits until the screen lets it go";
    EXPECT_EQ(w.host.halts, std::vector<std::string>{message});
    EXPECT_EQ(w.host.skips, 0);
    routine->Dispose();

    // The screen closes inside the halt and lets the routine go while the routine's own step runs.
    std::weak_ptr<configs::CutsceneRoutine> watched;
    {
        CutsceneRoutinePtr closing = w.actions.ChangeScene(closed);
        watched = closing;
        w.host.onHalt = [&closing] {
            closing->Dispose();
            closing.reset();
        };
        // The callback resets `closing` while the step is running, so the call goes through a
        // plain pointer. The routine has to keep itself alive until the step returns, and the weak
        // pointer then shows that nothing holds it any longer.
        configs::CutsceneRoutine* step = closing.get();
        EXPECT_FALSE(step->MoveNext()) << "a routine disposed during its step has ended";
        EXPECT_TRUE(watched.expired()) << "and is released once its step has returned";
    }
}

TEST(CutsceneWorldActions, ChangeSceneSkipsTheRestOfTheCutsceneWhenTheLoadGivesNoScene) {
    CutsceneWorld w;
    // The active home scene is always accessible; without a scene asset its load gives none.
    std::shared_ptr<configs::HomeSceneData> home = w.a.obstacles.entities.world.home;
    // An empty reference makes the load end without a scene, although the access check passes. The
    // two failures are handled differently: no access halts the cutscene, a failed load skips the
    // rest of it.
    home->scene = AssetReferenceScene();
    CutsceneRoutinePtr routine = w.actions.ChangeScene(home);
    ASSERT_NE(routine, nullptr);
    EXPECT_GE(w.Play(routine, 120), 0);
    EXPECT_TRUE(w.host.halts.empty()) << "an accessible scene does not halt";
    EXPECT_EQ(w.host.skips, 1);
}

TEST(CutsceneWorldActions, SetCameraOverlayActiveFindsTheOverlayIgnoringCaseAndLogsAnUnknownOne) {
    struct Case {
        const char* name;
        bool active;
        bool found;
    };
    const Case cases[] = {
        {"recordingEFFECT", true, true},
        {"RecordingEffect", false, true},
        {"Flash", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        engine::core::SceneObject& overlay = w.a.obstacles.entities.world.table().Create("RecordingEffect");
        // The overlay starts in the state opposite to the one asked for, so a call that does
        // nothing cannot pass for one that worked.
        overlay.SetActive(!c.active);
        w.actions.cameraOverlays()["RecordingEffect"] = &overlay;
        w.actions.SetCameraOverlayActive(c.name, c.active);
        EXPECT_EQ(overlay.ActiveInHierarchy(), c.found ? c.active : !c.active) << "an unknown name changes nothing";
        EXPECT_EQ(w.a.obstacles.entities.world.Logged("Unknown camera effect " + std::string(c.name) + ". Ignoring."), !c.found);
    }
}

// A scene change loads the scene into the world (behind the scene-change picture) and goes on
// with the cutscene; the profile's scene stays the one it was, for the close to go back to.
TEST(CutsceneWorldActions, ChangeSceneLoadsTheSceneIntoTheWorldAndLeavesTheProfilesSceneAlone) {
    CutsceneWorld w;
    const std::shared_ptr<configs::HomeSceneData> home = w.a.obstacles.entities.world.home;
    CutsceneRoutinePtr routine = w.actions.ChangeScene(home);
    ASSERT_NE(routine, nullptr);
    EXPECT_GE(w.Play(routine, 600), 0) << "the load ends the routine";
    EXPECT_TRUE(w.host.halts.empty());
    EXPECT_EQ(w.host.skips, 0);
    const GameScene* shown = WorldController::Instance()->currentScene();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->attachedSceneData.Get(), home);
    // The profile still names the lagoon while the world shows the home scene. The call below for
    // the home scene then has nothing to do, so the action compares with the scene shown and not
    // with the profile's.
    EXPECT_EQ(modules::Scenes::InstanceReadonly().scene, w.a.obstacles.entities.world.lagoon);
    EXPECT_EQ(w.actions.ChangeScene(home), nullptr) << "now the scene the world shows";
}

// A sound plays once as a UI sound or becomes the screen's ambient sound; another mode plays nothing.
TEST(CutsceneWorldActions, PlaySoundPlaysOnceOrKeepsTheSoundAsItsModeSays) {
    struct Case {
        const char* name;
        configs::PlaySoundMode mode;
        bool ui;
        bool screen;
    };
    const Case cases[] = {
        {"once", configs::PlaySoundMode::PlayOnce, true, false},
        {"ambient", configs::PlaySoundMode::KeepPlayingAmbient, false, true},
        {"unknown mode", static_cast<configs::PlaySoundMode>(7), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        MainAudio& audio = AddMainAudio(w.a.obstacles.entities.world.table());
        ClipLibrary clips;
        const AssetReference<AudioClip> sting = clips.Clip("sting");
        w.actions.PlaySound(sting, c.mode);
        w.Frames(5);
        EXPECT_EQ(audio.IsPlayingUi(clips.Loaded(sting)), c.ui);
        const engine::audio::Source* screen = audio.screenSounds.Get();
        ASSERT_NE(screen, nullptr);
        // All three conditions are needed for a playing ambient sound: a clip is set, it is the
        // right one, and the source runs. In the other modes the source still exists but does not
        // play the clip.
        EXPECT_EQ(screen->clip != nullptr && screen->clip->name() == "sting" && screen->playing(), c.screen);
    }
}

// Refreshing objects applies the view changes they hold back for the player (a target that does
// not resolve is passed over); no targets tells the popup queue that it is free, which applies
// every held-back change. Either way the cutscene then waits half a second.
TEST(CutsceneWorldActions, RefreshObjectAppliesHeldBackViewsOfItsTargetsOrFreesThePopupQueue) {
    struct Case {
        const char* name;
        bool statue;
        bool other;
        bool applied;
    };
    const Case cases[] = {
        {"the statue", true, false, true},
        {"another object and one that does not resolve", false, true, false},
        {"no targets", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        // A popup on screen holds the queue, so a view waiting for the player is held back.
        korv::TaskCompletionSource<> popup;
        // The popup's task stays open until the end of the test, which keeps the queue busy while
        // the statue changes its view.
        AutoScreens::SetActiveCloseTask(popup.GetTask());
        EntityViewBase* after = nullptr;
        EntityController& statue = w.Entity("Statue", {2, 0, 0}, [&](EntityController& e) {
            e.defaultView = &w.a.obstacles.entities.View(e, "Before");
            after = &w.a.obstacles.entities.View(e, "After");
            after->waitForPlayerToActivate = true;
        });
        EntityController& other = w.Entity("Other", {4, 0, 0});
        statue.UpdateMainView("After", UpdateViewMode::Animate);
        // The starting point of the test: the change has to be held back first. Had it been
        // applied at once, the cases that expect it applied would prove nothing.
        ASSERT_TRUE(statue.mainPart().hasDeferredChange());
        std::vector<configs::SceneIdRef> targets;
        if (c.statue) targets.push_back(w.Ref(statue));
        // The list starts with an object that has nothing held back and goes on with an id that
        // does not resolve. The routine still runs its full wait, and the statue, which is not
        // named, keeps its old view.
        if (c.other) targets = {w.Ref(other), {w.scene(), 999}};
        const int frames = w.Play(w.actions.RefreshObject(targets));
        EXPECT_EQ(after->Owner().ActiveSelf(), c.applied);
        EXPECT_NEAR(frames, 30, 2);
        // The popup closes, so nothing waits on it when the world goes.
        popup.SetResult();
        // The popup queue is static state and outlives this world, so it is reset for the next
        // case after the popup's task has been completed.
        AutoScreens::ResetAll();
    }
}

// A template of a temporary object: a root holding `entities` entity objects, each with a
// renderer group, loaded at once under its GUID.
AssetReference<tamrows::ObjectTemplate> Template(CutsceneWorld& w, const std::string& guid, int entities) {
    engine::core::ObjectTable& table = w.a.obstacles.entities.world.table();
    // Kept below an inactive holder, as the bundles keep templates; the copies are active.
    engine::core::SceneObject& holder = table.Create("Template holder");
    holder.SetActive(false);
    engine::core::SceneObject& root = table.Create("Spawned " + guid.substr(guid.size() - 2), &holder);
    for (int i = 0; i < entities; ++i) {
        engine::core::SceneObject& child = table.Create("Entity " + std::to_string(i), &root);
        child.Add<EntityController>();
        child.Add<RendererGroup>();
    }
    // A pointer that shares ownership with nothing: it gives the root's address and never deletes
    // it, because the object table owns the object.
    w.a.assets[guid] = std::shared_ptr<void>(std::shared_ptr<void>(), &root);
    return AssetReference<tamrows::ObjectTemplate>(korv::Guid::Parse(guid));
}

std::vector<EntityController*> Spawned(CutsceneWorld& w, const std::string& tag) {
    std::vector<EntityController*> found;
    // Goes through the cleanup list in its order, so the result follows the order of spawning. A
    // template's root has an entry without an entity, a moved entity has another kind of entry,
    // and a destroyed entity reads as null; none of these is returned.
    for (const auto& entry : w.actions.cutsceneCleanup()) {
        auto* destroyer = dynamic_cast<CutsceneWorldActions::Destroyer*>(entry.entry.get());
        if (entry.tag == tag && destroyer != nullptr && destroyer->entity.Get() != nullptr) found.push_back(destroyer->entity.Get());
    }
    return found;
}

TEST(CutsceneWorldActions, SpawnTemporaryFadesItsEntitiesInHalfASecondApartAndTheyAlwaysSpawn) {
    CutsceneWorld w;
    EntityController& post = w.Entity("Post", {2, 0, 2});
    const float begin = w.Now();
    const int frames = w.Play(w.actions.SpawnTemporary(Template(w, "00000000-0000-0000-0000-00000000c051", 2), w.Ref(post), "a", "", false));
    ASSERT_GE(frames, 0);
    // The routine waits after the last entity as well, so two entities take 2 * 0.5 = 1 second,
    // not the half second between them.
    EXPECT_NEAR(w.Now() - begin, 1.0f, 0.1f) << "0.5 seconds after each of the two entities";
    const std::vector<EntityController*> entities = Spawned(w, "a");
    ASSERT_EQ(entities.size(), 2u);
    ASSERT_EQ(w.actions.cutsceneCleanup().size(), 3u) << "the object and its two entities";
    for (EntityController* entity : entities) {
        EXPECT_NE(entity->GetBehaviour<CutsceneBehaviour>(), nullptr);
        EXPECT_TRUE(entity->spawned()) << "spawned whatever the clouds say";
        EXPECT_NEAR(entity->position().x, 2, 1e-4f) << "placed at the target";
        EXPECT_NEAR(entity->position().z, 2, 1e-4f);
    }
}

TEST(CutsceneWorldActions, ASpawnAndAMoveArePlacedAtTheInteractionPointTheNavigationPointOrTheTarget) {
    struct Case {
        const char* name;
        std::string interactionPoint;
        bool onNavigation;
        Vector3 expected;
    };
    // The target stands at (4, 0, 4) with bounds 2 wide and 6 deep, and a point "door" 1 along x.
    const Case cases[] = {
        {"the named interaction point", "door", true, {5, 0, 4}},
        // No walkable mesh here: the low corner itself, the x half-extent taken on both axes.
        {"the navigation point: x half-extent off both axes", "", true, {3, 0, 3}},
        {"the target's position", "", false, {4, 0, 4}},
    };
    for (const bool spawn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(spawn ? "spawn: " : "move: ") + c.name);
            CutsceneWorld w;
            EntityController& target = w.Entity("Target", {4, 0, 4}, [](EntityController& e) {
                // Half of the size (2, 2, 6) is 1 along x and 3 along z. The navigation point lies
                // 1 off on both axes, at (4 - 1, 4 - 1) = (3, 3); with the z half-extent it would
                // be at z = 1. The "door" case also asks for navigation, so a named point goes
                // first.
                e.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 6};
                e.Owner().Add<EntityAdvancedSettings>().interactionPoints = {{"door", {1, 0, 0}}};
            });
            Vector3 placed{};
            if (spawn) {
                // A template without entities has nothing to fade in, so the only cleanup entry is
                // that of the root, and its place can be read at index 0.
                ASSERT_GE(w.Play(w.actions.SpawnTemporary(Template(w, "00000000-0000-0000-0000-00000000c055", 0), w.Ref(target), "",
                                                          c.interactionPoint, c.onNavigation)),
                          0);
                auto* destroyer = dynamic_cast<CutsceneWorldActions::Destroyer*>(w.actions.cutsceneCleanup().at(0).entry.get());
                ASSERT_NE(destroyer, nullptr);
                placed = destroyer->target->Position();
            } else {
                CountingMobile* mobile = nullptr;
                EntityController& cart = w.Entity("Cart", {-4, 0, 0}, [&](EntityController& e) { mobile = &e.Owner().Add<CountingMobile>(); });
                // The move has no routine to play: the entity is at its new place when the call
                // returns.
                w.actions.MoveMobileEntity(w.Ref(cart), w.Ref(target), c.interactionPoint, c.onNavigation);
                placed = mobile->GetCenter();
            }
            EXPECT_NEAR(placed.x, c.expected.x, 1e-4f);
            EXPECT_NEAR(placed.y, c.expected.y, 1e-4f);
            EXPECT_NEAR(placed.z, c.expected.z, 1e-4f);
        }
    }
}

TEST(CutsceneWorldActions, AnEntityDestroyedWhileTheSpawnWaitsIsPassedOver) {
    CutsceneWorld w;
    EntityController& post = w.Entity("Post", {0, 0, 0});
    CutsceneRoutinePtr routine =
        w.actions.SpawnTemporary(Template(w, "00000000-0000-0000-0000-00000000c052", 2), w.Ref(post), "a", "", false);
    bool destroyed = false;
    ASSERT_GE(w.Play(routine, 600,
                     [&] {
                         // Waits until exactly one entity is listed, which is the half second
                         // after the first and before the second. The root is the newest child of
                         // the scene object, and the second entity is the root's last child.
                         if (destroyed || Spawned(w, "a").size() != 1) return;
                         engine::core::SceneObject* root = w.a.obstacles.scene->Owner().Children().back();
                         EntityController* second = root->Children().back()->Get<EntityController>();
                         root->Table().DestroyNow(&second->Owner());
                         destroyed = true;
                     }),
              0);
    // Makes sure that the destruction did take place during the wait; without it the count below
    // would be about an undisturbed spawn.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(w.actions.cutsceneCleanup().size(), 2u) << "the object and the first entity only";
}

TEST(CutsceneWorldActions, ATaggedDespawnFadesOutAndDestroysOnlyItsEntitiesWaitingHalfASecondOnce) {
    CutsceneWorld w;
    EntityController& post = w.Entity("Post", {0, 0, 0});
    ASSERT_GE(w.Play(w.actions.SpawnTemporary(Template(w, "00000000-0000-0000-0000-00000000c053", 2), w.Ref(post), "a", "", false)), 0);
    ASSERT_GE(w.Play(w.actions.SpawnTemporary(Template(w, "00000000-0000-0000-0000-00000000c054", 1), w.Ref(post), "b", "", false)), 0);
    const std::vector<EntityController*> a = Spawned(w, "a");
    // These references read as null once their object is destroyed, so they can be checked after
    // the despawn, where the plain pointers in `a` would dangle.
    const engine::core::ObjectRef<EntityController> a0(a.at(0)), a1(a.at(1)), b(Spawned(w, "b").at(0));
    // Half a second more lets the fade-ins finish, so that a partial alpha seen later belongs to
    // the fade-out.
    w.Frames(30);

    const float begin = w.Now();
    float alphaMidway = -1;
    const int frames = w.Play(w.actions.Unspawn("a"), 300, [&] {
        // Takes a single sample, at the first frame past a quarter of a second, which is halfway
        // through the fade.
        if (alphaMidway < 0 && w.Now() - begin > 0.25f) alphaMidway = a0->rendererGroup()->alpha();
    });
    ASSERT_GE(frames, 0);
    EXPECT_NEAR(w.Now() - begin, 0.5f, 0.05f) << "one wait for both fades";
    EXPECT_GT(alphaMidway, 0.0f);
    EXPECT_LT(alphaMidway, 1.0f) << "fading out";
    w.Frames(1);
    EXPECT_EQ(a0.Get(), nullptr);
    EXPECT_EQ(a1.Get(), nullptr);
    ASSERT_NE(b.Get(), nullptr) << "the other tag stays";
    EXPECT_FLOAT_EQ(b->rendererGroup()->alpha(), 1);
    // Tag a has a root and two entities, tag b a root and one: 3 + 2 = 5. The entries of destroyed
    // objects stay in the list until `DisposeCleanup` empties it.
    EXPECT_EQ(w.actions.cutsceneCleanup().size(), 5u) << "despawned entries stay listed";

    EXPECT_EQ(w.Play(w.actions.Unspawn("missing")), 0) << "nothing fades: no wait";
    w.actions.DisposeCleanup();
    w.Frames(1);
    EXPECT_EQ(b.Get(), nullptr) << "the close destroys the rest";
    EXPECT_TRUE(w.actions.cutsceneCleanup().empty());
}

TEST(CutsceneWorldActions, AMovedEntityGoesBackAtTheCloseOnceAndAgainAfterADespawnOfEverything) {
    struct Case {
        const char* name;
        bool despawnAll;
        bool closeTwice;
        int putBack;
    };
    // `putBack` counts the centre sets after the move itself. `DisposeCleanup` empties the list,
    // so a second call finds nothing to undo. A despawn of everything undoes the move but keeps
    // the entry, so the close that follows undoes it again. A despawn by tag "a" passes over the
    // entry, whose tag is the screen's own.
    const Case cases[] = {
        {"the close and an outside close meet: put back once", false, true, 1},
        {"the despawn of everything, then the close: put back twice", true, false, 2},
        {"a tagged despawn leaves the moved entity", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutsceneWorld w;
        CountingMobile* mobile = nullptr;
        EntityController& cart = w.Entity("Cart", {-4, 0, 0}, [&](EntityController& e) { mobile = &e.Owner().Add<CountingMobile>(); });
        EntityController& goal = w.Entity("Goal", {4, 0, 1});
        w.actions.MoveMobileEntity(w.Ref(cart), w.Ref(goal), "", false);
        EXPECT_NEAR(cart.position().x, 4, 1e-4f);
        EXPECT_EQ(mobile->sets, 1);
        ASSERT_EQ(w.actions.cutsceneCleanup().size(), 1u);
        EXPECT_EQ(w.actions.cutsceneCleanup()[0].tag, "CutsceneScreen");
        EXPECT_EQ(w.Play(w.actions.Unspawn(c.despawnAll ? "" : "a")), 0);
        w.actions.DisposeCleanup();
        if (c.closeTwice) w.actions.DisposeCleanup();
        EXPECT_EQ(mobile->sets - 1, c.putBack);
        EXPECT_NEAR(cart.position().x, -4, 1e-4f);
    }
}

TEST(CutsceneWorldActions, TheCloseReleasesTheCharactersAndClearsTheWeatherOnceEvenWhenCalledTwice) {
    CutsceneWorld w;
    CharacterEntityBehaviour& walker = w.Character("Walker", {-6, 0, 0});
    EntityController& post = w.Entity("Post", {6, 0, 0});
    w.actions.MoveCharacter(walker.character, w.Ref(post), configs::MoveType::StraightLine, Follow::ContinueImmediately, "", 0,
                            configs::MoveCommandLookDirection::None, CharacterAnimationType::Walk);
    w.actions.ChangeWeather(std::make_shared<configs::ScenePreset>());
    // Shows that the weather was really set, so that the null found after clearing it means
    // something.
    ASSERT_NE(w.actions.weather(), nullptr);
    w.Frames(10);
    w.actions.ClearWeather();
    w.actions.ReleaseCharacters();
    // The walker gets a few frames to come to rest before its position is recorded. Only then do
    // the second calls follow, and they must find nothing left to do.
    w.Frames(5);
    const Vector3 stopped = walker.controller().position();
    w.actions.ClearWeather();
    w.actions.ReleaseCharacters();
    EXPECT_EQ(w.actions.weather(), nullptr);
    EXPECT_TRUE(w.actions.involvedCharacters().empty());
    // A second of walking would cover about 2 units, well over the half unit allowed, so a walk
    // still running or started anew would show.
    w.Frames(60);
    EXPECT_LT(engine::math::Distance(walker.controller().position(), stopped), 0.5f) << "the walk was stopped, not restarted";
}

TEST(CutsceneWorldActions, FindCharacterTakesTheFirstActiveCharacterOfTheConfigOnce) {
    CutsceneWorld w;
    CharacterEntityBehaviour& first = w.Character("First", {0, 0, 0});
    CharacterEntityBehaviour& inactive = w.Character("Inactive", {1, 0, 0});
    inactive.Owner().SetActive(false);
    EXPECT_EQ(w.actions.FindCharacter(*inactive.character), nullptr) << "an inactive character is not found";
    // Finding a character also takes it into the cutscene, which is why the lookup is repeated:
    // the second one has to return the same character without listing it twice.
    EXPECT_EQ(w.actions.FindCharacter(*first.character), &first);
    EXPECT_EQ(w.actions.FindCharacter(*first.character), &first);
    EXPECT_EQ(w.actions.involvedCharacters(), std::vector<CharacterEntityBehaviour*>{&first}) << "involved once";
    first.Owner().Table().DestroyNow(&first.Owner());
    EXPECT_TRUE(w.actions.involvedCharacters().empty()) << "a destroyed character is no longer listed";
    // Releasing after the only involved character was destroyed has to get by without it.
    w.actions.ReleaseCharacters();
}

}  // namespace
}  // namespace tamrows::client::testing
