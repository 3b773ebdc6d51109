// The party board opened in the client's window from the packed sample over the home: the screen
// starts a game on opening, and its 36 dots of five colours drop onto the board.
#include <gtest/gtest.h>

#include <set>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/party/canvas_line_view.h"
#include "client/features/retention/party/party_screen.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/hud/main_screen.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/modules/progression/relations.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The party screen once its dots stand on every cell.
engine::core::SceneObject* BoardShown() {
    engine::core::SceneObject* object = TopScreen<PartyScreen>();
    const PartyScreen* screen = object != nullptr ? object->Get<PartyScreen>() : nullptr;
    if (screen == nullptr || screen->IsDotsMoving) return nullptr;
    for (std::int32_t x = 0; x < screen->fieldSize(); ++x) {
        for (std::int32_t y = 0; y < screen->fieldSize(); ++y) {
            if (screen->GetDot(x, y) == nullptr) return nullptr;
        }
    }
    return object;
}

class PartyWindowTest : public testing::ScreenWindowTest {
protected:
    PartyWindowTest() : ScreenWindowTest("party-window") {}
};

// The sample character "Mira".
std::shared_ptr<configs::CharacterRelationsData> Mira() {
    for (const auto& character : configs::GameData::All<configs::CharacterRelationsData>()) {
        if (character != nullptr && character->assetName == "Mira") return character;
    }
    return nullptr;
}

// A party with "Mira" starts, and once it runs the screen opens with a full board of the sample's
// colours, each dot showing its colour's icon; a three-dot chain then draws its line (two quads).
TEST_P(PartyWindowTest, TheBoardFillsWithTheSampleColours) {
    auto start = std::make_shared<modules::Relations::StartParty>();
    const testing::ScreenCase party{"party_screen",
                                    [start] {
                                        if (start->character == nullptr) {
                                            start->character = Mira();
                                            korv::RequestClientExtensions::Run(*start);
                                        }
                                        if (modules::Relations::InstanceReadonly().partyWithCharacter == nullptr) return false;
                                        (void)PartyScreen::Show();
                                        return true;
                                    },
                                    [] {
                                        engine::core::SceneObject* object = BoardShown();
                                        if (object == nullptr) return object;
                                        const PartyScreen& screen = *object->Get<PartyScreen>();
                                        std::set<std::int32_t> colours;
                                        for (const auto& dot : screen.dots) {
                                            EXPECT_EQ(dot->image->sprite, screen.dotsData.at(static_cast<std::size_t>(dot->id())).icon.get());
                                            colours.insert(dot->id());
                                        }
                                        EXPECT_GE(colours.size(), 3u);
                                        EXPECT_EQ(screen.GetPossibleMove().size(), 2u);
                                        // A three-dot chain of the first colour drawn over the board's bottom left
                                        // corner; the picture is taken once its line has been built.
                                        PartyScreen& board = *object->Get<PartyScreen>();
                                        const CanvasLineView* line = board.canvasLine.Get();
                                        EXPECT_NE(line, nullptr);
                                        if (line == nullptr) return object;
                                        if (line->line.empty()) {
                                            const std::int32_t size = board.fieldSize();
                                            for (const PartyScreen::Cell cell : {PartyScreen::Cell{0, 0}, {0, 1}, {1, 1}}) {
                                                board.SetDotData(cell.y * size + cell.x, 0);
                                            }
                                            board.currentDraggingDotId = 0;
                                            board.currentConnection = {{0, 0}, {0, 1}, {1, 1}};
                                            board.RedrawChainLine();
                                            return static_cast<engine::core::SceneObject*>(nullptr);
                                        }
                                        if (line->MeshDirty() || line->Mesh().vertices.size() != 8) return static_cast<engine::core::SceneObject*>(nullptr);
                                        return object;
                                    },
                                    {"Party", "Score:", "Moves:"}};
    // TAMROWS_PARTY_SCREENSHOTS names a folder to keep the picture in, for a look at it.
    testing::RunScreenCase(party, folder, "TAMROWS_PARTY_SCREENSHOTS");
}

// Local play: a party with "Mira" started through StartPartyWith is played to its end by scripted
// drags along the possible move the board shows; every move reaches the Relations module (a
// better result reported on the way) and the end settles the party, which closes the screen.
TEST_P(PartyWindowTest, APartyPlayedToItsEndIsSettled) {
    auto started = std::make_shared<korv::Task<void>>();
    auto best = std::make_shared<configs::PartyCompleteResult>(configs::PartyCompleteResult::None);
    auto moves = std::make_shared<int>(0);
    auto settling = std::make_shared<bool>(false);
    auto watch = std::make_shared<korv::Subscription>();
    const testing::ScreenCase party{
        "party_played",
        [started, best, watch] {
            if (!started->IsValid()) {
                // Every change of the module: the best result it has held.
                *watch = korv::Module<modules::Relations>::Changed([best] {
                    const auto result = modules::Relations::InstanceReadonly().currentPartyResult;
                    if (result > *best) *best = result;
                });
                *started = PartyScreen::StartPartyWith(Mira(), 0);
            }
            return true;
        },
        [started, best, moves, settling]() -> engine::core::SceneObject* {
            if (!started->IsCompleted()) return nullptr;
            EXPECT_FALSE(started->IsFaulted());
            const modules::Relations& relations = modules::Relations::InstanceReadonly();
            if (*settling) {
                // Settled: the module holds no running party and the screen has closed.
                if (relations.partyWithCharacter != nullptr || TopScreen<PartyScreen>() != nullptr) return nullptr;
                EXPECT_EQ(*moves, 15);
                EXPECT_GE(*best, configs::PartyCompleteResult::Medium) << "two dots a move reach Medium's 300 points";
                return TopScreen<MainScreen>();
            }
            engine::core::SceneObject* object = TopScreen<PartyScreen>();
            PartyScreen* screen = object != nullptr ? object->Get<PartyScreen>() : nullptr;
            // The settlement may be answered in the frame of the last move, closing the screen at once.
            if (screen == nullptr) {
                *settling = *moves > 0;
                return nullptr;
            }
            if (!screen->isGameStarted) {
                *settling = true;
                return nullptr;
            }
            if (!screen->CanMoveDot() || screen->GetPossibleMove().size() != 2) return nullptr;
            const PartyMinigameDot* from = screen->GetPossibleMove()[0].Get();
            const PartyMinigameDot* to = screen->GetPossibleMove()[1].Get();
            const engine::math::Vector3 target = PartyScreen::CellCentre({to->x, to->y});
            screen->BeginDragging(from->x, from->y, from->id());
            screen->DragInProgress(SceneUtils::GetScreenPos(screen->dotContainer->Owner(), target));
            EXPECT_EQ(screen->currentConnection.size(), 2u);
            screen->EndDrag();
            ++*moves;
            return nullptr;
        },
        {}};
    testing::RunScreenCase(party, folder, "TAMROWS_PARTY_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, PartyWindowTest, ::testing::Range<std::size_t>(0, 1),
                         [](const ::testing::TestParamInfo<std::size_t>&) { return std::string("party_screen"); });

}  // namespace
}  // namespace tamrows::client
