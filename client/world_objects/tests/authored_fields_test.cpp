/*
 * Checks that fields written in scene files reach the members of world object components, with ids
 * turned into loaded configs and asset ids into clips and sprites. The fixture loads a few configs
 * and assets, and the tests wrap field text in a small scene, pass it through ReadTree and compare
 * the result with the fixture's own objects. Fields are set in three ways: directly on a
 * component, as overrides on a template instance, and with ids that cannot be resolved, where the
 * read has to throw. Configs, types and assets must be in place before a scene is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/world/tests/support/authored_assets.h"
#include "client/world_objects/animals/animal_feed_entity_behaviour.h"
#include "client/world_objects/area_obstacle_modifier.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "client/world_objects/clearing/chest_entity_behaviour.h"
#include "client/world_objects/clearing/chest_like_behaviours.h"
#include "client/world_objects/clearing/common_clearable_entity_behaviour.h"
#include "client/world_objects/clearing/expansion_obstacle_behaviour.h"
#include "client/world_objects/clearing/map_object_behaviours.h"
#include "client/world_objects/clearing/tap_reward_entity_behaviour.h"
#include "client/world_objects/features/come_back_tomorrow_gift_entity_behaviour.h"
#include "client/world_objects/features/pinata_entity_behaviour.h"
#include "client/world_objects/home/cat_bed_entity_behaviour.h"
#include "client/world_objects/home/clothing_craft_entity_behaviour.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "client/world_objects/home/gazebo_entity_behaviour.h"
#include "client/world_objects/home/mailbox_entity_behaviour.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "client/world_objects/home/plane_entity_behaviour.h"
#include "client/world_objects/home/research_station_entity_behaviour.h"
#include "client/world_objects/home/trader_entity_behaviour.h"
#include "client/world_objects/world_object_types.h"
#include "engine/content/content_error.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client {
namespace {

using configs::testing::MakeItem;

// These three ids differ only in the last digit, so a lookup has to compare the whole id. The
// effect id below is never added to the assets; fields holding it are checked by guid alone.
constexpr const char* kClip = "1a0b0c0d0e0f40718293a4b5c6d7e8f1";
constexpr const char* kOtherClip = "1a0b0c0d0e0f40718293a4b5c6d7e8f3";
constexpr const char* kSprite = "1a0b0c0d0e0f40718293a4b5c6d7e8f2";
constexpr const char* kVfx = "2b1c0d0e-0f10-4182-93a4-b5c6d7e8f9a0";

// The configs the authored fields name: expedition 900 (text ids "00000384.1" and "00000384.2"),
// an ad placement, an offer, an A/B test and a tap reward; and the bundled clips and sprite.
class AuthoredFieldsTest : public ::testing::Test {
protected:
    // The members, loaded configs included, are built before this body runs. The pointers kept
    // here let the tests check that a field holds the very asset that was added, not just an equal
    // one.
    AuthoredFieldsTest() {
        RegisterWorldObjectTypes(types);
        clip = assets.AddClip(kClip, "Idle");
        otherClip = assets.AddClip(kOtherClip, "Send");
        sprite = assets.AddSprite(kSprite);
    }

    // Reads one inactive object "Thing" holding `type` with `fields`; the component.
    engine::core::Component& Read(const std::string& type, const std::string& fields) {
        const std::string scene = R"({"objects":[{"id":1,"name":"Thing","active":false,"components":[{"type":")" + type +
                                  R"(","id":2,"fields":)" + fields + "}]}]}";
        const auto read = engine::content::ReadTree(types, scene, "island.scene", table, nullptr, {}, &assets);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list. A failure shows the first warning and the test goes on.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        return *read.roots.at(0)->Components().front();
    }

    std::shared_ptr<configs::ExpeditionNode> one = configs::testing::MakeNode<configs::ENodeTimerGift>(1, "one");
    std::shared_ptr<configs::ExpeditionNode> two = configs::testing::MakeNode<configs::ENodeTimerGift>(2, "two");
    // Text ids join the expedition id, as eight hexadecimal digits, with the node id: 900 is
    // 0x384, so node 1 is "00000384.1".
    std::shared_ptr<configs::ExpeditionData> expedition = configs::testing::MakeExpedition(900, {one, two});
    // Scene text gives these ids in decimal: 0x500 is 1280, and the next three are 1281, 1282 and
    // 1283. An id changed here must be changed in the field texts and in the expected error
    // messages too.
    std::shared_ptr<configs::AdvertisementData> ad = MakeItem<configs::AdvertisementData>(0x500, "ad");
    std::shared_ptr<configs::SimpleOffer> offer = MakeItem<configs::SimpleOffer>(0x501, "offer");
    std::shared_ptr<configs::ABTestDummy> test = MakeItem<configs::ABTestDummy>(0x502, "test");
    std::shared_ptr<configs::MapTapRewardData> tapReward = MakeItem<configs::MapTapRewardData>(0x503, "tap");
    // Has to stay below the configs it lists, as members are initialized in order of declaration;
    // placed higher, it would receive pointers that are not built yet. The two nodes are not
    // listed, since they come in through the expedition.
    configs::testing::LoadedConfigs configs{{expedition, ad, offer, test, tapReward}};
    engine::content::ContentTypes types;
    engine::core::ObjectTable table;
    testing::AuthoredAssets assets;
    std::shared_ptr<const engine::anim::Clip> clip, otherClip;
    std::shared_ptr<engine::render::Sprite> sprite;
};

template <class T>
T& As(engine::core::Component& component) {
    auto* typed = dynamic_cast<T*>(&component);
    // Throwing fits a function that returns a reference, where there is no null to hand back. The
    // exception leaves the test body, so the remaining cases do not run.
    if (typed == nullptr) throw std::logic_error("another component type");
    return *typed;
}

TEST_F(AuthoredFieldsTest, EveryAuthoredFieldReadsToTheValueItsFileSets) {
    // Clips are written as a bare id string and sprites as an object with a "guid" key. The
    // refusal test below also gives a sprite as a bare string, and that form reaches the lookup as
    // well.
    const std::string clipText = std::string("\"") + kClip + "\"";
    const std::string otherText = std::string("\"") + kOtherClip + "\"";
    const std::string spriteText = std::string("{\"guid\":\"") + kSprite + "\"}";
    // The texts are std::string because many are joined at run time from the fragments above; a
    // const char* into such a temporary would dangle.
    struct Case {
        std::string type;
        std::string fields;
        std::function<void(engine::core::Component&)> check;
    };
    // Checks capture by reference and run while the fixture is alive. The last row reads through
    // an accessor: the file sets "durationValue" to 5400 and duration() returns it as 5400
    // seconds.
    const std::vector<Case> cases = {
        {"ChestEntityBehaviour",
         R"({"gateNode":"00000384.1","message":"Chest.Locked","openedMessage":"Chest.Opened","idleAnimationClip":)" + clipText +
             R"(,"activateWith":"00000384.2","clearSound":"3c2d1e0f-1a2b-4c3d-8e4f-5a6b7c8d9e0f","clearAnimationClip":)" + otherText +
             R"(,"clearVfx":")" + kVfx + R"("})",
         [&](engine::core::Component& c) {
             // The two node fields name different nodes and the two clip fields different clips,
             // so a value landing in the wrong member of a pair fails the comparison.
             auto& chest = As<ChestEntityBehaviour>(c);
             EXPECT_EQ(chest.gateNode.Get(), one);
             EXPECT_EQ(chest.message.key(), "Chest.Locked");
             EXPECT_EQ(chest.openedMessage.key(), "Chest.Opened");
             EXPECT_EQ(chest.idleAnimationClip, clip);
             EXPECT_EQ(chest.activateWith.Get(), two);
             // No asset with this id was added, yet the read gives no warning: a sound field keeps
             // the guid without needing a bundle that holds it.
             EXPECT_EQ(chest.clearSound.guid(), "3c2d1e0f-1a2b-4c3d-8e4f-5a6b7c8d9e0f");
             EXPECT_EQ(chest.clearAnimationClip, otherClip);
             EXPECT_EQ(chest.clearVfx.guid(), kVfx);
         }},
        {"AdsChestEntityBehaviour", R"({"adsData":1280})", [&](auto& c) { EXPECT_EQ(As<AdsChestEntityBehaviour>(c).adsData.Get(), ad); }},
        {"HomeAdsChestEntityBehaviour", R"({"adsData":1280})",
         [&](auto& c) { EXPECT_EQ(As<HomeAdsChestEntityBehaviour>(c).adsData.Get(), ad); }},
        {"OfferChestEntityBehaviour", R"({"offer":1281,"duration":"3h"})",
         [&](auto& c) {
             EXPECT_EQ(As<OfferChestEntityBehaviour>(c).offer.Get(), offer);
             // "3h" is parsed as a duration with a unit: 3 * 3600 = 10800 seconds.
             EXPECT_EQ(As<OfferChestEntityBehaviour>(c).duration.Seconds(), 3 * 3600);
         }},
        {"AreaObstacleModifier",
         R"({"prerequisite":"00000384.2","blockedText":"Reef.Blocked","cutscene":"c5d1e2f3-a4b5-4c6d-8e9f-0a1b2c3d4e60",)"
         R"("extraAwardsForClear":[{"type":"Currency","index":1,"amount":5}]})",
         [&](auto& c) {
             auto& modifier = As<AreaObstacleModifier>(c);
             EXPECT_EQ(modifier.prerequisite.Get(), two);
             EXPECT_EQ(modifier.blockedText, "Reef.Blocked");
             EXPECT_EQ(modifier.cutscene.guid(), "c5d1e2f3-a4b5-4c6d-8e9f-0a1b2c3d4e60");
             // The size is asserted before element 0 is used. On failure the assertion leaves only
             // this lambda, and the loop goes on with the next case.
             ASSERT_EQ(modifier.extraAwardsForClear.size(), 1u);
             EXPECT_TRUE(modifier.extraAwardsForClear[0].EqualWithAmount(configs::ItemStack::Money(5)));
         }},
        {"ExpansionObstacleBehaviour", R"({"prerequisite":"00000384.1"})",
         [&](auto& c) { EXPECT_EQ(As<ExpansionObstacleBehaviour>(c).prerequisite.Get(), one); }},
        {"TapRewardEntityBehaviour", R"({"rewards":1283,"requireNodes":["00000384.2","00000384.1"]})",
         [&](auto& c) {
             auto& tap = As<TapRewardEntityBehaviour>(c);
             EXPECT_EQ(tap.rewards.Get(), tapReward);
             ASSERT_EQ(tap.requireNodes.size(), 2u);
             // The file lists node 2 before node 1, so these two lines also show that the list
             // keeps the file's order.
             EXPECT_EQ(tap.requireNodes[0].Get(), two);
             EXPECT_EQ(tap.requireNodes[1].Get(), one);
         }},
        {"ABTestEntityBehaviour", R"({"test":1282,"group":2})",
         [&](auto& c) { EXPECT_EQ(As<ABTestEntityBehaviour>(c).test.Get(), test); }},
        {"SimpleBlockBehaviour", R"({"block":"00000384.1","message":"Block.Text"})",
         [&](auto& c) {
             EXPECT_EQ(As<SimpleBlockBehaviour>(c).block.Get(), one);
             EXPECT_EQ(As<SimpleBlockBehaviour>(c).message.key(), "Block.Text");
         }},
        {"ComeBackTomorrowGiftEntityBehaviour", std::string(R"({"destroyVfx":")") + kVfx + R"("})",
         [&](auto& c) { EXPECT_EQ(As<ComeBackTomorrowGiftEntityBehaviour>(c).destroyVfx.guid(), kVfx); }},
        {"CraftEntityBehaviour", R"({"handleAfter":"00000384.2"})",
         [&](auto& c) { EXPECT_EQ(As<CraftEntityBehaviour>(c).handleAfter.Get(), two); }},
        {"AnimalFeedEntityBehaviour", R"({"builtNode":"00000384.1"})",
         [&](auto& c) { EXPECT_EQ(As<AnimalFeedEntityBehaviour>(c).builtNode.Get(), one); }},
        {"PlaneEntityBehaviour", R"({"idle":)" + clipText + R"(,"sendPlane":)" + otherText + R"(,"arrivePlane":)" + clipText + "}",
         [&](auto& c) {
             auto& plane = As<PlaneEntityBehaviour>(c);
             EXPECT_EQ(plane.idle, clip);
             EXPECT_EQ(plane.sendPlane, otherClip);
             EXPECT_EQ(plane.arrivePlane, clip);
         }},
        {"PinataEntityBehaviour", R"({"appearClip":)" + clipText + R"(,"interactionClip":)" + otherText + R"(,"destroyClip":)" + clipText + "}",
         [&](auto& c) {
             auto& pinata = As<PinataEntityBehaviour>(c);
             EXPECT_EQ(pinata.appearClip, clip);
             EXPECT_EQ(pinata.interactionClip, otherClip);
             EXPECT_EQ(pinata.destroyClip, clip);
         }},
        {"MailboxEntityBehaviour", R"({"mailIcon":)" + spriteText + "}",
         [&](auto& c) { EXPECT_EQ(As<MailboxEntityBehaviour>(c).mailIcon, sprite); }},
        {"MailboxNewEntityBehaviour", R"({"mailIcon":)" + spriteText + "}",
         [&](auto& c) { EXPECT_EQ(As<MailboxNewEntityBehaviour>(c).mailIcon, sprite); }},
        {"GazeboEntityBehaviour",
         R"({"levelUpAvailible":)" + spriteText + R"(,"levelUpAvailibleButNotEnough":)" + spriteText + R"(,"partyAvailible":)" + spriteText + "}",
         [&](auto& c) {
             // Fields are found by name, so the keys in the text must keep exactly the spelling
             // used for the members.
             auto& gazebo = As<GazeboEntityBehaviour>(c);
             EXPECT_EQ(gazebo.levelUpAvailible, sprite);
             EXPECT_EQ(gazebo.levelUpAvailibleButNotEnough, sprite);
             EXPECT_EQ(gazebo.partyAvailible, sprite);
         }},
        {"ClothingCraftEntityBehaviour", R"({"hasNewPatternsIcon":)" + spriteText + R"(,"canCraftClothesIcon":)" + spriteText + "}",
         [&](auto& c) {
             EXPECT_EQ(As<ClothingCraftEntityBehaviour>(c).hasNewPatternsIcon, sprite);
             EXPECT_EQ(As<ClothingCraftEntityBehaviour>(c).canCraftClothesIcon, sprite);
         }},
        {"CatBedEntityBehaviour", R"({"placement":1280,"icon":)" + spriteText + "}",
         [&](auto& c) {
             // 1280 is the same ad placement the chest rows use, here under another field name.
             EXPECT_EQ(As<CatBedEntityBehaviour>(c).placement.Get(), ad);
             EXPECT_EQ(As<CatBedEntityBehaviour>(c).icon, sprite);
         }},
        {"OrderboardEntityBehaviour",
         R"({"orderNormal":)" + spriteText + R"(,"orderNormalDone":)" + spriteText + R"(,"orderSpecial":)" + spriteText +
             R"(,"orderSpecialDone":)" + spriteText + "}",
         [&](auto& c) {
             auto& board = As<OrderboardEntityBehaviour>(c);
             EXPECT_EQ(board.orderNormal, sprite);
             EXPECT_EQ(board.orderNormalDone, sprite);
             EXPECT_EQ(board.orderSpecial, sprite);
             EXPECT_EQ(board.orderSpecialDone, sprite);
         }},
        {"TraderEntityBehaviour", R"({"notificationIcon":)" + spriteText + R"(,"timerIcon":)" + spriteText + "}",
         [&](auto& c) {
             EXPECT_EQ(As<TraderEntityBehaviour>(c).notificationIcon, sprite);
             EXPECT_EQ(As<TraderEntityBehaviour>(c).timerIcon, sprite);
         }},
        {"ResearchStationEntityBehaviour", R"({"durationValue":5400})",
         [&](auto& c) { EXPECT_EQ(As<ResearchStationEntityBehaviour>(c).duration().Seconds(), 5400); }},
    };
    for (const Case& c : cases) {
        // The trace carries the type and the field text, since a failure inside Read or As would
        // otherwise point to a line shared by all rows.
        SCOPED_TRACE(c.type + " " + c.fields);
        c.check(Read(c.type, c.fields));
    }
}

// A template instance's overrides take the same forms.
TEST_F(AuthoredFieldsTest, ATemplateInstanceOverridesAnAuthoredField) {
    // The template leaves its fields empty, so the values checked below can only come from the
    // overrides. An override key is the component type, a dot and the field name.
    const std::string chest = R"({"objects":[{"id":1,"name":"Chest","components":[{"type":"ChestEntityBehaviour","id":2,"fields":{}}]}]})";
    const std::string scene = R"({"objects":[{"template":"chest","name":"GatedChest","active":false,
        "overrides":{"ChestEntityBehaviour.gateNode":"00000384.2","ChestEntityBehaviour.message":"Chest.Locked"}}]})";
    // The callback supplies a template's text by name. This one ignores the name and returns the
    // chest text, which is enough as the scene uses a single template.
    const auto read = engine::content::ReadTree(types, scene, "island.scene", table, nullptr,
                                                [&](std::string_view) { return std::optional<std::string>(chest); }, &assets);
    ASSERT_EQ(read.roots.size(), 1u);
    auto* behaviour = read.roots[0]->Get<ChestEntityBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->gateNode.Get(), two);
    EXPECT_EQ(behaviour->message.key(), "Chest.Locked");
}

// A value that names no loaded config or bundled asset fails the read naming file, object and field.
TEST_F(AuthoredFieldsTest, AFieldNamingNothingLoadedIsRefused) {
    struct Case {
        const char* type;
        const char* fields;
        const char* message;
    };
    // The rows fail for different reasons. Expedition 0x384 is loaded but has no node 7. 1281 is
    // loaded, but as an offer and not an ad placement. In the list the first node resolves and the
    // second names expedition 0x385, so the message carries index [1]. The plane's id belongs to
    // the fixture's sprite, which is no clip, and the mailbox's id was never added.
    const Case cases[] = {
        {"ChestEntityBehaviour", R"({"gateNode":"00000384.7"})",
         "island.scene: Thing.ChestEntityBehaviour.gateNode: names no loaded ExpeditionNode 00000384.7"},
        {"CatBedEntityBehaviour", R"({"placement":1281})",
         "island.scene: Thing.CatBedEntityBehaviour.placement: names no loaded AdvertisementData 1281"},
        {"TapRewardEntityBehaviour", R"({"requireNodes":["00000384.1","00000385.1"]})",
         "island.scene: Thing.TapRewardEntityBehaviour.requireNodes[1]: names no loaded ExpeditionNode 00000385.1"},
        {"PlaneEntityBehaviour", R"({"idle":"1a0b0c0d0e0f40718293a4b5c6d7e8f2"})",
         "island.scene: Thing.PlaneEntityBehaviour.idle: names asset 1a0b0c0d0e0f40718293a4b5c6d7e8f2, which no open bundle holds as animation clip"},
        {"MailboxEntityBehaviour", R"({"mailIcon":"00000000000000000000000000000009"})",
         "island.scene: Thing.MailboxEntityBehaviour.mailIcon: names asset 00000000000000000000000000000009, which no open bundle holds as sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The object name "Thing", the component type and the file name passed to ReadTree all
        // appear in the expected messages, so they have to change together.
        const std::string scene = std::string(R"({"objects":[{"id":1,"name":"Thing","active":false,"components":[{"type":")") + c.type +
                                  R"(","id":2,"fields":)" + c.fields + "}]}]}";
        try {
            engine::content::ReadTree(types, scene, "island.scene", table, nullptr, {}, &assets);
            // Reached only when the read did not throw. The failure is not fatal, so the other
            // rows still run.
            ADD_FAILURE() << "not refused";
        } catch (const engine::content::ContentError& error) {
            // Matching a substring lets the error carry more text around the part that names the
            // file, object, component and field.
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace tamrows::client
