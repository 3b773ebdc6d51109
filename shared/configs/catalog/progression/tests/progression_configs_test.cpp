/*
 * Pins what progression configs hold before, during and after loading: the defaults that apply
 * when a file leaves a field out, the instances and lists rebuilt by each load, and the values
 * derived in Init or AfterLoad. Loading tests run Load twice in one test to prove that nothing
 * carries over from the previous configuration. Tests of derived values fill the fields by hand
 * and call the step themselves, so fields must be set before that call. Fields without direct
 * access are written through the config type description.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/battle_pass_configs.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/cutscene_slides.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/progression/online_bonus.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs {
namespace {

class ProgressionConfigsTest : public testing::ConfigModelTest {
protected:
    // Sets a loaded field as a file would (private fields included).
    template <class T>
    static void SetField(T& object, const char* name, const korv::ConfigValue& value) {
        // The name is looked up in the type given as T, so a field declared by a base class needs
        // that base named in the call. ASSERT_NE can only be used in a function returning void,
        // and it leaves this helper alone: the calling test goes on after a failure.
        const korv::ConfigField* field = korv::ConfigType::Of<T>().FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->set(&object, value);
    }
};

TEST_F(ProgressionConfigsTest, ConstructorDefaults) {
    // One row per default, all held as double so that counts, flags, enums and durations fit the
    // same table. The name is printed on failure, since the line of the loop would not tell which
    // row broke.
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    // Expected values that come from a float or an enum pass through this too. 0.17f widened to
    // double is not the double 0.17, so a plain literal would fail the comparison.
    const auto D = [](auto value) { return static_cast<double>(value); };
    // Turns a duration into hours by way of its seconds, so 6 days reads as 144 and is written 6 *
    // 24 in the table.
    const auto Hours = [](korv::Duration duration) { return static_cast<double>(duration.Seconds()) / 3600.0; };
    // The objects are const and no load step runs on them, so the table sees what construction
    // alone left behind.
    const ClothingData clothing;
    const ClothingShop shop;
    const DailyBonusData dailyBonus;
    const DailyQuestsData dailyQuests;
    const DailyQuestsSprint sprint;
    const DailyQuestGenerator generator;
    const SeasonPassCalendar::SeasonPassStartup startup;
    const PassportData passport;
    const LevelOnlineBonusStartup levelStartup;
    const TimepressingEventOnlineBonusStartup eventStartup;
    const ComebackBonusData comeback;
    const ComeBackTomorrowData tomorrow;
    const YandexPromoReturnBonusData returnBonus;
    const TamrowerBonusData tamrower;
    const InvitationData invitation;
    const CutsceneFullscreenText fullscreenText;
    const CutscenePicture picture;
    const MassMoveCharacter massMove;
    const CutsceneBranch branch;
    const PartyConfiguration party;
    // Rows named after a base type read the member through a derived object, as
    // OnlineBonusStartup.duration does through the level startup. A changed default here alters
    // each config file that omits the field, so a row should change only together with that
    // intent.
    const Case cases[] = {
        {"PartyConfiguration.fieldSize", D(party.fieldSize), 6},
        {"PartyConfiguration.colorCount", D(party.colorCount), 5},
        {"PartyConfiguration.scorePerDot", D(party.scorePerDot), 10},
        {"PartyConfiguration.turnsLimit", D(party.turnsLimit), 15},
        {"ClothingData.genderRestriction", D(clothing.genderRestriction), D(-1)},
        {"ClothingShop.clothingSetCooldown", Hours(shop.clothingSetCooldown), 24},
        {"ClothingGroupData.Last", D(ClothingGroupData::Last), 9},
        {"DailyBonusData.activityPeriod", D(dailyBonus.activityPeriod), 14},
        {"DailyBonusData.timeAfterInstall", Hours(dailyBonus.timeAfterInstall), 6 * 24},
        {"DailyQuestsData.showCount", D(dailyQuests.showCount), 4},
        {"DailyQuestsSprint.sprintDays", D(sprint.sprintDays), 7},
        {"DailyQuestGenerator.totalQuestCount", D(generator.totalQuestCount), 8},
        {"SeasonPassStartup.extraSeasonPassStartMinDuration", Hours(startup.extraSeasonPassStartMinDuration), 48},
        {"PassportData.bonusDuration", Hours(passport.bonusDuration), 7 * 24},
        {"PassportData.duration", Hours(passport.duration), 0},
        {"OnlineBonusStartup.duration", Hours(levelStartup.duration), 24},
        {"LevelOnlineBonusStartup.minLevel", D(levelStartup.minLevel), 3},
        {"LevelOnlineBonusStartup.maxLevel", D(levelStartup.maxLevel), 9},
        {"TimepressingEventOnlineBonusStartup.timeBeforeEventFinished", Hours(eventStartup.timeBeforeEventFinished), 12},
        {"TimepressingEventOnlineBonusStartup.timeAfterStartEvent", Hours(eventStartup.timeAfterStartEvent), 12},
        {"ComebackBonusData.duration", Hours(comeback.duration), 12},
        {"ComeBackTomorrowData.activateAtLevel", D(tomorrow.activateAtLevel), 3},
        {"BaseReturnBonusData.enabled", D(returnBonus.enabled), 1},
        {"BaseReturnBonusData.store", D(returnBonus.store), -1},
        {"YandexPromoReturnBonusData.PromoCodeType", D(YandexPromoReturnBonusData::PromoCodeType), 1},
        {"TamrowerBonusData.minLevel", D(tamrower.minLevel), 10},
        {"TamrowerBonusData.pointsPerDollar", D(tamrower.pointsPerDollar), 600},
        {"InvitationData.requireLevel", D(invitation.requireLevel), 5},
        {"InvitationData.screenShowDelay", Hours(invitation.screenShowDelay), 12},
        {"InvitationData.maxInviteeDuration", Hours(invitation.maxInviteeDuration), 14 * 24},
        {"InvitationData.maxInviteeLevel", D(invitation.maxInviteeLevel), 10},
        {"CutsceneFullscreenText.fade.a", D(fullscreenText.fade.a), 1},
        {"CutsceneFullscreenText.duration", D(fullscreenText.duration), 3},
        {"CutscenePicture.fade.r", D(picture.fade.r), D(0.17f)},
        {"CutscenePicture.fade.a", D(picture.fade.a), D(0.86f)},
        {"ShowSplitScreen.ratio", D(ShowSplitScreen().ratio), 0.5},
        {"MoveCharacter.animationType", D(MoveCharacter().animationType), D(CharacterAnimationType::Walk)},
        {"MassMoveCharacter.moveType", D(massMove.moveType), D(MoveType::Teleport)},
        {"MassMoveCharacter.animationType", D(massMove.animationType), D(CharacterAnimationType::Walk)},
        {"MoveMobileEntity.keepOnNavMesh", D(MoveMobileEntity().keepOnNavMesh), 1},
        {"PlayCharacterAnimation.waitForCompletion", D(PlayCharacterAnimation().waitForCompletion), 1},
        {"RunCharacterScript.waitForCompletion", D(RunCharacterScript().waitForCompletion), 1},
        {"SpawnObject.spawnOnNavMesh", D(SpawnObject().spawnOnNavMesh), 1},
        {"CutsceneBranch.conditionState", D(branch.conditionState), D(NodeStateFlags::Completed)},
    };
    // Compares within a few units in the last place, which absorbs the division in the hour
    // conversion.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
    // A text default, kept out of the table because its rows hold numbers.
    EXPECT_EQ(ChangeScreenOverlaySlide().overlayName, "RecordingEffect");
    // The full-screen text is a key the authoring tool generates; a portrait's name override is not.
    EXPECT_TRUE(fullscreenText.text.generate());
    EXPECT_FALSE(SwitchCharacter().overrideName.generate());
}

// Each of these types hands out one instance per loaded configuration, and that instance has to
// follow the latest load in both directions, appearing with it and disappearing with it.
TEST_F(ProgressionConfigsTest, InstanceHoldersBelongToTheLoadedConfiguration) {
    auto dailyBonus = Item<DailyBonusData>(1);
    auto dailyQuests = Item<DailyQuestsData>(2);
    auto exercises = Item<SeasonPassExercisesData>(3);
    auto onlineBonus = Item<OnlineBonusData>(4);
    auto battlePassExercises = Item<BattlePassExercisesData>(7);
    // Two daily bonus items are loaded, 5 first and 1 last. Item 1 wins, so the position in the
    // load decides and not the higher id.
    Load({Item<DailyBonusData>(5), dailyBonus, dailyQuests, exercises, onlineBonus, battlePassExercises});
    EXPECT_EQ(DailyBonusData::Instance(), dailyBonus);  // the last one loaded
    EXPECT_EQ(DailyQuestsData::Instance(), dailyQuests);
    EXPECT_EQ(SeasonPassExercisesData::Instance(), exercises);
    EXPECT_EQ(OnlineBonusData::Instance(), onlineBonus);
    EXPECT_EQ(BattlePassExercisesData::Instance(), battlePassExercises);

    // A configuration without them hands out none of the previous one's.
    Load({Item<ItemData>(6)});
    // The local pointers above still keep the old items alive. Null here therefore means that the
    // load cleared the instances, not that the items were destroyed.
    EXPECT_EQ(DailyBonusData::Instance(), nullptr);
    EXPECT_EQ(DailyQuestsData::Instance(), nullptr);
    EXPECT_EQ(SeasonPassExercisesData::Instance(), nullptr);
    EXPECT_EQ(OnlineBonusData::Instance(), nullptr);
    EXPECT_EQ(BattlePassExercisesData::Instance(), nullptr);
}

// The exercise does not name its recipe collections. Loading gathers them from the farm buildings
// and from the new player overrides for farms, and leaves the bakery's out.
TEST_F(ProgressionConfigsTest, AnyCropExerciseListsTheFarmCollectionsOfEachLoad) {
    auto farmRecipes = Item<RecipeCollection>(10);
    auto bakeryRecipes = Item<RecipeCollection>(11);
    auto npeFarmRecipes = Item<RecipeCollection>(12);
    auto npeBakeryRecipes = Item<RecipeCollection>(13);
    auto farm = Item<FarmBuildingData>(14);
    auto bakery = Item<CraftBuildingData>(15);
    using Named = std::pair<std::shared_ptr<RecipesBuildingData>, std::shared_ptr<RecipeCollection>>;
    // The pair type gives the farm and the bakery a common base, so one loop can set both. The
    // field is written by its config name on that base, which declares it.
    for (const auto& [building, recipes] : {Named{farm, farmRecipes}, Named{bakery, bakeryRecipes}}) {
        SetField<RecipesBuildingData>(*building, "recipes", korv::ConfigValueTraits<std::shared_ptr<RecipeCollection>>::Get(recipes));
    }
    auto npe = Item<NewPlayerExperienceConfig>(16);
    // The bakery override comes first and must be skipped because of its building, not its
    // position. The entry without a building must be tolerated and add nothing, so farmRecipes is
    // expected once although two places name it.
    npe->recipesOverrides = {{bakery, npeBakeryRecipes}, {farm, npeFarmRecipes}, {nullptr, farmRecipes}};
    auto quests = Item<DailyQuestsData>(17);
    auto anyCrop = testing::MakeComponent<DailyQuestFinishCropAnyExercise>(1);
    quests->elements = {anyCrop};
    Load({farmRecipes, bakeryRecipes, npeFarmRecipes, npeBakeryRecipes, farm, bakery, npe, quests});
    // The comparison includes the order: the building's own collection first, then the override
    // for it.
    EXPECT_EQ(anyCrop->collections(), (std::vector<std::shared_ptr<RecipeCollection>>{farmRecipes, npeFarmRecipes}));

    // The next load lists its own configuration only.
    Load({farmRecipes, farm, quests});
    // The same exercise object is loaded again, this time without overrides. Appending to the old
    // list would leave farmRecipes in it twice and keep npeFarmRecipes.
    EXPECT_EQ(anyCrop->collections(), (std::vector<std::shared_ptr<RecipeCollection>>{farmRecipes}));
}

// A composed icon needs both the pattern flag and a source icon, and the female and male versions
// are decided separately. Clothing with only the first icon gets one composed icon and no male
// one.
TEST_F(ProgressionConfigsTest, PatternClothingComposesItsPatternIconsAtInitialisation) {
    // Each icon gets its own id so that the three are distinct objects. The parse result is
    // dereferenced without a check, so the text passed in must be a well-formed id.
    const auto icon = [](const char* guid) { return std::make_shared<Icon>(*korv::Guid::TryParse(guid)); };
    const auto background = icon("00000000-0000-0000-0000-000000000001");
    const auto female = icon("00000000-0000-0000-0000-000000000002");
    const auto male = icon("00000000-0000-0000-0000-000000000003");
    struct Case {
        const char* what;
        bool requirePattern;
        std::shared_ptr<Icon> icon;
        std::shared_ptr<Icon> maleIcon;
        bool composed;
        bool composedMale;
    };
    const Case cases[] = {
        {"pattern with both icons", true, female, male, true, true},
        {"pattern without a male icon", true, female, nullptr, true, false},
        {"pattern without icons", true, nullptr, nullptr, false, false},
        {"plain clothing", false, female, male, false, false},
    };
    for (const Case& c : cases) {
        ClothingData clothing;
        clothing.requirePattern = c.requirePattern;
        // Set in all the cases, including plain clothing, so a background alone is shown not to
        // cause a composed icon.
        clothing.patternBackground = background;
        clothing.icon = c.icon;
        clothing.alternativeMaleIcon = c.maleIcon;
        // Init reads the fields as they are at the time of the call, so the flag, background and
        // icons have to be set before it.
        clothing.Init();
        EXPECT_EQ(clothing.composedPatternIcon() != nullptr, c.composed) << c.what;
        EXPECT_EQ(clothing.composedPatternIconMale() != nullptr, c.composedMale) << c.what;
        // A second initialisation without the icons keeps none of the first one's.
        clothing.icon = nullptr;
        // Both sources are removed while the flag and background stay. Init must then clear its
        // earlier result; if it only wrote when an icon is present, the old composition would
        // survive.
        clothing.alternativeMaleIcon = nullptr;
        clothing.Init();
        // Plain clothing had no composed icon after the first run, so only pattern clothing has
        // something to lose here.
        if (c.requirePattern) {
            EXPECT_EQ(clothing.composedPatternIcon(), nullptr) << c.what;
        }
    }
}

// The older form of the slide lists characters and gives one animation for all of them. AfterLoad
// turns it into one command per character, in list order, each with that animation.
TEST_F(ProgressionConfigsTest, LegacyAnimationSlidesBecomeOneCommandPerCharacter) {
    auto first = Item<CharacterData>(20);
    auto second = Item<CharacterData>(21);
    const korv::ConfigType& characterType = korv::ConfigType::Of<CharacterData>();
    // Builds the array by hand as a parsed file would deliver it. The element type is given with
    // the array, and each character is then added as its own value.
    korv::ConfigValue characters = korv::ConfigValue::Make(korv::ConfigValue::Kind::Array, &characterType);
    for (const auto& character : {first, second}) {
        characters.elements.push_back(korv::ConfigValueTraits<std::shared_ptr<CharacterData>>::Get(character));
    }
    const korv::ConfigValue wave = korv::ConfigValueTraits<CharacterAnimationType>::Get(CharacterAnimationType::Wave);

    PlayCharacterAnimation legacy;
    SetField(legacy, "characters", characters);
    SetField(legacy, "animation", wave);
    // Both legacy fields must be set before this call, since the commands are made from them here:
    // two characters and one Wave become two Wave commands.
    legacy.AfterLoad();
    ASSERT_EQ(legacy.playCommands.size(), 2u);
    EXPECT_EQ(legacy.playCommands[0].character, first);
    EXPECT_EQ(legacy.playCommands[1].character, second);
    EXPECT_EQ(legacy.playCommands[1].animation, CharacterAnimationType::Wave);
    // The old list is read back through its config field and must be empty, so after the
    // conversion the characters are held by the commands alone.
    const korv::ConfigField* legacyField = korv::ConfigType::Of<PlayCharacterAnimation>().FindField("characters");
    EXPECT_TRUE(legacyField->get(&legacy).elements.empty());

    // Commands of the current form are kept as they are.
    PlayCharacterAnimation current;
    // This slide has a command and also the two legacy characters. The existing command takes
    // precedence: converting as well would leave three commands, and replacing would leave two
    // without Dance1.
    current.playCommands = {{second, CharacterAnimationType::Dance1}};
    SetField(current, "characters", characters);
    current.AfterLoad();
    ASSERT_EQ(current.playCommands.size(), 1u);
    EXPECT_EQ(current.playCommands[0].animation, CharacterAnimationType::Dance1);
}

}  // namespace
}  // namespace tamrows::configs
