#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/cutscene_player.h"
#include "shared/configs/catalog/progression/tests/support/character_world.h"
#include "shared/configs/catalog/progression/tests/support/recording_cutscene_player.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"

namespace tamrows::configs {
namespace {

using testing::RecordingCutscenePlayer;
using Calls = std::vector<std::string>;

class CutsceneTest : public testing::ConfigModelTest {
protected:
    static std::shared_ptr<CharacterTalk> Talk(const char* text) {
        auto talk = std::make_shared<CharacterTalk>();
        talk->talk = std::make_shared<LkeyStory>(text);
        return talk;
    }
    static std::shared_ptr<CutsceneBranch> Branch(std::shared_ptr<CutsceneInstance> cutscene, std::shared_ptr<CutsceneSlide> slide) {
        auto branch = std::make_shared<CutsceneBranch>();
        branch->assetName = "branch";
        branch->targetCutscene = std::move(cutscene);
        branch->targetCutsceneSlide = std::move(slide);
        return branch;
    }
    static std::shared_ptr<CutsceneInstance> Cutscene(std::vector<std::shared_ptr<CutsceneSlide>> slides) {
        auto cutscene = std::make_shared<CutsceneInstance>();
        cutscene->elements = std::move(slides);
        return cutscene;
    }
    // Everything the player is asked while the cutscene plays to its end.
    Calls PlayToEnd(const CutsceneInstance& cutscene) {
        RecordingCutscenePlayer player;
        const CutsceneRoutinePtr routine = cutscene.Play(player);
        RecordingCutscenePlayer::RunToEnd(*routine);
        return player.calls;
    }
};

TEST_F(CutsceneTest, ACompletedBranchWithoutTargetsEndsTheCutsceneAfterThePortraits) {
    auto node = testing::MakeNode<testing::TestCondition>(1, "node");
    auto expedition = testing::MakeExpedition(40, {node});
    auto anna = Item<CharacterData>(30);
    anna->assetName = "anna";
    auto bob = Item<CharacterData>(31);
    bob->assetName = "bob";
    auto branch = Branch(nullptr, nullptr);
    branch->condition = node;
    auto cutscene = Cutscene({branch});
    cutscene->right2 = anna;
    cutscene->left = bob;
    Load({anna, bob, expedition});
    testing::CharacterWorld world;
    world.expeditions.Start(*expedition);

    // Not completed: the branch is passed over, and so the cutscene ends as well.
    RecordingCutscenePlayer player;
    const CutsceneRoutinePtr routine = cutscene->Play(player);
    EXPECT_TRUE(player.calls.empty());  // nothing happens until the player steps it
    ASSERT_TRUE(routine->MoveNext());
    EXPECT_EQ(routine->Current(), nullptr);
    EXPECT_TRUE(player.calls.empty());
    EXPECT_EQ(RecordingCutscenePlayer::RunToEnd(*routine), 3);
    EXPECT_EQ(player.calls, (Calls{"SetCharacter Left bob", "SetCharacter Right2 anna", "Finish"}));

    world.expeditions.ExternalCompleteNode(*node);
    cutscene->elements.push_back(Talk("after"));
    EXPECT_EQ(PlayToEnd(*cutscene), (Calls{"SetCharacter Left bob", "SetCharacter Right2 anna", "Finish"}));
}

TEST_F(CutsceneTest, BranchesJumpWithinAndIntoOtherCutscenes) {
    testing::RecordingLogger logger;
    std::shared_ptr<korv::ILogger> installed(&logger, [](korv::ILogger*) {});
    korv::Logger::SetCurrent(installed);
    auto other = Cutscene({Talk("o1"), Talk("o2")});
    auto back = Talk("b");

    // Into another cutscene without a slide: its first slide on, the rest of the first not played.
    EXPECT_EQ(PlayToEnd(*Cutscene({Talk("a"), Branch(other, nullptr), Talk("skipped")})),
              (Calls{"Talk 0 a", "Talk 0 o1", "Talk 0 o2", "Finish"}));
    // Into another cutscene at one of its slides; a slide it lacks ends the cutscene.
    EXPECT_EQ(PlayToEnd(*Cutscene({Branch(other, other->elements[1]), Talk("skipped")})), (Calls{"Talk 0 o2", "Finish"}));
    EXPECT_EQ(PlayToEnd(*Cutscene({Branch(other, back), Talk("skipped")})), (Calls{"Finish"}));
    EXPECT_TRUE(logger.errors.empty());
    // Within the cutscene, forwards.
    auto target = Talk("t");
    EXPECT_EQ(PlayToEnd(*Cutscene({Branch(nullptr, target), Talk("skipped"), target})), (Calls{"Talk 0 t", "Finish"}));
    // A slide of another cutscene without naming it: logged, and the cutscene ends.
    EXPECT_EQ(PlayToEnd(*Cutscene({Talk("a"), Branch(nullptr, other->elements[0]), Talk("skipped")})), (Calls{"Talk 0 a", "Finish"}));
    EXPECT_EQ(logger.errors,
              (Calls{"Cutscene error: Cutscene branch must have target cutscene to jump to another cutscene (branch)"}));
    korv::Logger::SetCurrent(nullptr);
}

TEST_F(CutsceneTest, ReleasingTheRoutineEarlySkipsTheRestAtMostAHundredSlides) {
    auto anna = Item<CharacterData>(30);
    anna->assetName = "anna";
    auto move = std::make_shared<MoveCharacter>();
    move->character = anna;
    move->moveEvenIfCutsceneSkipped = true;
    auto stay = std::make_shared<MoveCharacter>();
    stay->character = anna;
    // A loop: the move, a slide that stays put when skipped, and a branch back to the move.
    auto cutscene = Cutscene({move, stay, nullptr});
    cutscene->elements[2] = Branch(nullptr, move);
    RecordingCutscenePlayer player;
    CutsceneRoutinePtr routine = cutscene->Play(player);
    ASSERT_TRUE(routine->MoveNext());  // the first step
    ASSERT_TRUE(routine->MoveNext());  // the move plays
    routine.reset();
    ASSERT_EQ(player.calls.size(), 1u + 50u);
    EXPECT_EQ(player.calls[0], "MoveCharacter anna");
    EXPECT_EQ(player.calls[1], "FinalizeMoveCharacter anna");
    EXPECT_EQ(player.calls[50], "FinalizeMoveCharacter anna");

    // After the end the walk finds nothing.
    RecordingCutscenePlayer done;
    const auto single = Cutscene({stay});  // the cutscene outlives its routine
    routine = single->Play(done);
    RecordingCutscenePlayer::RunToEnd(*routine);
    routine->Dispose();
    EXPECT_EQ(done.calls, (Calls{"MoveCharacter anna", "Finish"}));
}

TEST_F(CutsceneTest, SlidesActThroughThePlayer) {
    auto anna = Item<CharacterData>(30);
    anna->assetName = "anna";
    auto text = std::make_shared<CutsceneFullscreenText>();
    text->sound = AssetReference<AudioClip>(*korv::Guid::TryParse("00000000-0000-0000-0000-000000000001"));
    auto focus = std::make_shared<FocusOnEntity>();
    focus->spawnCharacter = anna;
    auto mobile = std::make_shared<MoveMobileEntity>();
    auto sound = std::make_shared<PlaySoundSlide>();
    EXPECT_EQ(PlayToEnd(*Cutscene({text, focus, mobile, sound})),
              (Calls{"PlaySound", "FullscreenText", "ChangeScene", "FocusOn", "SpawnTemporary", "MoveMobileEntity", "PlaySound",
                     "Finish"}));
}

TEST_F(CutsceneTest, AssetsOfBranchingCutscenesAreCollectedOnce) {
    const auto sprite = [](int n) {
        return AssetReference<Sprite>(*korv::Guid::TryParse("00000000-0000-0000-0000-00000000000" + std::to_string(n)));
    };
    auto anna = Item<CharacterData>(30);
    anna->head = sprite(1);
    auto picture = std::make_shared<CutscenePicture>();
    picture->art = sprite(2);
    auto first = Cutscene({picture, nullptr});
    auto second = Cutscene({Branch(first, nullptr), std::make_shared<CutsceneFullscreenText>()});
    first->elements[1] = Branch(second, nullptr);
    first->right = anna;
    CutsceneAssets assets;
    std::vector<const CutsceneInstance*> visited;
    first->CollectAsyncAssets(assets, visited);
    EXPECT_EQ(visited, (std::vector<const CutsceneInstance*>{first.get(), second.get()}));
    // The head, the art, and the text's unset animation.
    EXPECT_EQ(assets.references(), (std::vector<AssetReference<>>{sprite(1), sprite(2), AssetReference<>()}));
    // The two cutscenes branch to each other: the test breaks the cycle it made.
    first->elements[1] = nullptr;
}

}  // namespace
}  // namespace tamrows::configs
