/*
 * Reads small JSON scenes whose one component, FieldsProbe, has a field for each kind of value
 * that names a config, an asset, a shader or a material, and checks what the field then holds or
 * how the read is refused. The fixture registers the probe, adds a clip and a sprite to the asset
 * source and installs the global content; the configs come only when a test calls Load(). Two
 * choices therefore steer a test: whether Load() ran before the read, and whether ReadTree was
 * given an asset source. Without configs the names are kept and checked later through
 * PendingConfigChecks, and without a source the asset fields stay untouched.
 */
#include "client/world/world_fields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/visuals/content/global_content.h"
#include "client/world/tests/support/authored_assets.h"
#include "engine/content/content_error.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

using configs::testing::LoadedConfigs;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;
using configs::testing::TestComponent;
using configs::testing::TestContainer;

// A component with one field of each shared file form.
struct FieldsProbe : engine::core::Component {
    SceneDataRef scene;
    ConfigRef<TestComponent> node;
    std::vector<ConfigRef<TestComponent>> nodes;
    std::shared_ptr<const engine::anim::Clip> clip;
    std::shared_ptr<engine::render::Sprite> icon;
    // A default that no scene here writes, so an untouched field can be told from one that was
    // read: it stays at 7200 seconds.
    korv::Duration duration = korv::Duration::Hours(2);
    configs::Cutscene cutscene;
    const engine::render::Shader* shader = nullptr;
    const engine::render::Material* material = nullptr;
    std::vector<const engine::render::Material*> materials;
    // The JSON keys are the member names described here. A field added to the probe has to be
    // added to this list too, or the reader has no description to find it by.
    BOOST_DESCRIBE_CLASS(FieldsProbe, (), (scene, node, nodes, clip, icon, duration, cutscene, shader, material, materials), (),
                         ())
};

// The two GUIDs differ in their last digit only. They are written out again inside the JSON texts
// and expected messages below, so a change here has to be made there as well.
constexpr const char* kClipGuid = "0a0b0c0d0e0f40718293a4b5c6d7e8f1";
constexpr const char* kIconGuid = "0a0b0c0d0e0f40718293a4b5c6d7e8f2";

// A scene of one object "Chest" whose probe has the given fields.
std::string Scene(const std::string& fields) {
    // The fields argument is a complete JSON object with its own braces. The names Chest and
    // FieldsProbe come back in the error paths, as in "Chest.FieldsProbe.scene".
    return R"({"objects":[{"id":1,"name":"Chest","components":[{"type":"FieldsProbe","id":2,"fields":)" + fields + "}]}]}";
}

// The loaded configuration: scene config 77 and container 0001F00D with nodes 3 and 4.
class WorldFieldsTest : public ::testing::Test {
protected:
    WorldFieldsTest() {
        // Has to happen before any read, since the scene text names the component by this string.
        types.Component<FieldsProbe>("FieldsProbe");
        container->elements.push_back(three);
        container->elements.push_back(four);
        clip = assets.AddClip(kClipGuid, "Open");
        icon = assets.AddSprite(kIconGuid);
        // Shaders are found by the name they carry, here "Tamrows/Water". Materials are found by
        // the member of GlobalContent that holds them: the text says "CloudMaterial", although the
        // material itself is called "clouds".
        content->ownShaders.push_back(water);
        content->CloudMaterial = cloud;
        content->BlitMaterial = blit;
        GlobalContent::Install(content);
    }
    // The installed content is shared by the whole process, so it is taken out again after each
    // test.
    ~WorldFieldsTest() override { GlobalContent::Install(nullptr); }
    // Kept apart from the constructor so that a test can read a scene first and bring in the
    // configs afterwards.
    void Load() { configs.emplace(std::vector<std::shared_ptr<korv::GameItemBase>>{home, container}); }
    // For reads that have to succeed without a warning. The returned probe belongs to an object in
    // the fixture's table, so it stays valid after the read result is gone. A null source means a
    // read without open bundles.
    FieldsProbe& Read(const std::string& fields, const engine::content::AssetSource* source) {
        const auto read = engine::content::ReadTree(types, Scene(fields), "island.scene", table, nullptr, {}, source);
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        return *read.roots.at(0)->Get<FieldsProbe>();
    }

    engine::content::ContentTypes types;
    engine::core::ObjectTable table;
    testing::AuthoredAssets assets;
    std::shared_ptr<const engine::anim::Clip> clip;
    std::shared_ptr<engine::render::Sprite> icon;
    std::shared_ptr<configs::HomeSceneData> home = MakeItem<configs::HomeSceneData>(77, "Home");
    // References write the container as eight hex digits and the node after a dot: 0x1F00D with
    // node 3 is "0001F00D.3".
    std::shared_ptr<TestContainer> container = MakeItem<TestContainer>(0x1F00D, "box");
    std::shared_ptr<TestComponent> three = MakeComponent(3, "three");
    std::shared_ptr<TestComponent> four = MakeComponent(4, "four");
    // Empty until Load(), which is what makes a read before the configs possible.
    std::optional<LoadedConfigs> configs;
    // The loaded global content: its own water shader and two of its materials.
    std::shared_ptr<GlobalContent> content = std::make_shared<GlobalContent>();
    std::shared_ptr<engine::render::Shader> water = [] {
        auto shader = std::make_shared<engine::render::Shader>();
        shader->name = "Tamrows/Water";
        return shader;
    }();
    // Takes the raw pointer of water, and members are initialised in the order they are declared,
    // so water has to stay above this line.
    std::shared_ptr<engine::render::Material> cloud = std::make_shared<engine::render::Material>(water.get(), "clouds");
    std::shared_ptr<engine::render::Material> blit = std::make_shared<engine::render::Material>(nullptr, "blit");
};

// The clip is given as a bare GUID and the icon as an object with a guid, so both spellings of an
// asset are covered. A duration written as a plain number counts seconds.
constexpr const char* kAllFields = R"({"scene":77,"node":"0001F00D.3","nodes":["0001F00D.4","0001F00D.3"],
    "clip":"0a0b0c0d0e0f40718293a4b5c6d7e8f1","icon":{"guid":"0a0b0c0d0e0f40718293a4b5c6d7e8f2"},
    "duration":90,"cutscene":"c5d1e2f3-a4b5-4c6d-8e9f-0a1b2c3d4e60",
    "shader":"Tamrows/Water","material":"CloudMaterial","materials":["BlitMaterial",null,"CloudMaterial"]})";

TEST_F(WorldFieldsTest, EveryFormReadsToTheConfigsAndAssetsItNames) {
    Load();
    const FieldsProbe& probe = Read(kAllFields, &assets);
    EXPECT_EQ(probe.scene.Get(), home);
    EXPECT_EQ(probe.node.Get(), three);
    ASSERT_EQ(probe.nodes.size(), 2u);
    // The list keeps the order of the file, node 4 before node 3, not the order inside the
    // container.
    EXPECT_EQ(probe.nodes[0].Get(), four);
    EXPECT_EQ(probe.nodes[1].Get(), three);
    EXPECT_EQ(probe.clip, clip);
    EXPECT_EQ(probe.icon, icon);
    EXPECT_EQ(probe.duration.Seconds(), 90);
    EXPECT_EQ(probe.cutscene.guid(), "c5d1e2f3-a4b5-4c6d-8e9f-0a1b2c3d4e60");
    EXPECT_EQ(probe.shader, water.get());
    EXPECT_EQ(probe.material, cloud.get());
    // A null inside the list keeps its place: three entries are written and three come out, the
    // middle one empty.
    EXPECT_EQ(probe.materials, (std::vector<const engine::render::Material*>{blit.get(), nullptr, cloud.get()}));
}

// Shaders are named as the content names them: its own first, then the built-in sprite shader;
// null and "" clear the field.
TEST_F(WorldFieldsTest, ShaderAndMaterialNamesReadToTheContentsOwnOrTheBuiltIns) {
    // The configs are not loaded in this test; shader and material names are answered by the
    // installed content and the built-in shader alone.
    struct Case {
        const char* fields;
        const engine::render::Shader* shader;
        const engine::render::Material* material;
    };
    const Case cases[] = {
        {R"({"shader":"Tamrows/Water","material":"BlitMaterial"})", water.get(), blit.get()},
        {R"({"shader":"Sprites/Default"})", &engine::render::Shader::SpriteDefault(), nullptr},
        {R"({"shader":null,"material":""})", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Adds the case's JSON to a failure message; the checks below are the same lines for all
        // cases.
        SCOPED_TRACE(c.fields);
        const FieldsProbe& probe = Read(c.fields, &assets);
        EXPECT_EQ(probe.shader, c.shader);
        EXPECT_EQ(probe.material, c.material);
    }
}

TEST_F(WorldFieldsTest, NullAndTextFormsClearOrSetAsWritten) {
    Load();
    struct Case {
        const char* fields;
        // True where the reference or pointer has to be set after the read, false where it has to
        // be empty.
        bool scene, node, clip;
        // The text "10m" gives 600. Rows that leave the duration out expect 7200, the probe's own
        // two hours.
        int seconds;
    };
    const Case cases[] = {
        {R"({"scene":null,"node":null,"clip":null,"duration":"10m"})", false, false, false, 600},
        {R"({"scene":0,"node":"","clip":""})", false, false, false, 7200},
        {R"({"scene":77,"node":"0001F00D.4","clip":{"guid":"0a0b0c0d0e0f40718293a4b5c6d7e8f1","sub":""}})", true, true, true, 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const FieldsProbe& probe = Read(c.fields, &assets);
        EXPECT_EQ(static_cast<bool>(probe.scene), c.scene);
        EXPECT_EQ(static_cast<bool>(probe.node), c.node);
        EXPECT_EQ(probe.clip != nullptr, c.clip);
        EXPECT_EQ(probe.duration.Seconds(), c.seconds);
    }
}

// A value that names nothing loaded is refused with the file, the object and the field.
TEST_F(WorldFieldsTest, AValueNamingNothingIsRefusedWithFileObjectAndField) {
    Load();
    struct Case {
        const char* fields;
        // Built as file, then object.component.field, then the reason. List entries carry an index
        // from zero: in the nodes case the first name is found, so the message points at nodes[1].
        const char* message;
    };
    const Case cases[] = {
        {R"({"scene":78})", "island.scene: Chest.FieldsProbe.scene: names no loaded SceneData 78"},
        {R"({"scene":200237})", "island.scene: Chest.FieldsProbe.scene: names no loaded SceneData 200237"},
        {R"({"node":"0001F00D.9"})", "island.scene: Chest.FieldsProbe.node: names no loaded TestComponent 0001F00D.9"},
        {R"({"nodes":["0001F00D.3","00000001.3"]})", "island.scene: Chest.FieldsProbe.nodes[1]: names no loaded TestComponent 00000001.3"},
        {R"({"clip":"ffffffffffffffffffffffffffffffff"})",
         "island.scene: Chest.FieldsProbe.clip: names asset ffffffffffffffffffffffffffffffff, which no open bundle holds as animation clip"},
        // A sprite's GUID named as a clip is not a clip.
        {R"({"clip":"0a0b0c0d0e0f40718293a4b5c6d7e8f2"})",
         "island.scene: Chest.FieldsProbe.clip: names asset 0a0b0c0d0e0f40718293a4b5c6d7e8f2, which no open bundle holds as animation clip"},
        {R"({"icon":{"guid":"0a0b0c0d0e0f40718293a4b5c6d7e8f1"}})",
         "island.scene: Chest.FieldsProbe.icon: names asset 0a0b0c0d0e0f40718293a4b5c6d7e8f1, which no open bundle holds as sprite"},
        {R"({"shader":"Tamrows/Lava"})", "island.scene: Chest.FieldsProbe.shader: names no loaded shader Tamrows/Lava"},
        // A member that is not a material, and a material member the content leaves unset.
        {R"({"material":"holeTexture"})", "island.scene: Chest.FieldsProbe.material: names no loaded material holeTexture"},
        {R"({"materials":["CloudMaterial","outlineMaterial"]})",
         "island.scene: Chest.FieldsProbe.materials[1]: names no loaded material outlineMaterial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        try {
            // Called directly, not through Read, because the read has to throw here and gives no
            // probe to return.
            engine::content::ReadTree(types, Scene(c.fields), "island.scene", table, nullptr, {}, &assets);
            // Reached only when the read did not throw.
            ADD_FAILURE() << "not refused";
        } catch (const engine::content::ContentError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
        }
        // A refused read leaves nothing behind: the object whose field failed must not stay among
        // the roots. Checked after each case, so leftovers are pinned to the case that made them.
        EXPECT_TRUE(table.Roots(engine::core::ObjectTable::DefaultScene()).empty());
    }
}

// A scene read before the configs load keeps its names; the check runs once they are there.
TEST_F(WorldFieldsTest, ReadBeforeTheConfigsTheNamesAreCheckedWhenTheyLoad) {
    auto logger = std::make_shared<configs::testing::RecordingLogger>();
    // Set before the checks run, so that the errors they log can be compared with the failures
    // they return.
    korv::Logger::SetCurrent(logger);
    // Checks other reads of this process left come before ours.
    const std::size_t before = PendingConfigChecks::Count();
    const FieldsProbe& probe = Read(R"({"scene":77,"node":"0001F00D.9","nodes":["0001F00D.4"]})", nullptr);
    EXPECT_FALSE(probe.scene);
    // One check for each name written: scene 77, node 3's absent neighbour 0001F00D.9, and the
    // single list entry 0001F00D.4.
    EXPECT_EQ(PendingConfigChecks::Count(), before + 3);
    // The early run must not drop the waiting checks either: the later run still has to report the
    // bad node.
    EXPECT_TRUE(PendingConfigChecks::Run().empty()) << "nothing runs before the configs load";
    Load();
    // The good references find their configs once these are loaded, before the checks have run;
    // the checks only report names that lead nowhere.
    EXPECT_EQ(probe.scene.Get(), home);
    EXPECT_EQ(probe.nodes.at(0).Get(), four);
    const std::vector<std::string> failures = PendingConfigChecks::Run();
    // Done before the first ASSERT, which would leave the test early and keep the recording logger
    // in place for the tests after it.
    korv::Logger::SetCurrent(nullptr);
    // Picks out failures of this test's file, since checks left by other reads may fail in the
    // same run.
    const auto ours = [](const std::string& line) { return line.find("island.scene") != std::string::npos; };
    ASSERT_FALSE(failures.empty());
    // This test's checks were added last, so its failure is the last one in the list.
    EXPECT_EQ(failures.back(), "island.scene: Chest.FieldsProbe.node: names no loaded TestComponent 0001F00D.9");
    // Of the three names only 0001F00D.9 is missing; 77 and 0001F00D.4 pass without a line.
    EXPECT_EQ(std::count_if(failures.begin(), failures.end(), ours), 1);
    // Each failure is returned and also logged once, in the same order, with the prefix checked
    // below.
    ASSERT_EQ(logger->errors.size(), failures.size());
    EXPECT_EQ(logger->errors.back(), "[WorldFields] " + failures.back());
    // A run after the load empties the whole list, including what other reads had left.
    EXPECT_EQ(PendingConfigChecks::Count(), 0u);
}

// Without the bundles of a scene load (a file only checked) an asset field keeps what it held.
TEST_F(WorldFieldsTest, AFileReadWithoutBundlesKeepsTheAssetFields) {
    Load();
    // The clip and the shader named here are refused in the test above, where a source is given.
    // With a null source they are neither refused nor looked up, and the probe's null defaults
    // remain.
    const FieldsProbe& probe = Read(R"({"clip":"ffffffffffffffffffffffffffffffff","shader":"Tamrows/Lava","material":"Nothing"})", nullptr);
    EXPECT_EQ(probe.clip, nullptr);
    EXPECT_EQ(probe.shader, nullptr);
    EXPECT_EQ(probe.material, nullptr);
}

}  // namespace
}  // namespace tamrows::client
