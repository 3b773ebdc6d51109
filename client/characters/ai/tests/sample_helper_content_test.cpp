/*
 * Reads files of the sample content bundle with the client's own component types and checks that
 * the helper character and the global scripts arrive as the character code expects. Each test
 * registers the types, reads one tree into an object table and inspects the components on its
 * single root. Scripts are tied together by name, so the checks cover the names as well as the
 * structure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/ai/character_ai_types.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/character_script.h"
#include "client/characters/ai/character_script_commands.h"
#include "client/characters/ai/character_script_starter.h"
#include "client/characters/avatar/tests/support/sample_content.h"
#include "client/world/entity/entity_controller.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"

namespace tamrows::client {
namespace {

// Starts from the avatar's types and adds the character AI ones, as the sample tree holds
// components of both kinds.
engine::content::ContentTypes ClientTypes() {
    engine::content::ContentTypes types = testing::AvatarClientTypes();
    RegisterCharacterAiTypes(types);
    return types;
}

// The sample character as the home's helper, read as the client reads it (no warnings): a
// digging helper that idles by default, two scene lines (the second runs its own "Wave"), the
// "Wave" script as a sequence, and a starter that waves when the lagoon's wood node completes.
TEST(SampleHelperContent, TheSampleCharacterIsADiggingHelperWithTwoLinesAWaveAndAStarter) {
    const engine::content::ContentTypes types = ClientTypes();
    // The tree is built in this table, which has to outlive the component pointers taken below.
    engine::core::ObjectTable table;
    const auto read = engine::content::ReadTree(
        types, testing::SampleBundleFile("characters", "c4a1e7d2f3b54a6c8d9e0f1a2b3c4d50.json"), "SampleCharacter", table);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    // An assertion rather than an expectation, because the next line indexes the root.
    ASSERT_EQ(read.roots.size(), 1u);
    engine::core::SceneObject& root = *read.roots[0];
    ASSERT_NE(root.Get<EntityController>(), nullptr);

    const auto* behaviour = root.Get<CharacterEntityBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_TRUE(behaviour->canHelpExcavating);
    EXPECT_EQ(behaviour->defaultAction, CharacterDefaultAction::Idle);
    ASSERT_EQ(behaviour->chatter.list.size(), 2u);
    // Two lines and a value of 2: the number is not the zero-based position of the last line,
    // which would be 1.
    EXPECT_EQ(behaviour->chatter.lastIndex, 2);
    std::vector<std::string> scripts;
    for (const CharacterChatter::SceneChatter& line : behaviour->chatter.list) {
        EXPECT_TRUE(line.hasText()) << line.id;
        EXPECT_EQ(line.priority(), configs::ChatterData::Priority::Basic) << line.id;
        scripts.push_back(line.script());
    }
    // Order matters: the first line names no script, and the second names the one checked below.
    EXPECT_EQ(scripts, (std::vector<std::string>{"", "Wave"}));

    const auto* script = root.Get<StateScript::CharacterScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->entries.size(), 1u);
    EXPECT_EQ(script->entries[0].name, "Wave");
    // The command is held through a base type, so the cast both proves that it is a sequence and
    // gives access to its steps. Any other kind yields null.
    const auto* wave = dynamic_cast<const StateScript::CharacterDo*>(script->entries[0].command.get());
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->commands.size(), 3u);
    for (const auto& command : wave->commands) EXPECT_NE(command, nullptr) << "every command of the wave has a known kind";

    const auto* starter = root.Get<StateScript::CharacterScriptStarter>();
    ASSERT_NE(starter, nullptr);
    ASSERT_EQ(starter->entries.size(), 1u);
    EXPECT_EQ(starter->entries[0].nodeId, "00003008.4");
    // Has to equal the name of the script entry above, since the starter refers to it by text.
    EXPECT_EQ(starter->entries[0].script, "Wave");
}

// The global content names the global scripts' template, and its root holds "Idle", the script
// of the home's scripted attractor.
TEST(SampleHelperContent, TheGlobalScriptsTemplateHoldsIdle) {
    // Searched as raw text rather than parsed, so key order and spacing in the file have to match
    // exactly. The guid is also the name of the file read below, which ties the reference to the
    // template under test.
    const std::string global = testing::SampleBundleFile("core", "b7c1d2e3f4a5468798a9b0c1d2e3f401.json");
    EXPECT_NE(global.find(R"("globalCharacterScripts": {"guid": "5c8e0a7d3b1f4e62a9d4c7b2e1f05a48", )"
                          R"("component": "GlobalCharacterScripts"})"),
              std::string::npos);
    const engine::content::ContentTypes types = ClientTypes();
    engine::core::ObjectTable table;
    const auto read = engine::content::ReadTree(
        types, testing::SampleBundleFile("core", "5c8e0a7d3b1f4e62a9d4c7b2e1f05a48.json"), "GlobalCharacterScripts", table);
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    ASSERT_EQ(read.roots.size(), 1u);
    const auto* scripts = read.roots[0]->Get<StateScript::GlobalCharacterScripts>();
    ASSERT_NE(scripts, nullptr);
    ASSERT_EQ(scripts->scripts.size(), 1u);
    EXPECT_EQ(scripts->scripts[0].name, "Idle");
    // The cast gives null for a single command of another kind, so the step count below is read
    // only from a real sequence.
    const auto* idle = dynamic_cast<const StateScript::CharacterDo*>(scripts->scripts[0].command.get());
    ASSERT_NE(idle, nullptr) << "a sequence, so GetCommand gives it a routine";
    EXPECT_EQ(idle->commands.size(), 2u);
}

}  // namespace
}  // namespace tamrows::client
