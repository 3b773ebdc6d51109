#include "client/features/expeditions/minigames/swamp_minigame.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/entity/entity_controller.h"
#include "engine/content/content_types.h"
#include "engine/content/read_context.h"
#include "engine/core/object_table.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {

namespace {

using configs::SwampMinigameState;
using configs::testing::MakeNode;

// A swamp of `length` rows and 5 lanes on the centre entity, two coins a try, with three tile
// templates and a fog template; the node's client logic is its live behaviour once `live`.
struct SwampWorld {
    explicit SwampWorld(std::int32_t start = 2, bool tutorial = false, std::int32_t length = 3) {
        node = MakeNode<configs::ENodeSwampMinigame>(1, "swamp");
        node->length = length;
        node->width = 5;
        node->initialPos = start;
        node->tutorial = tutorial;
        node->tryCost = configs::ItemStack::Money(2);
        // Every try decides by the rules alone: the crossing may take any number of tries.
        node->minStep = 0;
        node->maxStep = 1;
        // A later node keeps the expedition running after the crossing.
        w.Run({node, MakeNode<configs::ENodeCharacterMilestone>(2, "later")});
        logic = std::make_shared<ExpeditionClientLogic>(node);
        HomeServices::Current().nodeProcessor = [this](const configs::ExpeditionNode& asked) {
            return live && &asked == node.get() ? std::static_pointer_cast<ExpeditionBehaviour>(logic) : nullptr;
        };
        SetMoney(100);
        UserGlobal::EnsureEnoughInProgress = -1;
    }
    ~SwampWorld() { UserGlobal::EnsureEnoughInProgress = 0; }

    // Places the swamp; `fields` (a scene file's fields object) is read into it first, as the
    // scene reader does.
    SwampMinigameBehaviour& Place(const char* fields = nullptr) {
        EntityController& entity = w.CentreEntity("Swamp", [this, fields](EntityController& e) {
            engine::core::ObjectTable& table = w.entities.world.table();
            auto& swamp = e.Owner().Add<SwampMinigameBehaviour>();
            if (fields != nullptr) {
                engine::content::ContentTypes types;
                RegisterSwampMinigameTypes(types);
                engine::content::ReadContext context("Lagoon.scene", &types);
                types.FindFiller("SwampMinigameBehaviour")(swamp, boost::json::parse(fields), context);
                EXPECT_TRUE(context.Warnings().empty());
            }
            swamp.node = node;
            swamp.length = node->length;
            swamp.width = node->width;
            swamp.initialPosition = node->initialPos;
            for (const char* name : {"Reeds", "Log", "Stone"}) {
                engine::core::SceneObject& templ = table.Create(name, &e.Owner());
                templ.Add<engine::render::SpriteDisplay>();
                swamp.segmentPrototype.push_back(&templ.Add<SwampMinigamePathSegment>());
            }
            engine::core::SceneObject& fog = table.Create("Fog", &e.Owner());
            fog.Add<engine::render::SpriteDisplay>();
            swamp.cloudPrototype = &fog;
        });
        swamp = entity.GetBehaviour<SwampMinigameBehaviour>();
        return *swamp;
    }
    void SetMoney(std::int32_t count) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        w.profile.inventory.NotifyChanges();
    }
    // The tile indices standing tappable on the row, in lane order ("-" for a lane without one).
    std::string Row(std::int32_t row) const {
        std::string shown;
        for (const auto& tile : swamp->visibleSegments.at(static_cast<std::size_t>(row))) {
            const SwampMinigamePathSegment* t = tile.Get();
            if (t == nullptr || !t->spawned()) {
                shown += "-";
            } else {
                shown += t->minigame.Get() != nullptr ? std::to_string(t->index) : "p";
            }
        }
        return shown;
    }
    std::size_t Fog(std::int32_t row) const {
        std::size_t count = 0;
        for (const auto& piece : swamp->clouds.at(static_cast<std::size_t>(row))) count += piece.Get() != nullptr ? 1 : 0;
        return count;
    }
    SwampMinigamePathSegment* Tile(std::int32_t row, std::int32_t lane) const {
        return swamp->visibleSegments.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(lane)).Get();
    }
    // Taps the tile and plays the answer.
    void Try(std::int32_t row, std::int32_t lane) {
        SwampMinigamePathSegment* tile = Tile(row, lane);
        ASSERT_NE(tile, nullptr);
        tile->Tap(nullptr);
        Play();
    }
    // Plays the pending requests and hands the node's record to its behaviour, as the running
    // expedition does.
    void Play() {
        while (!w.sender->pending.empty()) {
            w.PlayNext();
            std::shared_ptr<configs::ExpeditionNodeProgress> record;
            if (w.running->progress.TryGetValue(node->fileId, record)) logic->UpdateProgress(record);
            w.expedition.NotifyChanges();
        }
        w.Frames(3);
    }
    SwampMinigameState Stored() const { return node->GetNodeProgress()->GetExtraOrDefault<SwampMinigameState>(); }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeSwampMinigame> node;
    std::shared_ptr<ExpeditionClientLogic> logic;
    bool live = true;
    SwampMinigameBehaviour* swamp = nullptr;
};

TEST(SwampMinigame, TheCurrentRowShowsTheOpenNeighboursOfTheLaneOnlyInsideTheSwamp) {
    struct Case {
        const char* name;
        std::int32_t lane;
        std::string row;
    };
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
    ASSERT_EQ(s.swamp->currentRow(), 1);
    SwampMinigameState& stored = s.node->GetNodeProgress()->GetOrCreateExtra<SwampMinigameState>();
    // The server's view of a longer game: rows 0 and 1 passed through lanes 1 and 0, lane 0 now,
    // with the forward direction already tried.
    stored.progress = 2;
    stored.sidePos = 0;
    (*stored.history)[0] = 1;
    (*stored.history)[1] = 0;
    stored.stepState = static_cast<configs::SwampMinigameStepState>(1 | 2);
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
    s.Try(0, 2);
    if (s.swamp->currentRow() == 0) s.Try(0, 1);
    if (s.swamp->currentRow() == 0) s.Try(0, 3);
    ASSERT_TRUE(s.node->completed());
    ASSERT_EQ(s.w.Clears().size(), 1u);
    EXPECT_EQ(s.w.Clears()[0]->obstacle.id, SceneId{3});
    // The server's side: the node keeps its crossed state and the swamp is recorded cleared.
    auto kept = std::make_shared<configs::ExpeditionNodeProgress>();
    SwampMinigameState crossed = s.node->GetInitialState();
    crossed.progress = 1;
    kept->x.Set(crossed);
    s.w.running->progress.Set(s.node->fileId, kept);
    s.logic->UpdateProgress(kept);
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
    stored.stepState = static_cast<configs::SwampMinigameStepState>(static_cast<std::int32_t>(stored.stepState) | 2);
    const std::int32_t row = s.swamp->currentRow();
    SwampMinigamePathSegment* ahead = s.Tile(row, stored.sidePos);
    ASSERT_NE(ahead, nullptr);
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
