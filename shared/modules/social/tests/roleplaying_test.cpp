#include "shared/modules/social/roleplaying.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/social/tests/support/social_world.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/profile/player_nick.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/story_vars.h"
#include "shared/profile/tamrows_meta_info.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::AvatarBody;
using configs::ClothingData;
using configs::CurrencyType;
using configs::testing::FailureOf;
using Group = configs::ClothingGroupType;
using Gender = AvatarBody::Gender;

class RoleplayingTest : public ::testing::Test {
protected:
    std::string Update(std::shared_ptr<AvatarBody> body, std::optional<std::string> nick = std::nullopt,
                       std::optional<std::string> manor = std::nullopt) {
        Roleplaying::UpdateProperties request;
        request.character = std::move(body);
        request.nick = std::move(nick);
        request.manorName = std::move(manor);
        return FailureOf([&] { world.Run(request, world.avatar()); });
    }
    // The worn avatar with one group changed.
    std::shared_ptr<AvatarBody> Wearing(Group group, std::shared_ptr<ClothingData> clothing) {
        auto body = world.avatar().character->Clone();
        body->Wear(group, std::move(clothing));
        return body;
    }
    std::string Craft(const std::shared_ptr<ClothingData>& clothing) {
        Roleplaying::CraftClothes request;
        request.clothes = clothing;
        return FailureOf([&] { world.Run(request, world.avatar()); });
    }
    std::string Buy(const std::shared_ptr<ClothingData>& clothing) {
        Roleplaying::PurchaseClothes request;
        request.clothes = clothing;
        return FailureOf([&] { world.Answer<Inventory::RewardsResponse>(request, world.avatar()); });
    }
    std::string Complete() {
        Roleplaying::CompleteCollection request;
        return FailureOf([&] { world.Answer<Inventory::RewardsResponse>(request, world.avatar()); });
    }
    void MakeSetCurrent() {
        Roleplaying::UpdateActiveCollection request;
        world.Run(request, world.avatar());
    }

    SocialWorld world;
};

// A new profile wears the defaults of a female body, and the module is stored field by field in
// its declared order: the avatar as its type, skin and one config id (or null) per group.
TEST_F(RoleplayingTest, ANewAvatarWearsTheDefaultsAndIsStoredFieldByField) {
    Roleplaying& avatar = world.avatar();
    ASSERT_NE(avatar.character, nullptr);
    EXPECT_EQ(avatar.character->type, Gender::Female);
    EXPECT_EQ(avatar.character->Worn(Group::Hairs), world.hairF);
    EXPECT_EQ(avatar.character->Worn(Group::Shirt), world.shirt);
    EXPECT_EQ(avatar.character->Worn(Group::Hat), nullptr);
    const ::tamrows::testing::StoredDocument fresh(korv::Serialization::Serialize(avatar));
    EXPECT_EQ(fresh.Elements({"character"}), (std::vector<::tamrows::testing::StoredElement>{{"clothes", BSON_TYPE_ARRAY}}))
        << "a default type and skin are not written";

    avatar.nick = "Ann";
    avatar.manorName = "Oak Farm";
    avatar.character->type = Gender::Male;
    avatar.character->modification = AvatarBody::Modification::Asian;
    avatar.wardrobe.push_back(world.hat);
    avatar.patterns.push_back(world.dress);
    avatar.lastCollection = SocialWorld::start;
    avatar.curCollection = SocialWorld::start;
    avatar.curCompleted = true;
    const ::tamrows::testing::StoredDocument stored(korv::Serialization::Serialize(avatar));
    using Element = ::tamrows::testing::StoredElement;
    EXPECT_EQ(stored.Elements(), (std::vector<Element>{{"nick", BSON_TYPE_UTF8},
                                                        {"manorName", BSON_TYPE_UTF8},
                                                        {"character", BSON_TYPE_DOCUMENT},
                                                        {"wardrobe", BSON_TYPE_ARRAY},
                                                        {"patterns", BSON_TYPE_ARRAY},
                                                        {"lastCollection", BSON_TYPE_INT32},
                                                        {"curCollection", BSON_TYPE_INT32},
                                                        {"curCompleted", BSON_TYPE_BOOL}}));
    EXPECT_EQ(stored.Elements({"character"}), (std::vector<Element>{{"type", BSON_TYPE_INT32},
                                                                    {"modification", BSON_TYPE_INT32},
                                                                    {"clothes", BSON_TYPE_ARRAY}}));
    const std::vector<Element> clothes = stored.Elements({"character", "clothes"});
    ASSERT_EQ(clothes.size(), 9u);
    EXPECT_EQ(stored.Int32({"character", "clothes"}, "0"), 0x201);
    EXPECT_EQ(stored.Int32({"character", "clothes"}, "1"), 0x203);
    // An empty slot is written by the item serializer: the id 0.
    EXPECT_EQ(clothes[8].type, BSON_TYPE_INT32);
    EXPECT_EQ(stored.Int32({"character", "clothes"}, "8"), 0);
    EXPECT_EQ(stored.Int32({"wardrobe"}, "0"), 0x205);

    Roleplaying read;
    korv::Serialization::Deserialize(korv::Serialization::Serialize(world.avatar()), read);
    ASSERT_NE(read.character, nullptr);
    EXPECT_EQ(read.character->clothes, world.avatar().character->clothes);
    EXPECT_EQ(read.character->modification, AvatarBody::Modification::Asian);
    EXPECT_EQ(read.wardrobe, world.avatar().wardrobe);
    EXPECT_EQ(read.patterns, world.avatar().patterns);
    EXPECT_EQ(read.nick, "Ann");
    EXPECT_TRUE(read.curCompleted);
}

// Documents of the older form, holding BSON null for an empty slot, read as the new form does.
TEST_F(RoleplayingTest, AnEmptySlotReadsAsNothingWornFromEitherStoredForm) {
    for (const bool nullSlot : {true, false}) {
        bson_t document = BSON_INITIALIZER;
        bson_t character;
        bson_t clothes;
        BSON_APPEND_DOCUMENT_BEGIN(&document, "character", &character);
        BSON_APPEND_ARRAY_BEGIN(&character, "clothes", &clothes);
        BSON_APPEND_INT32(&clothes, "0", 0x201);
        if (nullSlot) {
            BSON_APPEND_NULL(&clothes, "1");
        } else {
            BSON_APPEND_INT32(&clothes, "1", 0);
        }
        bson_append_array_end(&character, &clothes);
        bson_append_document_end(&document, &character);
        const korv::Bytes bytes(bson_get_data(&document), bson_get_data(&document) + document.len);
        bson_destroy(&document);
        Roleplaying read;
        korv::Serialization::Deserialize(bytes, read);
        ASSERT_NE(read.character, nullptr) << nullSlot;
        ASSERT_EQ(read.character->clothes.size(), 2u) << nullSlot;
        EXPECT_EQ(read.character->Worn(Group::Hairs), world.hairF) << nullSlot;
        EXPECT_EQ(read.character->Worn(Group::Shirt), nullptr) << nullSlot;
        // Written again in the new form.
        const ::tamrows::testing::StoredDocument rewritten(korv::Serialization::Serialize(read));
        EXPECT_EQ(rewritten.Int32({"character", "clothes"}, "1"), 0) << nullSlot;
    }
}

// Validation: a missing avatar is created; a piece of the other body type gives way to the
// group's default; an obsolete completed set moves into the current one.
TEST_F(RoleplayingTest, ValidationRepairsTheAvatarAndMovesTheObsoleteSet) {
    Roleplaying& avatar = world.avatar();
    avatar.character = nullptr;
    avatar.Validate();
    ASSERT_NE(avatar.character, nullptr);
    EXPECT_EQ(avatar.character->Worn(Group::Hairs), world.hairF);

    avatar.character->Wear(Group::Hairs, world.hairM);
    avatar.character->Wear(Group::Boots, world.boots);
    avatar.lastCollection = SocialWorld::start;
    avatar.Validate();
    EXPECT_EQ(avatar.character->Worn(Group::Hairs), world.hairF);
    EXPECT_EQ(avatar.character->Worn(Group::Boots), world.boots) << "only the customization's groups are validated";
    EXPECT_EQ(avatar.curCollection, SocialWorld::start);
    EXPECT_TRUE(avatar.curCompleted);

    avatar.character->type = Gender::Male;
    avatar.character->ValidateClothes();
    EXPECT_EQ(avatar.character->Worn(Group::Hairs), world.hairM);
}

// The avatar update refuses a piece in a group that is not its own even when it is owned, and a
// piece the player does not own unless it is already worn.
TEST_F(RoleplayingTest, AnAvatarUpdateAcceptsOnlyPiecesThePlayerMayWear) {
    world.avatar().wardrobe = {world.hat, world.coat};
    world.avatar().character->Wear(Group::Costume, world.costume);
    struct Case {
        const char* name;
        Group group;
        std::shared_ptr<ClothingData> clothing;
        bool accepted;
    };
    const Case cases[] = {
        {"owned, own group", Group::Hat, world.hat, true},
        {"owned, wrong group", Group::Shirt, world.hat, false},
        {"not owned", Group::Shirt, world.dress, false},
        {"not owned but worn", Group::Costume, world.costume, true},
        {"owned, other body type", Group::Boots, world.boots, false},
        {"unlocks by itself", Group::FaceAccessory, world.scarf, true},
    };
    world.avatar().wardrobe.push_back(world.boots);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string failure = Update(Wearing(row.group, row.clothing));
        EXPECT_EQ(failure, row.accepted ? "" : "Clothes cannot be equipped");
        EXPECT_EQ(world.avatar().character->Worn(row.group) == row.clothing, row.accepted);
    }
    EXPECT_EQ(world.events().changes, 3);
    EXPECT_EQ(world.TakeStats("avatar_change").size(), 3u);
}

// Nick and manor name are stored as given, a null one is left as it is; a name too long, with a
// control character or not valid UTF-8 is refused before anything changes.
TEST_F(RoleplayingTest, NamesAreStoredUnlessTooLongOrHoldingControlCharacters) {
    EXPECT_EQ(Update(nullptr, "Ann", "Green Hills"), "");
    EXPECT_EQ(world.avatar().nick, "Ann");
    EXPECT_EQ(world.avatar().manorName, "Green Hills");
    EXPECT_EQ(Update(nullptr, std::nullopt, "Oak Farm"), "");
    EXPECT_EQ(world.avatar().nick, "Ann");

    const std::string longest(Roleplaying::kMaxNameLength, 'a');
    std::string astral;  // U+1F600, two UTF-16 code units each
    for (std::size_t i = 0; i < Roleplaying::kMaxNameLength / 2; ++i) astral += "\xF0\x9F\x98\x80";
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"the longest", longest, true},
        {"one unit more", longest + "a", false},
        {"astral characters at the limit", astral, true},
        {"one astral character more", astral + "\xF0\x9F\x98\x80", false},
        {"Cyrillic", "\xD0\x90\xD0\xBD\xD1\x8F", true},
        {"new line", "An\nn", false},
        {"DEL", "An\x7Fn", false},
        {"C1 control", "An\xC2\x85n", false},
        {"cut sequence", "An\xD0", false},
        {"overlong slash", "\xC0\xAF", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto body = Wearing(Group::FaceAccessory, world.scarf);
        EXPECT_EQ(Update(body, row.text), row.accepted ? "" : "Invalid nick");
        EXPECT_EQ(Update(nullptr, std::nullopt, row.text), row.accepted ? "" : "Invalid manor name");
        EXPECT_EQ(world.avatar().nick == row.text, row.accepted);
        EXPECT_EQ(world.avatar().character == body, row.accepted);
    }
}

// The nick is what the profile summary, the basic info and story texts show; an empty nick shows
// the default name in story texts.
TEST_F(RoleplayingTest, TheNickIsThePlayersNameBelowTheModule) {
    EXPECT_EQ(PlayerNick::Current(), std::nullopt);
    const StoryVars vars;
    ASSERT_NE(vars.GetValue("name"), nullptr);
    EXPECT_EQ(vars.GetValue("name")->ToString(), Roleplaying::DefaultName.ToString());
    TamrowsMetaInfo summary;
    summary.Update();
    Update(nullptr, "Ann");
    EXPECT_EQ(PlayerNick::Current(), "Ann");
    EXPECT_EQ(vars.GetValue("Name")->ToString(), "Ann");
    EXPECT_TRUE(summary.IsStale()) << "the nick changed";
    summary.Update();
    EXPECT_EQ(summary.nick, "Ann");
    Status::QueryBasicInfo query;
    BasicProfileInfo info;
    query.Process(world.status(), info);
    EXPECT_EQ(info.nick, "Ann");

    // The character goes with the facts, through their stored form, as conflict answers carry them.
    auto body = std::make_shared<AvatarBody>(Gender::Male, AvatarBody::Modification::Latino);
    ASSERT_EQ(Update(body), "");
    query.Process(world.status(), info);
    BasicProfileInfo read;
    korv::Serialization::Deserialize(korv::Serialization::Serialize(info), read);
    const AvatarBody* character = read.avatar.TryGetPtr<AvatarBody>();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->type, Gender::Male);
    EXPECT_EQ(character->modification, AvatarBody::Modification::Latino);
    EXPECT_EQ(read.nick, "Ann");
}

// Crafting needs the pattern and pays the craft price; a piece owned already is refused.
TEST_F(RoleplayingTest, CraftingTurnsAPatternIntoThePiece) {
    EXPECT_EQ(Craft(world.dress), "Does not have pattern");
    world.avatar().patterns.push_back(world.dress);
    Roleplaying::CraftClothes unpaid;
    unpaid.clothes = world.dress;
    EXPECT_THROW(world.Run(unpaid, world.avatar()), NotEnoughResourcesException) << "50 Money are missing";
    EXPECT_TRUE(world.avatar().wardrobe.empty());
    world.Give(CurrencyType::Money, 60);
    EXPECT_EQ(Craft(world.dress), "");
    EXPECT_EQ(world.inventory().money(), 10);
    EXPECT_EQ(world.avatar().wardrobe, (std::vector<std::shared_ptr<ClothingData>>{world.dress}));
    EXPECT_EQ(world.events().crafted, (std::vector<const ClothingData*>{world.dress.get()}));
    EXPECT_EQ(Craft(world.dress), "Already has clothes");
    EXPECT_EQ(Craft(world.scarf), "Already has clothes");
}

// The shop sells the current set's pieces: a pattern piece as its pattern, another into the
// wardrobe; a piece not in the set or owned already is refused, and nothing sells without a set.
TEST_F(RoleplayingTest, TheShopSellsThePiecesOfTheActiveSet) {
    EXPECT_EQ(Buy(world.dress), "No active shop set");
    MakeSetCurrent();
    EXPECT_EQ(world.avatar().curCollection, SocialWorld::start - korv::Duration::Hours(1));
    EXPECT_FALSE(world.avatar().curCompleted);
    world.Give(CurrencyType::Money, 30);
    world.Give(CurrencyType::Cash, 2);
    EXPECT_EQ(Buy(world.coat), "Clothes cannot be purchased now");
    EXPECT_EQ(Buy(world.dress), "");
    EXPECT_EQ(Buy(world.hat), "");
    EXPECT_EQ(world.avatar().patterns, (std::vector<std::shared_ptr<ClothingData>>{world.dress}));
    EXPECT_EQ(world.avatar().wardrobe, (std::vector<std::shared_ptr<ClothingData>>{world.hat}));
    EXPECT_EQ(world.inventory().money(), 0);
    EXPECT_EQ(world.inventory().cash(), 0);
    EXPECT_EQ(world.events().bought, (std::vector<const ClothingData*>{world.dress.get(), world.hat.get()}));
    EXPECT_EQ(Buy(world.dress), "Item already purchased");
    EXPECT_EQ(Buy(world.hat), "Item already purchased");
}

// The set cycle: Active while a piece is missing, Collectable once all are owned, Finished once
// collected while it runs, and None (no active set) once it has ended; the reward comes once.
TEST_F(RoleplayingTest, ACompletedSetCannotBeCollectedAgain) {
    MakeSetCurrent();
    const configs::ClothingShopSet& set = world.shop->shopSets[0];
    EXPECT_EQ(world.avatar().GetCollectionState(&set), ClothesCollectionState::Active);
    EXPECT_EQ(Complete(), "Collection cannot be collected: state = Active");
    world.avatar().patterns.push_back(world.dress);
    world.avatar().wardrobe.push_back(world.hat);
    EXPECT_EQ(world.avatar().GetCollectionState(&set), ClothesCollectionState::Collectable);
    EXPECT_EQ(Complete(), "");
    EXPECT_EQ(world.inventory().money(), 100);
    EXPECT_TRUE(world.avatar().curCompleted);
    EXPECT_EQ(Complete(), "Collection cannot be collected: state = Finished");
    world.profile->AdvanceTime(korv::Duration::Days(3));
    EXPECT_EQ(Complete(), "Collection cannot be collected: state = None");
    EXPECT_EQ(world.inventory().money(), 100);
}

// A set owned in full when it becomes current counts as done; after its end an uncollected set
// still sells; with no set running the current one counts as done.
TEST_F(RoleplayingTest, TheTimerDecidesTheCurrentSet) {
    world.avatar().patterns.push_back(world.dress);
    world.avatar().wardrobe.push_back(world.hat);
    MakeSetCurrent();
    EXPECT_TRUE(world.avatar().curCompleted);
    EXPECT_EQ(Complete(), "Collection cannot be collected: state = Finished");

    SocialWorld late;
    Roleplaying::UpdateActiveCollection update;
    late.Run(update, late.avatar());
    late.profile->AdvanceTime(korv::Duration::Days(3));
    late.Give(CurrencyType::Money, 30);
    Roleplaying::PurchaseClothes buy;
    buy.clothes = late.dress;
    EXPECT_EQ(FailureOf([&] { late.Answer<Inventory::RewardsResponse>(buy, late.avatar()); }), "");
    late.Run(update, late.avatar());
    EXPECT_TRUE(late.avatar().curCompleted);
    EXPECT_EQ(Roleplaying::ActiveShopSet(), nullptr);
}

// The piece hiding a group: the first visible one from the top that lists it; a piece hidden by
// another piece hides nothing itself.
TEST(AvatarBody, TheSuppressorIsTheTopmostVisiblePieceThatHidesTheGroup) {
    SocialWorld world;
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ClothingData>> worn;
        Group group;
        Group suppressor;
    };
    const Case cases[] = {
        {"a hat hides the hair", {world.hat}, Group::Hairs, Group::Hat},
        {"a coat hides the hair", {world.coat}, Group::Hairs, Group::Coat},
        {"the hat is above the coat", {world.coat, world.hat}, Group::Hairs, Group::Hat},
        {"a hidden coat hides nothing", {world.coat, world.costume}, Group::Hairs, Group::None},
        {"the costume hides the coat", {world.coat, world.costume}, Group::Coat, Group::Costume},
        {"nothing above", {world.hat}, Group::Hat, Group::None},
        {"nothing worn", {}, Group::Hairs, Group::None},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AvatarBody body;
        for (const auto& piece : row.worn) body.Wear(piece->clothingType, piece);
        EXPECT_EQ(body.GetClothingSuppressor(row.group), row.suppressor);
    }
}

// A copy has its own clothes; a stored body shorter than the groups reads as nothing worn past its
// end and grows when a piece is put there.
TEST(AvatarBody, ACopyOwnsItsClothesAndAShortBodyGrowsWhenWorn) {
    SocialWorld world;
    AvatarBody body(Gender::Male, AvatarBody::Modification::Asian);
    body.Wear(Group::Hat, world.hat);
    const auto copy = body.Clone();
    copy->Wear(Group::Hat, nullptr);
    EXPECT_EQ(body.Worn(Group::Hat), world.hat);
    EXPECT_EQ(copy->type, Gender::Male);
    EXPECT_EQ(copy->modification, AvatarBody::Modification::Asian);

    body.clothes.resize(2);
    EXPECT_EQ(body.Worn(Group::Hat), nullptr);
    EXPECT_EQ(body.Worn(Group::None), nullptr);
    body.Wear(Group::Hat, world.hat);
    EXPECT_EQ(body.clothes.size(), 9u);
    EXPECT_THROW(body.Wear(Group::None, world.hat), korv::IndexOutOfRangeException);
}

}  // namespace
}  // namespace tamrows::modules::testing
