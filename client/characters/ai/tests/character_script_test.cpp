/*
 * Plays small command trees on a character in a simulated navigation world and checks the frame
 * each effect appears in, using log entries, the character's position and whether the routine
 * still runs. Most tests follow one path: a named entry goes into the script component, the
 * behaviour looks the name up and returns a routine, the character's action runner takes it, and
 * frames are then advanced by hand. Since time moves only through those frame calls, the expected
 * counts are exact wherever a test compares them after a fixed number of frames. The remaining
 * tests cover name lookup, reference resolving, summaries, reading commands from scene JSON, and
 * the starter component.
 */
#include "client/characters/ai/character_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/characters/ai/character_ai_types.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/character_script_commands.h"
#include "client/characters/ai/character_script_runners.h"
#include "client/characters/ai/character_script_starter.h"
#include "client/characters/ai/character_script_utils.h"
#include "client/characters_base/navigation/tests/support/navigation_world.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client::testing {
namespace {

using namespace StateScript;

// Keeps the concrete type and hands back the same object, so a command can be wrapped in place
// inside a list. The flags are assigned rather than combined, so whatever was set before is
// replaced.
template <class T>
std::shared_ptr<T> Forced(std::shared_ptr<T> command) {
    command->flags = Flags::Forced;
    return command;
}

std::shared_ptr<CharacterLog> Log(const std::string& text) {
    auto log = std::make_shared<CharacterLog>();
    log->text = text;
    return log;
}

std::shared_ptr<CharacterDo> Do(CommandList commands) {
    auto sequence = std::make_shared<CharacterDo>();
    sequence->commands = std::move(commands);
    return sequence;
}

// A character of the navigation world with a behaviour and a script component, and a target
// entity six units away.
struct ScriptWorld {
    // The behaviour and the script are both added by hand, so that tests can fill the script's
    // entries before the first lookup.
    ScriptWorld() {
        character = &nav.Character("Helper", {0, 0, 0});
        behaviour = &character->Owner().Add<CharacterEntityBehaviour>();
        script = &character->Owner().Add<CharacterScript>();
        target = nav.Behaviour("Target", {6, 0, 0}).controller();
    }
    // Appends without looking for the name, so the same name can be entered twice; the lookup test
    // relies on this to show which duplicate wins.
    void Entry(const std::string& name, std::shared_ptr<CharacterScriptCommand> command) {
        script->entries.push_back({name, std::move(command)});
    }
    // Starts the script as the character's action (a hard exit of what runs).
    std::shared_ptr<IRoutine> Start(const std::string& name) {
        // The lookup also hands the target to the script. When it gives null nothing is started,
        // so the action already running is left alone and the caller receives the null.
        std::shared_ptr<IRoutine> routine = behaviour->GetScript(name, target);
        if (routine) character->StartActionRaw(routine, false);
        return routine;
    }
    // How many information entries hold `text` exactly.
    int Logged(const std::string& text) const {
        int count = 0;
        // Compares the whole text, so "wave" would not count an entry reading "own wave".
        for (const auto& entry : nav.entities.world.engine.logger->Entries()) count += entry.text == text ? 1 : 0;
        return count;
    }
    // True for a routine that is still queued as well as for an active one, and false when the
    // character has no action runner.
    bool Running(const std::shared_ptr<IRoutine>& routine) const {
        return character->actionRunner() != nullptr && character->actionRunner()->IsActiveOrQueued(routine);
    }
    void Frames(int n) { nav.entities.world.Frames(n); }

    // Declared first, so it is built before the constructor body uses it. The raw pointers below
    // do not own anything; they refer to objects living in this world and are valid only as long
    // as it is.
    NavigationWorld nav;
    EntityController* character = nullptr;
    CharacterEntityBehaviour* behaviour = nullptr;
    CharacterScript* script = nullptr;
    EntityController* target = nullptr;
};

// For three logs, the frame before the pass ends in frame 1, so the logs appear in frames 1, 2 and
// 3. In the loop each pass takes two frames, one before it and one for its log, so "pass" appears
// in frames 1, 3 and 5.
TEST(CharacterScript, SequencesAndLoopsCostOneFrameBeforeEachPassAndOnePerEmptyCommand) {
    auto loop = std::make_shared<CharacterLoop>();
    loop->commands = {Log("pass")};
    // Equal bounds leave no room for chance: the range 3..3 always gives three passes, which the
    // exact counts below need.
    loop->counter = {3, 3};
    struct Case {
        const char* name;
        std::shared_ptr<CharacterScriptCommand> command;
        const char* text;
        // The count of the text logged after the start, then after each frame.
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"three logs", Do({Log("log"), Log("log"), Log("log")}), "log", {0, 1, 2, 3, 3, 3}},
        {"a loop of 3..3 passes", loop, "pass", {0, 1, 1, 2, 2, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so neither log entries nor running actions carry over from
        // the one before.
        ScriptWorld s;
        s.Entry("Script", c.command);
        const std::shared_ptr<IRoutine> routine = s.Start("Script");
        ASSERT_NE(routine, nullptr) << c.name;
        // The first count is taken before any frame has run, so a script that logged during its
        // start would show up here as 1 instead of 0.
        std::vector<int> counts{s.Logged(c.text)};
        while (counts.size() < c.counts.size()) {
            s.Frames(1);
            counts.push_back(s.Logged(c.text));
        }
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_FALSE(s.Running(routine)) << c.name << ": the script has ended";
    }
}

TEST(CharacterScript, AnExitStopsAnUnforcedMoveAndRunsOnlyTheForcedCommandsThatFollow) {
    ScriptWorld s;
    auto move = std::make_shared<CharacterMove>();
    move->target.entity = s.target;
    auto fadeIn = std::make_shared<CharacterFade>();
    fadeIn->fadeIn = true;
    s.Entry("Script", Do({move, Forced(fadeIn), Log("unforced"), Forced(Log("done"))}));
    const std::shared_ptr<IRoutine> routine = s.Start("Script");
    s.Frames(30);
    const float walked = s.character->position().x;
    // Without this guard a character that never moved would also pass the later check that its
    // position stays the same.
    ASSERT_GT(walked, 0.1f) << "walking before the exit";

    s.character->ExitAction();
    // Short enough that the fade-in is still in progress, which shows that the sequence waits for
    // a forced command to finish before it goes on to the next forced one.
    s.Frames(3);
    EXPECT_FLOAT_EQ(s.character->position().x, walked) << "the move stops at once";
    EXPECT_TRUE(s.Running(routine)) << "the fade-in runs";
    EXPECT_EQ(s.Logged("done"), 0);
    // By now 43 frames have passed since the exit, enough for the fade-in to end, the unforced log
    // to be skipped and the forced log to run.
    s.Frames(40);
    EXPECT_EQ(s.Logged("done"), 1) << "the forced commands after the fade-in run";
    EXPECT_EQ(s.Logged("unforced"), 0);
    EXPECT_FALSE(s.Running(routine));
    EXPECT_FLOAT_EQ(s.character->position().x, walked);
}

// Counterpart of the previous test: here the move itself is forced, so the exit has to let it walk
// on to the target while the unforced log after it is still dropped.
TEST(CharacterScript, AForcedMoveRunsOnThroughTheExitToItsEnd) {
    ScriptWorld s;
    auto move = std::make_shared<CharacterMove>();
    move->target.entity = s.target;
    s.Entry("Script", Do({Forced(move), Log("unforced"), Forced(Log("done"))}));
    const std::shared_ptr<IRoutine> routine = s.Start("Script");
    s.Frames(30);
    const float atExit = s.character->position().x;
    s.character->ExitAction();
    s.Frames(30);
    EXPECT_GT(s.character->position().x, atExit + 0.5f) << "the move goes on";
    EXPECT_EQ(s.Logged("done"), 0);
    // Returns in the frame where the log first appears; 600 frames is only the upper limit. The
    // log can't come before the move has ended, so the position checked below is the place of
    // arrival.
    s.nav.FramesUntil([&] { return s.Logged("done") > 0; }, 600);
    EXPECT_EQ(s.Logged("done"), 1);
    EXPECT_EQ(s.Logged("unforced"), 0);
    // The target stands at x = 6, so this accepts a stop up to two units short of it instead of
    // demanding the exact spot.
    EXPECT_GT(s.character->position().x, 4.0f) << "arrived near the target";
    s.Frames(1);
    EXPECT_FALSE(s.Running(routine)) << "the last command's frame over, the script ends";
}

TEST(CharacterScript, ForcedHidesAndLooksDoNothingWhileExitingAndALoopStartsNoFurtherPass) {
    ScriptWorld s;
    auto move = std::make_shared<CharacterMove>();
    move->target.entity = s.target;
    auto look = std::make_shared<CharacterLook>();
    look->target.entity = s.target;
    auto loop = std::make_shared<CharacterLoop>();
    // Only the move is unforced, so the exit cuts it short and the three forced commands after it
    // still get their turn in this pass.
    loop->commands = {move, Forced(std::make_shared<CharacterHide>()), Forced(look), Forced(Log("pass end"))};
    s.Entry("Script", loop);
    const std::shared_ptr<IRoutine> routine = s.Start("Script");
    s.Frames(10);
    s.character->ExitAction();
    // Each forced command costs its frame: a hide would otherwise hide the character for good.
    s.Frames(3);
    EXPECT_EQ(s.Logged("pass end"), 1);
    // The log is the last command of the pass, and its own frame must go by before the loop can
    // see that it is exiting and end instead of beginning again.
    s.Frames(1);
    EXPECT_FALSE(s.Running(routine)) << "the endless loop ends with the exited pass";
}

// The timer is looked at between passes and does not interrupt one. With waits of 2 seconds and a
// timer of 5, the third pass begins at about 4 seconds and the loop ends at about 6.
TEST(CharacterScript, ALoopTimerEndsTheLoopAfterThePassDuringWhichItRanOut) {
    ScriptWorld s;
    auto wait = std::make_shared<CharacterWait>();
    wait->wait = {2, 2};
    auto loop = std::make_shared<CharacterLoop>();
    loop->commands = {Log("pass"), wait};
    loop->timer = {5, 5};
    s.Entry("Script", loop);
    const std::shared_ptr<IRoutine> routine = s.Start("Script");
    const int frames = s.nav.FramesUntil([&] { return !s.Running(routine); }, 900);
    // Passes start at about 0, 2 and 4 seconds; the third runs on past 5 seconds to its end.
    EXPECT_EQ(s.Logged("pass"), 3);
    // At 60 frames a second the expected end is near frame 360, and the margin of 10 takes in the
    // extra frames the commands cost. Cutting the pass at 5 seconds would give about 300 frames, a
    // fourth pass about 480.
    EXPECT_GT(frames, 6 * 60 - 10);
    EXPECT_LT(frames, 6 * 60 + 10);
}

TEST(CharacterScript, GetCommandGivesOnlyRoutinesAndOwnEntriesWinOverGlobalOnes) {
    ScriptWorld s;
    auto wait = std::make_shared<CharacterWait>();
    wait->wait = {1, 2};
    s.Entry("Wait", wait);
    s.Entry("Halt", std::make_shared<CharacterHalt>());
    s.Entry("Wave", Do({Log("own wave")}));
    s.Entry("Wave", Do({Log("second own wave")}));
    // The global content names the template whose root holds the global scripts.
    auto& globalHolder = s.nav.entities.world.table().Create("Global scripts");
    // Switched off before the component is added, so the holder serves only as the template and
    // never as an active object of the world.
    globalHolder.SetActive(false);
    auto& global = globalHolder.Add<GlobalCharacterScripts>();
    global.scripts = {{"Wave", Do({Log("global wave")})}, {"Dance", Do({Log("global dance")})}};
    // Answers every request with the same holder, whatever guid or type is asked for. It captures
    // a local by reference, so it must be replaced before this test returns.
    AssetLoading::SetLoader([&](const korv::Guid&, std::type_index, bool) {
        // Built from an empty shared pointer, so the result points at the holder without owning
        // it, and releasing it deletes nothing; the object table keeps the holder.
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &globalHolder));
    });
    GlobalContent::Install(GlobalContent::FromJson(
        R"({"globalCharacterScripts": {"guid": "00000000-0000-0000-0000-0000000000c1", "component": "GlobalCharacterScripts"}})"));
    // Checked by address, and as an assertion, because the "Dance" and "global wave" checks mean
    // nothing unless the global scripts really are found.
    ASSERT_EQ(GlobalCharacterScripts::Current(), &global);

    EXPECT_EQ(s.script->GetCommand("Wait", *s.behaviour, nullptr), nullptr) << "a top-level wait gives nothing";
    EXPECT_EQ(s.script->GetCommand("Halt", *s.behaviour, nullptr), nullptr) << "a top-level halt gives nothing";
    EXPECT_EQ(s.script->GetCommand("wave", *s.behaviour, nullptr), nullptr) << "names match exactly";

    s.Start("Wave");
    s.Frames(3);
    EXPECT_EQ(s.Logged("own wave"), 1);
    // Counts can't be negative, so a sum of zero shows that neither the later duplicate nor the
    // global script of that name ran.
    EXPECT_EQ(s.Logged("second own wave") + s.Logged("global wave"), 0);
    s.Start("Dance");
    s.Frames(3);
    EXPECT_EQ(s.Logged("global dance"), 1) << "a name only the global scripts hold";
    // The global content and the loader are shared by the whole process, so both are reset here;
    // otherwise later tests would reach a holder that is gone with this world.
    GlobalContent::Install(nullptr);
    AssetLoading::SetLoader({});
    EXPECT_EQ(GlobalCharacterScripts::FindScriptv2("Dance"), nullptr) << "no global content: no global scripts";
}

TEST(CharacterScript, AMissingScriptIsLoggedAndTheComponentIsAddedWhenMissing) {
    // Uses the bare navigation world, because ScriptWorld would already have added the script
    // component whose absence is tested here.
    NavigationWorld nav;
    EntityController& character = nav.Character("Helper", {0, 0, 0});
    auto& behaviour = character.Owner().Add<CharacterEntityBehaviour>();
    EXPECT_EQ(behaviour.GetScript("Wave", nullptr), nullptr);
    EXPECT_TRUE(nav.entities.world.Logged("Character Helper has no scripted command Wave"));
    const auto* added = character.Owner().Get<CharacterScript>();
    ASSERT_NE(added, nullptr) << "a script component is added on first need";
    EXPECT_EQ(behaviour.scriptCollection.Get(), added);
    // Taken after the first lookup, so an equal number after the second one proves that no further
    // component was added.
    const std::size_t components = character.Owner().Components().size();
    EXPECT_EQ(behaviour.GetScript("Wave", nullptr), nullptr);
    EXPECT_EQ(character.Owner().Components().size(), components) << "the added component is kept and used again";
}

TEST(CharacterScript, ARandomCommandWithoutCommandsGivesNothingAndTheScriptGoesOn) {
    ScriptWorld s;
    s.Entry("Script", Do({std::make_shared<CharacterRandom>(), Log("after")}));
    s.Start("Script");
    // A log standing first would already show after this frame, so a zero here means the empty
    // random command used it up.
    s.Frames(1);
    EXPECT_EQ(s.Logged("after"), 0) << "the empty random costs its frame";
    s.Frames(1);
    EXPECT_EQ(s.Logged("after"), 1);
}

TEST(CharacterScript, ReferencesResolveByKindAndAnUnknownKindIsOutOfRange) {
    ScriptWorld s;
    // No entry has this name; the call is made for its side effect. It gives the script its
    // behaviour and target, which the Self and ScriptTarget references are resolved against below.
    s.script->GetCommand("none", *s.behaviour, s.target);
    struct Case {
        EntityControllerReferenceType kind;
        bool withEntity;
        EntityController* expected;
        const char* text;
    };
    // A fixed reference shows the name of its entity, or a placeholder when it has none. The other
    // kinds show a set label, even where they resolve to null.
    const Case cases[] = {
        {EntityControllerReferenceType::Fixed, true, s.target, "Target"},
        {EntityControllerReferenceType::Fixed, false, nullptr, "(Цель не указана)"},
        {EntityControllerReferenceType::ScriptTarget, false, s.target, "Цель скрипта"},
        {EntityControllerReferenceType::Self, false, s.character, "Сам персонаж"},
        // No avatar in this world.
        {EntityControllerReferenceType::Player, false, nullptr, "Аватар игрока"},
    };
    for (const Case& c : cases) {
        EntityControllerReference reference;
        reference.reference = c.kind;
        if (c.withEntity) reference.entity = s.target;
        EXPECT_EQ(reference.Resolve(*s.script), c.expected) << c.text;
        EXPECT_EQ(reference.ToString(), c.text);
    }
    EntityControllerReference broken;
    // One past the four kinds used above, which makes resolving throw instead of quietly returning
    // null.
    broken.reference = static_cast<EntityControllerReferenceType>(4);
    EXPECT_THROW(broken.Resolve(*s.script), korv::ArgumentOutOfRangeException);
}

TEST(CharacterScript, LoopSummariesNameTheirTimerAndCounter) {
    struct Case {
        tamrows::FloatRange timer;
        tamrows::IntRange counter;
        const char* text;
    };
    // A range of 0..0 counts as not set, and with both unset the loop is described as endless.
    // Equal bounds print as one number, so 3..3 gives "3" and 2..4 gives "2-4"; when both limits
    // are set they are joined by "или".
    const Case cases[] = {
        {{0, 0}, {0, 0}, "Вечный цикл"},
        {{0, 0}, {3, 3}, "Цикл 3 раз"},
        {{0, 0}, {2, 4}, "Цикл 2-4 раз"},
        {{5, 5}, {0, 0}, "Цикл 5 секунд"},
        {{1.5f, 2}, {3, 3}, "Цикл 1.5-2 секунд или 3 раз"},
    };
    for (const Case& c : cases) {
        CharacterLoop loop;
        loop.timer = c.timer;
        loop.counter = c.counter;
        EXPECT_EQ(loop.Summarise(), c.text);
    }
}

TEST(CharacterScript, SceneFilesAuthorNestedCommandTrees) {
    engine::content::ContentTypes types;
    // The reader looks up components and command kinds in this registry, so it has to be filled
    // before the tree is read.
    RegisterCharacterAiTypes(types);
    engine::core::ObjectTable table;
    // A component is chosen by "type" and a command by "kind", which leaves "type" free as an
    // ordinary field of the animation command.
    const auto result = engine::content::ReadTree(types, R"({"objects":[{"name":"Helper","components":[
        {"type":"CharacterScript","fields":{"entries":[
          {"name":"Wave","command":{"kind":"CharacterLoop","counter":{"min":2,"max":3},"commands":[
            {"kind":"CharacterPlayAnimation","type":"Wave"},
            {"kind":"CharacterWait","flags":"Forced","wait":{"min":1,"max":2}},
            {"kind":"CharacterRandom","commands":[{"kind":"CharacterLog","text":"hi"},{"kind":"Teleporter"}]}]}},
          {"name":"Broken","command":{"text":"no type"}}]}}]}]})",
                                                  "helper.scene", table);
    ASSERT_EQ(result.roots.size(), 1u);
    const auto* script = result.roots[0]->Get<CharacterScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->entries.size(), 2u);
    const auto* loop = dynamic_cast<const CharacterLoop*>(script->entries[0].command.get());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->counter, (tamrows::IntRange{2, 3}));
    ASSERT_EQ(loop->commands.size(), 3u);
    const auto* wait = dynamic_cast<const CharacterWait*>(loop->commands[1].get());
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->forced());
    EXPECT_EQ(wait->wait, (tamrows::FloatRange{1, 2}));
    const auto* random = dynamic_cast<const CharacterRandom*>(loop->commands[2].get());
    ASSERT_NE(random, nullptr);
    // The unreadable command keeps its place as a null element, so the list has two entries, and
    // code walking it must expect nulls.
    ASSERT_EQ(random->commands.size(), 2u);
    EXPECT_EQ(dynamic_cast<const CharacterLog*>(random->commands[0].get())->text, "hi");
    EXPECT_EQ(random->commands[1], nullptr) << "an unknown command kind gives none";
    EXPECT_EQ(script->entries[1].command, nullptr) << "a command without a kind gives none";
    EXPECT_EQ(dynamic_cast<const CharacterPlayAnimation*>(loop->commands[0].get())->type, configs::CharacterAnimationType::Wave);
    // One warning for the unknown kind and one for the command without a kind: bad commands are
    // reported, and the rest of the tree is still read.
    EXPECT_EQ(result.warnings.size(), 2u) << (result.warnings.empty() ? "" : result.warnings[0]);
}

TEST(CharacterScript, AnObjectStatesRoutineIsItsScriptOrNothingWithoutScriptAndAnimation) {
    ScriptWorld s;
    s.Entry("Found", Do({Log("found")}));
    configs::EntityAttractorSettings settings;
    settings.foundScript = "Found";
    const std::shared_ptr<IRoutine> found = CharacterScriptUtils::GetCharacterRoutine(configs::AttractorObjectState::Idle,
                                                                                      *s.behaviour, settings, s.target);
    ASSERT_NE(found, nullptr);
    // The target is set as soon as the routine is fetched; nothing has started it yet.
    EXPECT_EQ(s.script->targetEntity.Get(), s.target);
    // The settings name only a found script, which serves the idle state. Working has neither a
    // script nor an animation to fall back on, so the result is null.
    EXPECT_EQ(CharacterScriptUtils::GetCharacterRoutine(configs::AttractorObjectState::Working, *s.behaviour, settings, s.target),
              nullptr)
        << "no active script and no animation";
}

TEST(CharacterScriptStarter, AnEntryOfACompletedNodeNeverRunsAndRunStartsItsScript) {
    ScriptWorld s;
    s.Entry("Wave", Do({Log("waved")}));
    auto& holder = s.nav.entities.world.table().Create("Starter holder");
    holder.SetActive(false);
    auto& template_ = holder.Add<CharacterScriptStarter>();
    // No node: it counts as completed, so the entry waits for nothing.
    template_.entries.push_back({nullptr, "", configs::CharacterAnimationType::None, "Wave", s.target});
    // Built from the template, so the new component has its entries from the beginning, when it
    // joins the active character.
    auto& starter = s.character->Owner().Add<CharacterScriptStarter>(template_);
    // No tokens means that nothing is being waited for, so no later event can start the entry.
    EXPECT_TRUE(starter.tokens.empty());
    s.Frames(3);
    EXPECT_EQ(s.Logged("waved"), 0) << "never runs by itself";

    starter.Run(starter.entries[0]);
    s.Frames(3);
    EXPECT_EQ(s.Logged("waved"), 1);
    EXPECT_EQ(s.script->targetEntity.Get(), s.target);

    // A missing script starts nothing: the running action goes on.
    s.Entry("Loop", [] {
        auto loop = std::make_shared<CharacterLoop>();
        loop->commands = {Log("looping")};
        return loop;
    }());
    const std::shared_ptr<IRoutine> looping = s.Start("Loop");
    // The looping script has no timer or counter and would not end by itself, so finding it still
    // running shows that the failed lookup did not replace it.
    starter.Run({nullptr, "", configs::CharacterAnimationType::None, "Missing", nullptr});
    EXPECT_TRUE(s.Running(looping));
    EXPECT_TRUE(s.nav.entities.world.Logged("Character Helper has no scripted command Missing"));
}

}  // namespace
}  // namespace tamrows::client::testing
