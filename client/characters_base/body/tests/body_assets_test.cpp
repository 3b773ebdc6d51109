/*
 * Feeds JSON text to the two body asset decoders and checks the objects they return or the
 * messages they refuse with. The valid configs build on a one-triangle doll, since a config
 * without a doll is refused and a body type's source must have the doll's triangles. The last test
 * reads the sample bundle from the source tree and runs what it decodes through GenerateBody, so
 * it needs GL and skips itself without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeindex>
#include <vector>

#include "client/characters_base/body/body_assets.h"
#include "client/characters_base/body/body_builder_config.h"
#include "client/characters_base/body/tests/support/body_world.h"
#include "engine/content/content_error.h"
#include "engine/core/tests/support/source_tree.h"

namespace tamrows::client {
namespace {

// One member without the outer braces, so a test puts a brace in front and can add further members
// after it. The nine position numbers make three vertices.
constexpr const char* kDoll = R"("doll": {"positions": [0, 2, 0, 1, 1.5, 0, 0, 1, 1], "triangles": [0, 1, 2]})";

// Decodes the text as a config or as a clothing and gives back the refusal's message. Only
// ContentError is caught, so any other exception fails the calling test by itself; a decode that
// succeeds yields a text that matches no expected message.
std::string FailureOf(const std::string& text, bool config) {
    try {
        if (config) {
            (void)DecodeBodyBuilderConfig(text);
        } else {
            (void)DecodeBodyBuilderClothing(text);
        }
    } catch (const engine::content::ContentError& error) {
        return error.what();
    }
    return "no failure";
}

TEST(BodyAssets, AConfigReadsItsDollAndBodyTypes) {
    const auto config = DecodeBodyBuilderConfig(std::string("{") + kDoll + R"(, "bodyTypesFemale": [{"name": "female",
        "source": {"positions": [0, 2, 0, 1, 1.5, 0, 0, 1, 1], "triangles": [0, 1, 2]},
        "texture": {"width": 4, "height": 4, "color": [1, 0, 0, 1]}, "baseSprite": {"width": 2, "height": 3}}]})");
    ASSERT_EQ(config->bodyTypesFemale.size(), 1u);
    EXPECT_TRUE(config->bodyTypesMale.empty());
    EXPECT_EQ(config->dollMesh().positions.size(), 3u);
    EXPECT_EQ(config->bodyTypesFemale[0]->texture->Width(), 4);
    EXPECT_EQ(config->bodyTypesFemale[0]->baseSprite->texelRect.height, 3);
    // The JSON names no blend material: the decoder supplies it, along with the shader checked
    // next.
    ASSERT_NE(config->textureBlend, nullptr);
    EXPECT_EQ(config->textureBlend->DrawnShader().name, "Game/TextureBlend");
}

// Plain numbers arrive as enum values: order 600 as Coat, clothingTags 8 as the Coat tag and the
// alternation's 2 as the Hat tag. The six numbers in vertices make two deltas.
TEST(BodyAssets, AClothingReadsItsDeltasAccessoryColoursAndAlternations) {
    const auto clothing = DecodeBodyBuilderClothing(R"({"name": "coat", "order": 600, "colored": true,
        "modifier": {"offset": 1, "vertices": [0, 0, 0.5, 0, 0, 0.25]},
        "accessory": {"positions": [0, 1, 0, 1, 1, 0, 0, 1, 1], "triangles": [0, 1, 2]},
        "accessoryColor": {"c0": [1, 0, 0, 1], "ctrl1": 0.5}, "clothingTags": 8,
        "alternations": [{"tags": 2, "accessory": {"positions": [0, 1, 0, 1, 1, 0, 0, 1, 1], "triangles": [0, 2, 1]}}]})");
    EXPECT_EQ(clothing->assetName, "coat");
    EXPECT_EQ(clothing->order, BodyBuilderClothingOrder::Coat);
    EXPECT_EQ(clothing->modifier->offset, 1);
    EXPECT_EQ(clothing->modifier->vertices.size(), 2u);
    EXPECT_TRUE(clothing->colored);
    // The text gives only c0 and ctrl1, so a partial accessory colour is accepted.
    EXPECT_FLOAT_EQ(clothing->accessoryColor->ctrl1, 0.5f);
    EXPECT_EQ(clothing->clothingTags, ClothingTagSet::Coat);
    ASSERT_EQ(clothing->alternations.size(), 1u);
    EXPECT_EQ(clothing->alternations[0].tags, ClothingTagSet::Hat);
}

TEST(BodyAssets, ABodyTypeReadsItsRigIdleClipAndAnimationSet) {
    const auto config = DecodeBodyBuilderConfig(std::string("{") + kDoll + R"(, "bodyTypesMale": [{"name": "male",
        "source": {"positions": [0, 2, 0, 1, 1.5, 0, 0, 1, 1], "triangles": [0, 1, 2]}, "texture": {"width": 1, "height": 1},
        "avatar": {"name": "skeleton", "bones": [{"name": "Hips", "parent": -1}, {"name": "Head", "parent": 0}]},
        "idle": {"guid": "7a8b9c0d1e2f30415263748596a7b8cb"},
        "animations": {"gender": "Male", "allAnimations": [{"type": "Walk", "clip": "walk", "duration": 2}],
                       "fallback": {"allAnimations": [{"type": "Run", "clip": "run"}]}}}]})");
    ASSERT_EQ(config->bodyTypesMale.size(), 1u);
    const BodyType& male = *config->bodyTypesMale[0];
    ASSERT_NE(male.avatar, nullptr);
    ASSERT_EQ(male.avatar->bones.size(), 2u);
    // Parents are indices into the same list: Head points at 0, which is Hips, and Hips has -1
    // because it has no parent.
    EXPECT_EQ(male.avatar->bones[1].parent, 0);
    EXPECT_EQ(male.idleClip.guid, "7a8b9c0d1e2f30415263748596a7b8cb");
    ASSERT_NE(male.animations, nullptr);
    EXPECT_EQ(male.animations->gender, configs::AvatarBody::Gender::Male);
    ASSERT_EQ(male.animations->allAnimations.size(), 1u);
    EXPECT_EQ(male.animations->allAnimations[0].clip, "walk");
    // The fallback is an animation set of its own nested in the first, here with the Run entry the
    // outer one lacks.
    ASSERT_NE(male.animations->fallback, nullptr);
    EXPECT_EQ(male.animations->fallback->allAnimations[0].type, configs::CharacterAnimationType::Run);

    // Left open after the texture's comma, so each text below adds one member and then closes the
    // body type, the list and the config.
    const std::string body = std::string("{") + kDoll + R"(, "bodyTypesMale": [{"name": "male",
        "source": {"positions": [0, 2, 0, 1, 1.5, 0, 0, 1, 1], "triangles": [0, 1, 2]}, "texture": {"width": 1, "height": 1}, )";
    const std::string wrongKind = FailureOf(body + R"("animations": {"allAnimations": 3}}]})", true);
    // Searched for instead of compared whole, so only the path from the body type's name down to
    // the member, and the reason, are pinned.
    EXPECT_NE(wrongKind.find("male: animations.allAnimations: expected an array"), std::string::npos) << wrongKind;
    const std::string unknown = FailureOf(body + R"("idle": {"guid": "x", "clip": 1}}]})", true);
    EXPECT_NE(unknown.find("male: idle.clip: unknown field"), std::string::npos) << unknown;
}

TEST(BodyAssets, BrokenAssetsAreRefusedNamingTheAssetAndTheMember) {
    struct Case {
        bool config;
        std::string text;
        std::string message;
    };
    // Messages read asset, member, reason; without a name in the text, the asset is called
    // BodyBuilderConfig. The four-vertex source has two triangles against the doll's one, while
    // the next source matches the doll and so gets as far as the missing texture. Two numbers make
    // no whole vertex, and width 0 lies below the range.
    const Case cases[] = {
        {true, "[]", "BodyBuilderConfig: (file): is not a JSON object"},
        {true, "{}", "BodyBuilderConfig: doll: is missing"},
        {true, std::string("{") + kDoll + R"(, "bodyTypesMale": [{"name": "male", "source": {"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0],
             "triangles": [0, 1, 2, 2, 1, 3]}, "texture": {}}]})",
         "male: source: has other triangles than the doll"},
        {true, std::string("{") + kDoll + R"(, "bodyTypesMale": [{"name": "male", "source": {"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0],
             "triangles": [0, 1, 2]}}]})",
         "male: texture: is missing"},
        {false, R"({"name": "hat", "modifier": {"offset": -1, "vertices": []}})", "hat: modifier.offset: must not be negative"},
        {false, R"({"name": "hat", "modifier": {"vertices": [1, 2]}})", "hat: modifier.vertices: must hold three numbers a vertex"},
        {false, R"({"name": "hat", "accessoryColor": {"c0": [1, 0]}})", "hat: c0: must be a colour [r, g, b, a]"},
        {false, R"({"name": "hat", "accessoryTexture": {"width": 0}})", "hat: accessoryTexture: width and height must be 1 to 1024"},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureOf(c.text, c.config), c.message) << c.text;
}

TEST(BodyAssets, TheSampleCharactersBundleBuildsABodyWearingEveryVisual) {
    testing::BodyWorld world(true);
    if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    const std::filesystem::path folder = engine::testing::SourceTree() / "content/bundles/characters";
    std::shared_ptr<BodyBuilderConfig> config;
    std::vector<std::shared_ptr<BodyBuilderClothing>> clothes;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The type name alone does not pick the config: the file must hold a doll too, which the
        // decoder requires.
        if (text.find("\"BodyBuilderConfig\"") != std::string::npos && text.find("\"doll\"") != std::string::npos) {
            config = DecodeBodyBuilderConfig(text);
        } else if (text.find("\"BodyBuilderClothing\"") != std::string::npos) {
            clothes.push_back(DecodeBodyBuilderClothing(text));
        }
    }
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(clothes.size(), 9u) << "one visual per clothing group";
    std::vector<BodyBuilderModifierInstance> instances;
    for (const auto& clothing : clothes) {
        // Dereferenced unconditionally, so each sample visual has to come with a modifier.
        config->CheckModifier(*clothing->modifier, clothing->assetName);
        // With None as the worn tags, no visual is told about the others.
        instances.push_back(clothing->GetModifierInstance(ClothingTagSet::None));
    }
    for (const auto* types : {&config->bodyTypesFemale, &config->bodyTypesMale}) {
        ASSERT_EQ(types->size(), 1u);
        EXPECT_EQ((*types)[0]->idleClip.guid, "7a8b9c0d1e2f30415263748596a7b8cb") << "the sample clip is each body's idle";
        MeshPtr mesh;
        TexturePtr texture;
        const auto pairs = config->GenerateBody(*types->front(), instances, mesh, texture, false);
        EXPECT_EQ(static_cast<int>(pairs.size()), mesh->SubMeshCount());
        // One submesh for the body and five for accessories; the other four of the nine visuals
        // add none.
        EXPECT_EQ(pairs.size(), 6u) << "the body, hair, coat, backpack, scarf and hat";
    }
}

}  // namespace
}  // namespace tamrows::client
