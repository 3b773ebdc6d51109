/*
 * Drives the swamp minigame through taps, answered requests and respawns, and checks the grid, the
 * fog, the cost and the requests sent. Rows are compared as short strings, one character per lane,
 * in which the digits 0, 1 and 2 stand for left, ahead and right of the player's lane. Some tests
 * edit the stored state in place to play the server's part, then respawn the swamp or tap a tile
 * that is now out of date. Where a fade or a sinking tile matters, frames are run before the grid
 * is read.
 */
#include "client/features/expeditions/minigames/swamp_minigame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/features/expeditions/minigames/tests/support/swamp_world.h"

namespace tamrows::client::testing {

namespace {

using configs::SwampMinigameState;

TEST(SwampMinigame, TheCurrentRowShowsTheOpenNeighboursOfTheLaneOnlyInsideTheSwamp) {
    struct Case {
        const char* name;
        std::int32_t lane;
        std::string row;
    };
    // A tile's lane is the player's lane plus its index minus one. From lane 0 the left tile would
    // fall on lane -1, so only 1 and 2 remain, on lanes 0 and 1; from lane 4 the right tile would
    // fall on lane 5 and is left out.
    const std::vector<Case> cases = {{"the left edge: ahead and right", 0, "12---"},
                                     {"the middle: left, ahead and right", 2, "-012-"},
                                     {"the right edge: left and ahead", 4, "---01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwampWorld s(c.lane);
        s.Place();
        EXPECT_EQ(s.swamp->currentRow(), 0);
        EXPECT_EQ(s.Row(0), c.row);
        EXPECT_EQ(s.Fog(1), 5u) << "the rows ahead lie under fog";
        EXPECT_EQ(s.Fog(2), 5u);
    }
}

TEST(SwampMinigame, BeforeTheNodeIsLiveAllIsFogAndNothingIsTappableUntilItsBehaviourComes) {
    SwampWorld s;
    s.live = false;
    s.Place();
    EXPECT_EQ(s.swamp->currentRow(), -1);
    EXPECT_EQ(s.swamp->state(), configs::SwampMinigameStepState::All);
    EXPECT_EQ(s.Row(0), "-----");
    EXPECT_EQ(s.Fog(0), 5u);
    s.live = true;
    // Setting live changes nothing by itself; the swamp picks up its behaviour after this
    // notification, and the frames let the fog fade.
    s.w.expedition.NotifyChanges();
    s.w.Frames(30);
    EXPECT_EQ(s.swamp->currentRow(), 0);
    EXPECT_EQ(s.Row(0), "-012-");
    EXPECT_EQ(s.Fog(0), 0u) << "the first row's fog faded and went";
}

TEST(SwampMinigame, OnATutorialNodeTheFirstRowIsFreeItsFirstTileSinksAndTheSecondHolds) {
    SwampWorld s(2, true);
    s.Place();
    EXPECT_EQ(s.swamp->tryCost().amount, 0);
    s.Try(0, 2);
    EXPECT_EQ(s.swamp->currentRow(), 0) << "the first try sinks";
    s.w.Frames(30);
    EXPECT_EQ(s.Row(0), "-0-2-") << "the wrong tile went, the other two stay open";
    // The player is still on lane 2 because the first try sank, so lane 1 is the left tile, index
    // 0.
    s.Try(0, 1);
    EXPECT_EQ(s.swamp->currentRow(), 1) << "the second holds";
    EXPECT_EQ(s.w.profile.inventory.money(), 100) << "the tutorial row cost nothing";
    EXPECT_EQ(s.swamp->tryCost(), configs::ItemStack::Money(2)) << "from row 1 on the node's cost";
    s.w.Frames(30);
    EXPECT_EQ(s.Row(0), "-p---") << "the passed tile stays, inert";
}

TEST(SwampMinigame, RespawningMidGameRebuildsThePassedPathFromHistoryAndTheCurrentRowFromTheStoredState) {
    SwampWorld s(2, true, 4);
    s.Place();
    s.Try(0, 2);
    s.Try(0, 1);
    // The edits below assume a game that has already moved on from row 0.
    ASSERT_EQ(s.swamp->currentRow(), 1);
    SwampMinigameState& stored = s.node->GetNodeProgress()->GetOrCreateExtra<SwampMinigameState>();
    // The server's view of a longer game: rows 0 and 1 passed through lanes 1 and 0, lane 0 now,
    // with the forward direction already tried.
    stored.progress = 2;
    stored.sidePos = 0;
    (*stored.history)[0] = 1;
    (*stored.history)[1] = 0;
    // The two bits close left and ahead. From lane 0 that leaves index 2, which stands on lane 1
    // and gives "-2---".
    stored.stepState = static_cast<configs::SwampMinigameStepState>(1 | 2);
    // The record was edited without any notification, so the spawn is called by hand to rebuild
    // the grid from it.
    s.swamp->OnSpawn();
    s.w.Frames(30);
    EXPECT_EQ(s.swamp->currentRow(), 2);
    EXPECT_EQ(s.Row(0), "-p---");
    EXPECT_EQ(s.Row(1), "p----");
    EXPECT_EQ(s.Row(2), "-2---") << "only the right direction is open";
    EXPECT_EQ(s.Fog(3), 5u);
}

TEST(SwampMinigame, CompletingTheLastRowSendsOneClearAndARespawnAfterTheClearSendsNone) {
    SwampWorld s(2, false, 1);
    s.Place();
    // Which tile holds is not fixed here, so the three open lanes are tried in turn until the row
    // is passed. With a length of 1, a single good step completes the node.
    s.Try(0, 2);
    if (s.swamp->currentRow() == 0) s.Try(0, 1);
    if (s.swamp->currentRow() == 0) s.Try(0, 3);
    ASSERT_TRUE(s.node->completed());
    ASSERT_EQ(s.w.Clears().size(), 1u);
    EXPECT_EQ(s.w.Clears()[0]->obstacle.id, SceneId{3});
    // The server's side: the node keeps its crossed state and the swamp is recorded cleared.
    auto kept = std::make_shared<configs::ExpeditionNodeProgress>();
    SwampMinigameState crossed = s.node->GetInitialState();
    // Progress equal to the length, 1 here, marks the whole swamp as crossed.
    crossed.progress = 1;
    kept->x.Set(crossed);
    s.w.running->progress.Set(s.node->fileId, kept);
    s.logic->UpdateProgress(kept);
    // The id is that of the swamp's own object, the same one the clear request named.
    s.w.scene->progress()->cleared.Set(SceneId{3}, true);
    s.swamp->OnSpawn();
    s.w.Frames(3);
    EXPECT_EQ(s.w.Clears().size(), 1u) << "the clear is already recorded";
    EXPECT_EQ(s.Row(0).find_first_of("012"), std::string::npos) << "no tile is tappable after the end";
    EXPECT_NE(s.Row(0).find('p'), std::string::npos) << "the passed path shows";
}

TEST(SwampMinigame, ARefusedTryReleasesTheLockAndLeavesTheGrid) {
    SwampWorld s;
    s.Place();
    s.Try(0, 1);
    s.w.Frames(30);
    const std::string before = s.Row(s.swamp->currentRow());
    // The server has closed the forward direction since the grid was drawn.
    SwampMinigameState& stored = s.node->GetNodeProgress()->GetOrCreateExtra<SwampMinigameState>();
    // The bit is added with OR so that directions closed earlier stay closed.
    stored.stepState = static_cast<configs::SwampMinigameStepState>(static_cast<std::int32_t>(stored.stepState) | 2);
    // The first try may have held or sunk, so the row and lane are read from the state rather than
    // assumed.
    const std::int32_t row = s.swamp->currentRow();
    SwampMinigamePathSegment* ahead = s.Tile(row, stored.sidePos);
    ASSERT_NE(ahead, nullptr);
    // Tapping directly, not through Try, leaves the request unanswered so that the lock can be
    // seen.
    ahead->Tap(nullptr);
    EXPECT_TRUE(s.w.entities.screens->locked()) << "locked while the try is unanswered";
    s.Play();
    EXPECT_FALSE(s.w.entities.screens->locked());
    EXPECT_EQ(s.swamp->currentRow(), row);
    EXPECT_EQ(s.Row(row), before) << "the grid is not refreshed";
}

TEST(SwampMinigame, ATryWhileAnotherIsInFlightSendsNothing) {
    SwampWorld s;
    s.Place();
    // Both taps come before any answer is played, so the second meets the first still in flight.
    s.Tile(0, 1)->Tap(nullptr);
    s.Tile(0, 2)->Tap(nullptr);
    EXPECT_EQ(s.w.CompleteRequests(), 1u);
    s.Play();
}

// A scene file names the wading character by its config's item id; the swamp takes that config
// when it spawns, and its attractor accepts only a character of it.
TEST(SwampMinigame, TheCharacterNamedInTheSceneFileIsTheOneTheSwampTakes) {
    SwampWorld s;
    auto wader = std::make_shared<configs::CharacterData>();
    wader->itemId = static_cast<korv::ItemId>(12500);
    auto other = std::make_shared<configs::CharacterData>();
    other->itemId = static_cast<korv::ItemId>(12501);
    // The characters must be in the configs before Place, because the swamp looks its character up
    // as it spawns.
    s.w.entities.world.configs->Reload({s.w.entities.world.home, s.w.entities.world.lagoon, s.w.data, wader, other});
    SwampMinigameBehaviour& swamp = s.Place(R"({"attractCharacterId": 12500})");
    EXPECT_EQ(swamp.attractCharacterId, static_cast<korv::ItemId>(12500));
    EXPECT_EQ(swamp.attractCharacter, wader);
    CharacterEntityBehaviour taken;
    taken.character = wader;
    CharacterEntityBehaviour passing;
    passing.character = other;
    EXPECT_TRUE(swamp.Filter(&taken));
    EXPECT_FALSE(swamp.Filter(&passing));
}

}  // namespace

}  // namespace tamrows::client::testing
