// The fields of the characters' content components that scene and template files set: each case
// is one component as a file writes it, read as the client reads its trees, and what the field
// then holds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ai/character_ai_types.h"
#include "client/characters/ai/character_attractor_follow.h"
#include "client/characters/avatar/avatar_services.h"
#include "client/characters_base/body/body_builder_mesh.h"
#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_views.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/character_animation_services.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/widget_types.h"
#include "client/world/tests/support/authored_assets.h"
#include "engine/content/content_error.h"
#include "engine/content/tree_reader.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;

// These are 31 hex digits, one short of a GUID. Sprite(i) adds the last digit, so only 0 to 9 give
// a valid one; with 10 the text would be 33 digits long.
constexpr const char* kSprite = "5c1a7e0d2b3f4a6e9c8d7b6a5f4e3f2";
std::string Sprite(int i) { return std::string(kSprite) + std::to_string(i); }
// Whether a sprite reference names Sprite(i).
bool Names(const SpriteReference& reference, int i) { return reference.assetGuid == *korv::Guid::TryParse(Sprite(i)); }
// The key a help text names (none for another kind of text).
std::optional<std::string> KeyOf(const korv::localization::LStringPtr& text) {
    // A null text and a text of another kind both come out of the cast as null, so the callers can
    // compare the result with a key without checking the pointer first.
    const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(text.get());
    return key != nullptr ? key->key() : std::nullopt;
}

// Each case is wrapped into a one-object tree, read with the real reader and handed to its own
// check. One world, one type registry and one asset table serve the whole table of cases, so the
// registrations and assets have to be in place before the first read.
TEST(AuthoredFields, EachFieldAFileSetsLoadsToItsValue) {
    ScreenWorld world;
    engine::content::ContentTypes& types = world.gui.host().Types();
    RegisterGuiWidgetTypes(types);
    RegisterCharacterTypes(types);
    RegisterAvatarTypes(types);
    RegisterClothingTypes(types);
    // The clips the files name, as the open bundles hand them out.
    AuthoredAssets assets;
    // The handles are kept because the CharacterEditorScreen case compares the loaded fields with
    // these same clips, not only with their GUIDs.
    const auto cheer = assets.AddClip("7a8b9c0d1e2f30415263748596a7b8d1", "cheer");
    const auto shrug = assets.AddClip("7a8b9c0d1e2f30415263748596a7b8d2", "shrug");
    const auto wave = assets.AddClip("7a8b9c0d1e2f30415263748596a7b8d3", "wave");
    // The ClothingCraftElementView case names six backgrounds, Sprite(1) to Sprite(6); the help
    // pages reuse some of them.
    for (int i = 1; i <= 6; ++i) assets.AddSprite(Sprite(i));

    // The type is the component's name in the file, the fields are its raw JSON object, and the
    // check receives the root object that carries the loaded component.
    struct Case {
        const char* type;
        std::string fields;
        std::function<void(SceneObject&)> check;
    };
    // The raw strings are closed and reopened around each Sprite call to splice the GUID in. The
    // last check captures the clips above by reference, so the table must not outlive this test
    // body.
    const std::vector<Case> cases = {
        {"CharacterAnimation", R"({"provider": {"gender": "Male", "allAnimations": [{"type": "Walk", "clip": "walk"}]}})",
         [](SceneObject& o) {
             const CharacterAnimation& c = *o.Get<CharacterAnimation>();
             // A failing ASSERT inside a check returns from that lambda only; the loop below goes
             // on with the next component.
             ASSERT_NE(c.provider, nullptr);
             EXPECT_EQ(c.provider->gender, configs::AvatarBody::Gender::Male);
             ASSERT_EQ(c.provider->allAnimations.size(), 1u);
             EXPECT_EQ(c.provider->allAnimations[0].clip, "walk");
         }},
        {"BodyBuilderMesh",
         R"({"material": {"materialName": "plain", "floats": [{"name": "_Gloss", "value": 0.5}]},
             "coloredMaterial": {"materialName": "colored", "colors": [{"name": "_Tint", "value": {"r": 1, "g": 0, "b": 0, "a": 1}}]},
             "parameters": {"bodyModifiers": [{"offset": 1, "vertices": [{"x": 0, "y": 0.5, "z": 0}], "weight": 0.75}]}})",
         [](SceneObject& o) {
             const BodyBuilderMesh& c = *o.Get<BodyBuilderMesh>();
             ASSERT_NE(c.material, nullptr);
             EXPECT_EQ(c.material->name, "plain");
             EXPECT_FLOAT_EQ(c.material->GetFloat("_Gloss"), 0.5f);
             ASSERT_NE(c.coloredMaterial, nullptr);
             EXPECT_EQ(c.coloredMaterial->name, "colored");
             ASSERT_EQ(c.parameters->bodyModifiers.size(), 1u);
             EXPECT_FLOAT_EQ(c.parameters->bodyModifiers[0].weight, 0.75f);
             // The file writes offset, vertices and weight side by side, yet only the weight lands
             // on the entry itself. The other two go to the modifier nested two pointers down.
             EXPECT_EQ(c.parameters->bodyModifiers[0].modifier->modifier->offset, 1);
             EXPECT_EQ(c.parameters->bodyModifiers[0].modifier->modifier->vertices.at(0).y, 0.5f);
         }},
        {"ClothingCraftElementView",
         R"({"regularBg": {"guid": ")" + Sprite(1) + R"("}, "premiumBg": {"guid": ")" + Sprite(2) + R"("},
             "lockedBg": {"guid": ")" + Sprite(3) + R"("}, "lockedPremiumBg": {"guid": ")" + Sprite(4) + R"("},
             "craftedBg": {"guid": ")" + Sprite(5) + R"("}, "craftedPremiumBg": {"guid": ")" + Sprite(6) + R"("}})",
         [](SceneObject& o) {
             const ClothingCraftElementView& c = *o.Get<ClothingCraftElementView>();
             // Listed in the order in which the file numbers the sprites, so entry i must hold
             // Sprite(i + 1). Two swapped fields show up as two failing indexes.
             const SpriteField* backgrounds[] = {&c.regularBg, &c.premiumBg, &c.lockedBg, &c.lockedPremiumBg, &c.craftedBg,
                                                 &c.craftedPremiumBg};
             for (int i = 0; i < 6; ++i) EXPECT_EQ(backgrounds[i]->asset.guid, Sprite(i + 1)) << "background " << i;
         }},
        {"ClothingCraftScreen",
         R"({"help": {"image1": ")" + Sprite(1) + R"(", "image3": ")" + Sprite(3) + R"(",
             "header": {"key": "tailor.help.header", "placeholder": "The tailor"}, "hint1": "tailor.help.hint1"}})",
         [](SceneObject& o) {
             const FullScreenHelpPage& help = o.Get<ClothingCraftScreen>()->help;
             EXPECT_TRUE(Names(help.image1, 1));
             // The file sets the first and third images only; the gap must stay unset and not
             // shift the third image down.
             EXPECT_FALSE(help.image2.IsSet());
             EXPECT_TRUE(Names(help.image3, 3));
             // The header is written as an object with a key and a placeholder, the hint below as
             // a bare string. Both forms must end as the same kind of key.
             EXPECT_EQ(KeyOf(help.header), "tailor.help.header");
             EXPECT_EQ(KeyOf(help.hint1), "tailor.help.hint1");
             EXPECT_EQ(help.hint2, nullptr) << "a text the file leaves out stays none";
         }},
        {"ClothingSetScreen", R"({"help": {"image2": ")" + Sprite(2) + R"(", "description": {"key": "sets.help", "placeholder": "Sets"}}})",
         [](SceneObject& o) {
             const FullScreenHelpPage& help = o.Get<ClothingSetScreen>()->help;
             EXPECT_TRUE(Names(help.image2, 2));
             EXPECT_EQ(KeyOf(help.description), "sets.help");
         }},
        {"CharacterEditorScreen",
         R"({"clothingChangeReactions": ["7a8b9c0d1e2f30415263748596a7b8d1", {"guid": "7a8b9c0d1e2f30415263748596a7b8d2"}],
             "idleActionAnim": "7a8b9c0d1e2f30415263748596a7b8d3"})",
         [&](SceneObject& o) {
             const CharacterEditorScreen& c = *o.Get<CharacterEditorScreen>();
             // The first reaction is a bare GUID, the second an object with a guid field; a list
             // may mix the two, and its order is kept.
             ASSERT_EQ(c.clothingChangeReactions.size(), 2u);
             EXPECT_EQ(c.clothingChangeReactions[0], cheer);
             EXPECT_EQ(c.clothingChangeReactions[1], shrug);
             EXPECT_EQ(c.idleActionAnim, wave);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string text = R"({"objects": [{"id": 1, "name": "Authored", "active": false, "components": [{"type": ")" +
                                 std::string(c.type) + R"(", "id": 2, "fields": )" + c.fields + "}]}]}";
        const auto read = engine::content::ReadTree(types, text, "authored.scene", world.gui.host().Table(), nullptr, {}, &assets);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        // This ASSERT stands in the test body, so a failure ends the whole test and the remaining
        // cases do not run. It guards the index below.
        ASSERT_EQ(read.roots.size(), 1u);
        c.check(*read.roots[0]);
    }

    // A clip that no open bundle holds is refused with the file and the field named.
    try {
        (void)engine::content::ReadTree(
            types,
            R"({"objects": [{"id": 1, "name": "Editor", "active": false, "components": [{"type": "CharacterEditorScreen", "id": 2,
                "fields": {"idleActionAnim": "00000000000000000000000000000001"}}]}]})",
            "editor.scene", world.gui.host().Table(), nullptr, {}, &assets);
        // Reached only when the read throws nothing. An exception of another type is not caught
        // here and fails the test by itself.
        ADD_FAILURE() << "the missing clip was taken";
    } catch (const engine::content::ContentError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("editor.scene"), std::string::npos) << what;
        EXPECT_NE(what.find("idleActionAnim"), std::string::npos) << what;
    }
}

// An attractor limited to a character, live between two expedition nodes: the character by its
// item id, the nodes by their text ids. Read before the configs load, the names are checked once
// they do: the loaded character is taken, a node no config holds is refused naming the file.
TEST(AuthoredFields, AnAttractorNamesItsCharactersAndItsExpeditionBounds) {
    // No GUI world is needed here: a bare registry with the AI types and an empty object table are
    // enough to read this tree.
    engine::content::ContentTypes types;
    RegisterCharacterAiTypes(types);
    engine::core::ObjectTable table;
    const auto read = engine::content::ReadTree(
        types,
        R"({"objects": [{"id": 1, "name": "Bench", "active": false, "components": [{"type": "CharacterAttractorFollow", "id": 2,
            "fields": {"characters": [12500], "activateWith": "00003008.1", "deactivateAfter": "00003008.4"}}]}]})",
        "home.scene", table);
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    // Bound to the base type, which holds the character list and both expedition bounds; the file
    // names the derived component.
    const CharacterAttractor& attractor = *read.roots.at(0)->Get<CharacterAttractorFollow>();
    ASSERT_EQ(attractor.characters.size(), 1u);
    // Only the stored ids are compared at this point. No config is loaded yet, so resolving the
    // reference has to wait for LoadedConfigs below.
    EXPECT_EQ(attractor.characters[0].itemId(), static_cast<korv::ItemId>(12500));
    EXPECT_EQ(attractor.activateWith.id(), "00003008.1");
    EXPECT_EQ(attractor.deactivateAfter.id(), "00003008.4");

    // The item id matches the 12500 in the file; the name plays no part in the lookup.
    const auto character = configs::testing::MakeItem<configs::CharacterData>(12500, "SampleCharacter");
    // Holds the character and no expedition nodes, which is why the character resolves while both
    // nodes are refused. It has to stay alive while the references are resolved and the checks
    // run.
    const configs::testing::LoadedConfigs loaded({character});
    // The same attractor, read before the load, now resolves to the very object that was loaded.
    EXPECT_EQ(attractor.characters[0].Get(), character);
    // Runs the checks that the read left waiting. Running them before the load would test the
    // names against configs that are not there.
    const std::vector<std::string> refused = PendingConfigChecks::Run();
    // Three names were read: 12500 is found and adds nothing, 00003008.1 and 00003008.4 are
    // missing and add one entry each. The first entry belongs to activateWith.
    ASSERT_EQ(refused.size(), 2u) << "the two nodes";
    EXPECT_NE(refused[0].find("home.scene"), std::string::npos) << refused[0];
    EXPECT_NE(refused[0].find("activateWith"), std::string::npos) << refused[0];
}

}  // namespace
}  // namespace tamrows::client::testing
