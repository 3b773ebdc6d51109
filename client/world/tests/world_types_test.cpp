/*
 * Checks that the component types added by RegisterWorldTypes can be read from scene JSON with
 * their authored fields. Each test follows the same path: register the types, let ReadTree build
 * the objects in an ObjectTable, then fetch the components from the returned roots and compare
 * their fields. The first three tests read one larger scene each, and the last one runs through a
 * table of component and field pairs with a check for each. Only the test for materials, shaders
 * and sprites installs global content and passes an asset source, because its fields must resolve
 * to loaded objects; elsewhere references by GUID or id are compared as the values they keep.
 */
#include "client/world/world_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/bundles/bundler_catalog.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/geometry/auto_tile_node.h"
#include "client/visuals/geometry/decal_area.h"
#include "client/visuals/geometry/poly_bezier_collection.h"
#include "client/visuals/geometry/snap_object.h"
#include "client/visuals/rendering/color_masks.h"
#include "client/visuals/rendering/sprite_effects.h"
#include "client/visuals/rendering/water_reflections.h"
#include "client/world/clouds/cloud_grid_blocker.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/tap_text_behaviour.h"
#include "client/world/game_scene.h"
#include "client/world/game_scene_rooms.h"
#include "client/world/terrain/terrain_water_surface.h"
#include "client/world/tests/support/authored_assets.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client {
namespace {

TEST(WorldTypes, ScenesReadAuthoredCurveCollections) {
    engine::content::ContentTypes types;
    // The registration comes before the read, since the scene text names its components by type
    // strings.
    RegisterWorldTypes(types);
    engine::core::ObjectTable table;
    const auto result = engine::content::ReadTree(types, R"({"objects":[{"name":"Well","components":[
        {"type":"PolyBezierCollection","fields":{"curves":[
          {"name":"interactionPoint","isClosed":false,"points":[
            {"pos":{"x":1,"y":0,"z":2},"c0":{"x":0,"y":0,"z":0},"c1":{"x":1,"y":0,"z":0}},
            {"pos":{"x":4,"y":0,"z":2},"c0":{"x":-1,"y":0,"z":0},"c1":{"x":0,"y":0,"z":0}}]},
          {"points":[]}]}}]}]})",
                                                  "well.scene", table);
    EXPECT_TRUE(result.warnings.empty());
    ASSERT_EQ(result.roots.size(), 1u);
    const auto* collection = result.roots[0]->Get<PolyBezierCollection>();
    // ASSERT ends the test here, so the lines below never follow a null pointer. The same pattern
    // guards the other lookups.
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(collection->curves.size(), 2u);
    const NamedPolyBezier* path = collection->GetByName("interactionPoint");
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->isClosed);
    ASSERT_EQ(path->points.size(), 2u);
    EXPECT_EQ(path->points[1].pos, (engine::math::Vector3{4, 0, 2}));
    // The second point's c0 is the only handle with a negative x, so a mix-up with c1 or with the
    // first point would show.
    EXPECT_EQ(path->points[1].c0, (engine::math::Vector3{-1, 0, 0}));
    // A curve without a name or a closing flag: the empty name and closed.
    EXPECT_EQ(collection->GetByName(std::nullopt), &collection->curves[1]);
    EXPECT_TRUE(collection->curves[1].isClosed);
}

TEST(WorldTypes, ScenesSetTheVisualFieldsOfWaterMasksEffectsAndAuthoringMarkers) {
    engine::content::ContentTypes types;
    RegisterWorldTypes(types);
    engine::core::ObjectTable table;
    // Inactive objects: the fields are read without the components starting.
    const auto result = engine::content::ReadTree(types, R"({"objects":[
      {"id":1,"name":"Lake","active":false,"components":[
        {"type":"TerrainWaterSurface","fields":{"listener":{"ref":2},
          "randomSounds":{"audible":true,"randomPitch":{"min":0.5,"max":2}}}},
        {"type":"WaterReflections","fields":{"resolution":{"x":128,"y":32}}}]},
      {"id":2,"name":"Ear","active":false,"components":[
        {"type":"SpritesEffectsController","fields":{"_color":{"r":1,"g":0,"b":0,"a":1},
          "_colorMod":{"r":0.5,"g":0.5,"b":0,"a":1}}},
        {"type":"ColorMaskManager","fields":{
          "meshGroups":[{"name":"roofs","tag":"red","gradientLayers":[{}]}],
          "spriteGroups":[{"name":"leaves"},{"name":"flowers","tag":"spring"}]}},
        {"type":"SnapObject","fields":{"snapPoints":[{"x":1,"y":0,"z":2}]}},
        {"type":"FenceBuilder","fields":{}},
        {"type":"FenceDescription","fields":{}}]}]})",
                                                  "lake.scene", table);
    EXPECT_TRUE(result.warnings.empty()) << (result.warnings.empty() ? "" : result.warnings.front());
    ASSERT_EQ(result.roots.size(), 2u);
    // Roots come in the order of the file: Lake first, then Ear.
    engine::core::SceneObject& lake = *result.roots[0];
    engine::core::SceneObject& ear = *result.roots[1];

    const auto* water = lake.Get<TerrainWaterSurface>();
    ASSERT_NE(water, nullptr);
    // The forward reference has to lead to the very object built for id 2, hence the comparison of
    // addresses.
    EXPECT_EQ(water->listener.Get(), &ear);
    // The sound settings are held behind a pointer, which has to be filled when the scene writes
    // them.
    ASSERT_NE(water->randomSounds, nullptr);
    EXPECT_TRUE(water->randomSounds->audible);
    EXPECT_EQ(water->randomSounds->randomPitch.max, 2);
    const auto* reflections = lake.Get<WaterReflections>();
    ASSERT_NE(reflections, nullptr);
    EXPECT_EQ(reflections->resolution, (engine::math::Vector2Int{128, 32}));

    const auto* effects = ear.Get<SpritesEffectsController>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->color(), (engine::math::Color{1, 0, 0, 1}));
    EXPECT_EQ(effects->colorMod(), (engine::math::Color{0.5f, 0.5f, 0, 1}));
    const auto* masks = ear.Get<ColorMaskManager>();
    ASSERT_NE(masks, nullptr);
    ASSERT_EQ(masks->meshGroups.size(), 1u);
    EXPECT_EQ(masks->meshGroups[0].tag, "red");
    // The layer is written as an empty object and still counts as one layer, with its default
    // values.
    EXPECT_EQ(masks->meshGroups[0].gradientLayers.size(), 1u);
    ASSERT_EQ(masks->spriteGroups.size(), 2u);
    // The second group is checked so that the order of the list is covered as well; the first
    // group is written without a tag.
    EXPECT_EQ(masks->spriteGroups[1].name, "flowers");
    const auto* snap = ear.Get<SnapObject>();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->snapPoints, (std::vector<engine::math::Vector3>{{1, 0, 2}}));
    // Both fence components are written with no fields, so being present on the object is all
    // there is to check.
    EXPECT_NE(ear.Get<FenceBuilder>(), nullptr);
    EXPECT_NE(ear.Get<FenceDescription>(), nullptr);
}

// In a scene load the decals' material, the reflections' shader and the colour masks' filters name
// the loaded global content's materials and shaders and the open bundles' sprites.
TEST(WorldTypes, ScenesNameTheMaterialsShadersAndSpritesOfDecalsReflectionsAndMasks) {
    engine::content::ContentTypes types;
    RegisterWorldTypes(types);
    engine::core::ObjectTable table;
    testing::AuthoredAssets assets;
    // The sprites are added to the source before the read, because their GUIDs are looked up while
    // the scene is being read.
    const auto leaf = assets.AddSprite("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a01");
    const auto mask = assets.AddSprite("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a02");
    auto content = std::make_shared<GlobalContent>();
    auto water = std::make_shared<engine::render::Shader>();
    water->name = "Tamrows/Water";
    content->ownShaders.push_back(water);
    // The scene names a material by the member of GlobalContent that holds it. The material's own
    // name, "sprites", differs from the member's, so a lookup by that name would not find it.
    content->DefaultSpriteMaterial = std::make_shared<engine::render::Material>(nullptr, "sprites");
    content->CharacterMaterial = std::make_shared<engine::render::Material>(nullptr, "bodies");
    // Has to come before ReadTree: the names are turned into pointers during the read.
    GlobalContent::Install(content);
    const auto result = engine::content::ReadTree(types, R"({"objects":[
      {"id":1,"name":"Lake","active":false,"components":[
        {"type":"WaterReflections","fields":{"replacementShader":"Tamrows/Water"}},
        {"type":"DecalArea","fields":{"material":"DefaultSpriteMaterial"}},
        {"type":"ColorMaskManager","fields":{
          "meshGroups":[{"name":"bodies","materialFilters":["CharacterMaterial","DefaultSpriteMaterial"]}],
          "spriteGroups":[{"name":"leaves","spriteFilters":[{"guid":"6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a01"}],
                           "spriteMasks":["6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a02"]}]}}]}]})",
                                                  "lake.scene", table, nullptr, {}, &assets);
    // Taken out straight after the read, ahead of any ASSERT that could leave the test early. The
    // local content still owns the materials, and water the shader, so the raw pointers in the
    // components stay valid for the checks below.
    GlobalContent::Install(nullptr);
    EXPECT_TRUE(result.warnings.empty()) << (result.warnings.empty() ? "" : result.warnings.front());
    ASSERT_EQ(result.roots.size(), 1u);
    const engine::core::SceneObject& lake = *result.roots[0];
    // Pointer equality: the component has to hold the loaded shader itself, not another one with
    // the same name.
    EXPECT_EQ(lake.Get<WaterReflections>()->replacementShader, water.get());
    EXPECT_EQ(lake.Get<DecalArea>()->material, content->DefaultSpriteMaterial.get());
    const auto* masks = lake.Get<ColorMaskManager>();
    ASSERT_EQ(masks->meshGroups.size(), 1u);
    // The filters keep the order of the scene, the character material first, which is the reverse
    // of the order in which the content was filled above.
    EXPECT_EQ(masks->meshGroups[0].materialFilters,
              (std::vector<const engine::render::Material*>{content->CharacterMaterial.get(), content->DefaultSpriteMaterial.get()}));
    ASSERT_EQ(masks->spriteGroups.size(), 1u);
    // The filter is written as an object with a guid and the mask as a bare GUID string. Both
    // forms have to end at the sprites added above, each in its own list.
    EXPECT_EQ(masks->spriteGroups[0].spriteFilters, (std::vector<std::shared_ptr<engine::render::Sprite>>{leaf}));
    EXPECT_EQ(masks->spriteGroups[0].spriteMasks, (std::vector<std::shared_ptr<engine::render::Sprite>>{mask}));
}

// No asset is added for this GUID. The fields that use it have to keep the GUID as written,
// without any bundle being open.
constexpr const char* kGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a99";

TEST(WorldTypes, EachAuthoredFieldOfTheScenesAndEntitiesLoadsToItsValue) {
    // Type and fields are pasted into a scene text, so fields has to be a complete JSON object.
    struct Case {
        std::string type;
        std::string fields;
        // Checks the component read (given as the table's object).
        std::function<void(const engine::core::SceneObject&)> check;
    };
    // The GUID with its JSON quotes, ready to be pasted in as a value.
    const std::string guid = std::string("\"") + kGuid + "\"";
    // Where a component has two fields of the same kind, the rows mostly give them different ids,
    // so that fields swapped with each other would fail.
    const std::vector<Case> cases = {
        {"GameScene", R"({"loadingPack":{"guids":["a1","b2"]}})",
         [](const engine::core::SceneObject& o) {
             const auto& pack = o.Get<GameScene>()->loadingPack;
             // Inside a lambda, ASSERT leaves only the lambda: this row's check stops and the loop
             // goes on with the next row.
             ASSERT_NE(pack, nullptr);
             EXPECT_EQ(pack->guids, (std::vector<std::string>{"a1", "b2"}));
         }},
        {"GameScene", R"({"loadingPack":null})",
         [](const engine::core::SceneObject& o) { EXPECT_EQ(o.Get<GameScene>()->loadingPack, nullptr); }},
        {"GameSceneRoom", R"({"fogMaterial":{"name":"Mist","shader":"Fog/Room","color":{"r":0.5,"g":0.25,"b":1,"a":0.75}}})",
         [](const engine::core::SceneObject& o) {
             // The fog material is kept as a description of name, shader name and colour. No
             // global content is installed here, so "Fog/Room" is compared as text and not as a
             // shader.
             const SceneMaterial& fog = o.Get<GameSceneRoom>()->fogMaterial;
             EXPECT_EQ(fog.name, "Mist");
             EXPECT_EQ(fog.shader, "Fog/Room");
             // The channels are all fractions that a float holds exactly, so plain equality is
             // enough.
             EXPECT_EQ(fog.color, (engine::math::Color{0.5f, 0.25f, 1, 0.75f}));
         }},
        {"TapTextBehaviour", R"({"cutscene":)" + guid + R"(,"sound":)" + guid + R"(,"icon":{"guid":""}})",
         [](const engine::core::SceneObject& o) {
             const auto* text = o.Get<TapTextBehaviour>();
             // The JSON text becomes a parsed GUID, so the comparison is between parsed values,
             // not between spellings.
             EXPECT_EQ(text->cutscene.assetGuid, korv::Guid::Parse(kGuid));
             EXPECT_EQ(text->sound.assetGuid, korv::Guid::Parse(kGuid));
             EXPECT_FALSE(text->icon);
         }},
        {"TapTextBehaviour", R"({"activatesWith":"00003008.1","deactivatesAfter":"00003008.4"})",
         [](const engine::core::SceneObject& o) {
             const auto* text = o.Get<TapTextBehaviour>();
             // No configs are loaded in this test. The check is on the id the reference keeps, not
             // on anything it leads to.
             EXPECT_EQ(text->activatesWith.id(), "00003008.1");
             EXPECT_EQ(text->deactivatesAfter.id(), "00003008.4");
         }},
        {"EntityViewBase", R"({"extraView":)" + guid + "}",
         [](const engine::core::SceneObject& o) { EXPECT_EQ(o.Get<EntityViewBase>()->extraView.assetGuid, korv::Guid::Parse(kGuid)); }},
        {"EntityViewCondition", R"({"extraView":)" + guid + R"(,"activateWith":"00003008.2","deactivateAfter":"00003008.3"})",
         [](const engine::core::SceneObject& o) {
             const auto* view = o.Get<EntityViewCondition>();
             // One row covers the asset reference and both id references of the component, so
             // reading one must not disturb the others.
             EXPECT_EQ(view->extraView.assetGuid, korv::Guid::Parse(kGuid));
             EXPECT_EQ(view->activateWith.id(), "00003008.2");
             EXPECT_EQ(view->deactivateAfter.id(), "00003008.3");
         }},
        {"EntityVisibleCondition", R"({"activateWith":"00003008.5","deactivateAfter":"00003008.6"})",
         [](const engine::core::SceneObject& o) {
             const auto* condition = o.Get<EntityVisibleCondition>();
             EXPECT_EQ(condition->activateWith.id(), "00003008.5");
             EXPECT_EQ(condition->deactivateAfter.id(), "00003008.6");
         }},
        {"CloudSceneRegion", R"({"border":[{"x":1,"y":2},{"x":3,"y":4}]})",
         [](const engine::core::SceneObject& o) {
             // The border keeps its points in the written order, x and y as given.
             EXPECT_EQ(o.Get<CloudSceneRegion>()->border, (std::vector<engine::math::Vector2>{{1, 2}, {3, 4}}));
         }},
        {"SingleSceneRegion", R"({"border":[{"x":-1,"y":0},{"x":0,"y":5},{"x":2,"y":1}]})",
         [](const engine::core::SceneObject& o) {
             // Three points with a negative x and zeros, to show that such values come through
             // unchanged.
             EXPECT_EQ(o.Get<SingleSceneRegion>()->border, (std::vector<engine::math::Vector2>{{-1, 0}, {0, 5}, {2, 1}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.fields);
        // A new table for each case, so the single root found below belongs to this case and not
        // to an earlier one.
        engine::core::ObjectTable table;
        engine::content::ContentTypes types;
        RegisterWorldTypes(types);
        // For the first row this gives
        // {"objects":[{"name":"Thing","components":[{"type":"GameScene","fields":{...}}]}]}. The
        // closing text ends the component, its list, the object, the object list and the scene, in
        // that order.
        const std::string text = R"({"objects":[{"name":"Thing","components":[{"type":")" + c.type + R"(","fields":)" + c.fields +
                                 "}]}]}";
        const auto result = engine::content::ReadTree(types, text, "thing.scene", table);
        EXPECT_TRUE(result.warnings.empty()) << (result.warnings.empty() ? "" : result.warnings[0]);
        // Unlike an ASSERT in a row's check, this one stands in the test body and ends the whole
        // test, leaving the remaining rows unread.
        ASSERT_EQ(result.roots.size(), 1u);
        c.check(*result.roots[0]);
    }
}

}  // namespace
}  // namespace tamrows::client
