/*
 * Checks how layer names, the ray-cast mask and the quality levels are read from the project text,
 * and which defaults stand in when they are absent. One sample text feeds both the reading test
 * and the death test, while a table of faulty texts pins the exact message for each broken member.
 * Bad file content surfaces as a ContentError that a caller can catch; a bad index, level or name
 * passed by code stops the process instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/host/test_world.h"
#include "engine/view/project_settings.h"

namespace engine::view {
namespace {

// 4294967293 is 0xFFFFFFFD, which has every bit set but bit 1, so rays skip the layer at index 1,
// "Unpicked". The empty text holds slot 4 open, which is why "WorldUI" sits at 5.
constexpr const char* kProject = R"({"scenes": ["Scenes/Boot.scene"],
    "layers": ["Default", "Unpicked", "Selection", "UI", "", "WorldUI"],
    "rayCastLayers": 4294967293,
    "quality": ["Normal", "Low"]})";

TEST(ProjectSettingsTest, LayersAndQualityLevelsComeFromTheProjectFile) {
    const Layers layers = Layers::Read(kProject);
    EXPECT_EQ(layers.IndexOf("WorldUI"), 5);
    EXPECT_EQ(layers.IndexOf("Default"), 0);
    EXPECT_EQ(layers.Name(3), "UI");
    EXPECT_EQ(layers.Name(4), "");
    // Six layers are listed, yet any index up to 31 may be asked for; a slot without a name gives
    // an empty text.
    EXPECT_EQ(layers.Name(31), "");
    EXPECT_FALSE(layers.RayCastLayers().Contains(1));
    EXPECT_TRUE(layers.RayCastLayers().Contains(0));
    EXPECT_TRUE(layers.RayCastLayers().Contains(31));

    Quality quality = Quality::Read(kProject);
    EXPECT_EQ(quality.Count(), 2);
    EXPECT_EQ(quality.Level(), 0);
    EXPECT_EQ(quality.Name(1), "Low");
    // The device set-up picks the low level on a weak device.
    const bool low = true;
    if (quality.Level() != (low ? 1 : 0)) quality.SetLevel(low ? 1 : 0);
    EXPECT_EQ(quality.Level(), 1);

    // Without the members: "Default" layer 0, rays see everything, one level.
    const Layers plain = Layers::Read(R"({"scenes": []})");
    EXPECT_EQ(plain.IndexOf("Default"), 0);
    EXPECT_EQ(plain.RayCastLayers().bits, 0xFFFFFFFFu);
    EXPECT_EQ(Quality::Read("{}").Count(), 1);
}

TEST(ProjectSettingsTest, MalformedSettingsAreRefusedNamingTheMember) {
    struct Case {
        std::string text, message;
    };
    std::string thirtyThree = "[";
    // Builds 33 distinct names, "L0" to "L32": one more than the limit, with no repeat that could
    // trip the duplicate check instead.
    for (int i = 0; i < 33; ++i) thirtyThree += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    thirtyThree += "]";
    // Each text has a single fault, so it doesn't matter which of the two readers meets it. The
    // large masks cover narrowing: 4294967296 cut to 32 bits would be 0, and 18446744073709551615
    // would pass as a full mask.
    const std::vector<Case> cases = {
        {"not json", "project.json: is not a JSON object"},
        {R"({"layers": "Default"})", "project.json: layers: must be a list of at most 32 texts"},
        {R"({"layers": )" + thirtyThree + "}", "project.json: layers: must be a list of at most 32 texts"},
        {R"({"layers": ["Default", 3]})", "project.json: layers[1]: must be a text"},
        {R"({"layers": ["UI", "Default", "UI"]})", "project.json: layers[2]: \"UI\" names a second layer"},
        {R"({"rayCastLayers": -1})", "project.json: rayCastLayers: must be a number from 0 to 4294967295"},
        {R"({"rayCastLayers": 4294967296})", "project.json: rayCastLayers: must be a number from 0 to 4294967295"},
        {R"({"rayCastLayers": 18446744073709551615})", "project.json: rayCastLayers: must be a number from 0 to 4294967295"},
        {R"({"rayCastLayers": 1.5})", "project.json: rayCastLayers: must be a number from 0 to 4294967295"},
        {R"({"quality": []})", "project.json: quality: must be a non-empty list of texts"},
        {R"({"quality": ["Normal", null]})", "project.json: quality[1]: must be a text"},
    };
    for (const Case& c : cases) {
        try {
            (void)Layers::Read(c.text);
            (void)Quality::Read(c.text);
            // Reached only when both readers accept the text.
            ADD_FAILURE() << c.text << " was read";
        } catch (const content::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

TEST(ProjectSettingsTest, AHostWithoutABuiltInArchiveHasTheDefaults) {
    host::testing::World world;
    world.ExpectError("resources.zip");
    EXPECT_EQ(world.host().Layers().Name(0), "Default");
    EXPECT_EQ(world.host().Quality().Count(), 1);
}

TEST(ProjectSettingsDeathTest, OutOfRangeLevelsAndUnknownNamesStopNamingTheValue) {
    Quality quality = Quality::Read(kProject);
    // EXPECT_DEATH runs its statement in a child process, so `quality` here is unchanged between
    // the two checks.
    EXPECT_DEATH(quality.SetLevel(2), "level 2 is outside 0 to 1");
    EXPECT_DEATH(quality.SetLevel(-1), "level -1 is outside 0 to 1");
    const Layers layers = Layers::Read(kProject);
    EXPECT_DEATH((void)layers.IndexOf("Water"), "no layer is named \"Water\"");
    // Slot 4 of the sample has an empty name, but an empty text still must not find it.
    EXPECT_DEATH((void)layers.IndexOf(""), "no layer is named \"\"");
    EXPECT_DEATH((void)layers.Name(32), "layer 32 is outside 0 to 31");
}

}  // namespace
}  // namespace engine::view
