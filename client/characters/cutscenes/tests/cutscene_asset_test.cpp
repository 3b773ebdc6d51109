/*
 * Decodes cutscene JSON into slide objects and checks both the result and the refusals. One test
 * goes through a bundle loader that has been taught the cutscene kind, the other two call the
 * decoder directly on inline text. Numbers in the JSON such as 12500 are resolved to config items,
 * so each test runs against the items its fixture has loaded, and comparisons with those items are
 * by pointer identity. Refusals are expected as std::invalid_argument, whose message carries the
 * position and the cause.
 */
#include "client/characters/cutscenes/cutscene_asset.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "client/bundles/directory_bundle_loader.h"
#include "client/characters/avatar/tests/support/sample_content.h"
#include "shared/configs/catalog/progression/cutscene_slides.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client {
namespace {

// The configuration the sample cutscene names: its character (12500) and the home scene (12293).
class CutsceneAssetTest : public ::testing::Test {
protected:
    // The static's initializer runs once per process, however many tests use the fixture, and its
    // comma expression registers the shared logic before initializing reflection. GoogleTest
    // constructs the fixture first, so the members below already exist when this runs.
    void SetUp() override {
        // The packed type names come with the shared logic's registration.
        static const bool registered = (RegisterSharedLogic(), korv::ReflectionInitialization::Initialize(), true);
        (void)registered;
    }

    // Each test gets a new fixture and so its own items; pointers from one test never match those
    // of another.
    std::shared_ptr<configs::CharacterData> character = configs::testing::MakeItem<configs::CharacterData>(12500, "SampleCharacter");
    std::shared_ptr<configs::HomeSceneData> home = configs::testing::MakeItem<configs::HomeSceneData>(12293, "Home");
    // Must stay declared after the two items: members are initialized in declaration order, and
    // this one copies their pointers.
    configs::testing::LoadedConfigs configs{{character, home}};
};

// Wraps the slides in a minimal cutscene. The argument is pasted in unchanged, so it must be whole
// JSON objects separated by commas; the first becomes elements[0], the position named in the
// expected messages.
std::string Talk(const char* slideFields) {
    return std::string(R"({"type": "CutsceneInstance", "name": "Test", "elements": [)") + slideFields + "]}";
}

// The sample cutscene, as the client's bundle loader reads it: its name, its starting portrait
// and its seven slides in order, with the config items and assets they name.
TEST_F(CutsceneAssetTest, TheSampleCutsceneReadsWithTheConfigItemsItNames) {
    auto loader = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
    // The kind has to be registered before Decode, which is given nothing but the text.
    RegisterCutsceneAssetKind(*loader);
    const std::string text = testing::SampleBundleFile("cutscenes", "c5d1e2f3a4b54c6d8e9f0a1b2c3d4e60.json");
    // Stops here when the sample yields no text, so that a missing sample is not mistaken for a
    // decoding failure.
    ASSERT_FALSE(text.empty());
    const auto cutscene = loader->Decode(text).As<configs::CutsceneInstance>();
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(cutscene->assetName, "SampleIntroCutscene");
    // Compares shared pointers: the portrait must be the loaded item itself, not an equal copy.
    EXPECT_EQ(cutscene->left, character);
    EXPECT_EQ(cutscene->right, nullptr);
    // Fatal on a mismatch, because the indexing below would otherwise run past the end of the
    // vector.
    ASSERT_EQ(cutscene->elements.size(), 7u);
    const auto* narrator = dynamic_cast<const configs::CharacterTalk*>(cutscene->elements[0].get());
    ASSERT_NE(narrator, nullptr);
    EXPECT_EQ(narrator->style, configs::CutsceneTextStyle::Narrator);
    EXPECT_EQ(narrator->talk->key(), "cutscene.sample.narrator");
    EXPECT_EQ(narrator->fileId, 23001);
    const auto* move = dynamic_cast<const configs::MoveCharacter*>(cutscene->elements[2].get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->character, character);
    EXPECT_EQ(move->target.scene, home);
    EXPECT_EQ(static_cast<int>(move->target.id), 5);
    EXPECT_TRUE(move->moveEvenIfCutsceneSkipped);
    const auto* spawn = dynamic_cast<const configs::SpawnObject*>(cutscene->elements[3].get());
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->objectToSpawn.guid(), "5fc86404-839f-45e3-a82a-9277110da5f2");
    EXPECT_EQ(spawn->spawnTag, "sample");
    const auto* picture = dynamic_cast<const configs::CutscenePicture*>(cutscene->elements[4].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mode, configs::CutscenePicture::Mode::ShowAndWaitForTap);
    EXPECT_FLOAT_EQ(picture->fade.a, 0.86f);
    EXPECT_NE(dynamic_cast<const configs::DespawnSlide*>(cutscene->elements[5].get()), nullptr);
}

// A slide given once and named again is one object; a branch may name a slide given before it;
// objects of the older form get their after-load step.
TEST_F(CutsceneAssetTest, ReferencesNameOneObjectAndOlderFormsAreBroughtUpToDate) {
    const auto cutscene = DecodeCutsceneInstance(Talk(
        R"({"$type": "tamrows.configs.CharacterTalk, Tamrows.Shared", "$id": 1, "fileId": 1},
           {"$type": "tamrows.configs.CutsceneBranch, Tamrows.Shared", "fileId": 2, "targetCutsceneSlide": {"$ref": 1}},
           {"$ref": 1},
           {"$type": "tamrows.configs.PlayCharacterAnimation, Tamrows.Shared", "fileId": 3, "characters": [12500, 12500],
            "animation": 2})"));
    // A reference takes a place of its own in the list: two new slides, one repeat and the
    // animation make four.
    ASSERT_EQ(cutscene->elements.size(), 4u);
    EXPECT_EQ(cutscene->elements[0], cutscene->elements[2]);
    const auto* branch = dynamic_cast<const configs::CutsceneBranch*>(cutscene->elements[1].get());
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->targetCutsceneSlide, cutscene->elements[0]);
    const auto* animation = dynamic_cast<const configs::PlayCharacterAnimation*>(cutscene->elements[3].get());
    ASSERT_NE(animation, nullptr);
    // The older form lists characters beside a single animation. [12500, 12500] with animation 2
    // becomes two commands, each with its own character and animation; the repeated character is
    // not merged.
    ASSERT_EQ(animation->playCommands.size(), 2u);
    EXPECT_EQ(animation->playCommands[1].character, character);
    EXPECT_EQ(static_cast<int>(animation->playCommands[1].animation), 2);

    // The members are read in the file's order, the asset's own "type" and "name" aside.
    const auto portraits = DecodeCutsceneInstance(std::string(
        R"({"type": "CutsceneInstance", "name": "Test", "left": {"$type": "tamrows.configs.CharacterData, Tamrows.Shared",)"
        R"( "$id": 7}, "leftEmotion": 1, "right": {"$ref": 7}})"));
    // Checked first because two null portraits would also compare equal below.
    ASSERT_NE(portraits->left, nullptr);
    EXPECT_EQ(portraits->right, portraits->left);
}

// A malformed cutscene is refused with the place and the reason, never half read.
TEST_F(CutsceneAssetTest, AMalformedCutsceneIsRefusedNamingWhereAndWhy) {
    struct Case {
        const char* name;
        std::string text;
        // A fragment that must occur somewhere in the error text, not the whole text.
        const char* message;
    };
    // Some rows differ in one detail only. Item 999 is not loaded at all, while 12293 is loaded
    // but is a scene, not a character. The value 4294967296 is 2^32, one more than an unsigned
    // 32-bit integer can hold.
    const Case cases[] = {
        {"no JSON object", "[1, 2]", "Cutscene file: is not a JSON object"},
        {"unknown field", R"({"type": "CutsceneInstance", "lefty": 12500})", "Cutscene .lefty: unknown field lefty of CutsceneInstance"},
        {"unknown slide type", Talk(R"({"$type": "tamrows.configs.NoSuchSlide, Tamrows.Shared"})"),
         "Cutscene .elements[0]: unknown type \"tamrows.configs.NoSuchSlide, Tamrows.Shared\""},
        {"a type that is no slide", Talk(R"({"$type": "tamrows.configs.CharacterData, Tamrows.Shared"})"),
         "is not a CutsceneSlide"},
        {"abstract slide", Talk("{}"), "cannot be created"},
        {"item not loaded", R"({"type": "CutsceneInstance", "left": 999})", "Cutscene .left: no loaded config item 999 of class CharacterData"},
        {"item of another class", R"({"type": "CutsceneInstance", "left": 12293})", "no loaded config item 12293 of class CharacterData"},
        {"number for a value object", Talk(R"({"$type": "tamrows.configs.CharacterTalk, Tamrows.Shared", "talk": 5})"),
         "expected an object of class"},
        {"text for a number", Talk(R"({"$type": "tamrows.configs.CharacterTalk, Tamrows.Shared", "fileId": "one"})"),
         "Cutscene .elements[0].fileId: expected a number"},
        {"number out of range", Talk(R"({"$type": "tamrows.configs.CharacterTalk, Tamrows.Shared", "fileId": 4294967296})"),
         "does not fit"},
        {"$ref before its $id", Talk(R"({"$ref": 4})"), "the $ref 4 names no object given before"},
        {"$id twice", Talk(R"({"$type": "tamrows.configs.DespawnSlide, Tamrows.Shared", "$id": 1},
                             {"$type": "tamrows.configs.DespawnSlide, Tamrows.Shared", "$id": 1})"),
         "the $id 1 is given twice"},
        {"a slide holding itself",
         Talk(R"({"$type": "tamrows.configs.CutsceneBranch, Tamrows.Shared", "$id": 1, "targetCutsceneSlide": {"$ref": 1}})"),
         "the $ref 1 names an object that holds it"},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure reported in this pass of the loop.
        SCOPED_TRACE(c.name);
        try {
            (void)DecodeCutsceneInstance(c.text);
            // Reached only when the text decoded without an exception. The failure is not fatal,
            // so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& error) {
            // An exception not derived from std::invalid_argument is not caught here and fails the
            // test, so the type is checked along with the message.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace tamrows::client
