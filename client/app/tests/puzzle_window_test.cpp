// The hex jigsaw puzzle of the sample's lagoon trip, opened in the client's window over the home for
// a puzzle entity made on the spot with the lagoon puzzle's node (its fee taken beforehand on the
// client's record, so the game opens at once) and the lagoon picture: the board's and the pieces'
// meshes are drawn by the window's renderer and read back from the screenshot.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/sprite.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<configs::ENodeMinigame> LagoonPuzzle() {
    for (const auto& expedition : configs::GameData::All<configs::ExpeditionData>()) {
        if (expedition == nullptr || expedition->assetName != "LagoonTrip") continue;
        for (const auto& node : expedition->elements) {
            if (auto puzzle = std::dynamic_pointer_cast<configs::ENodeMinigame>(node); puzzle != nullptr && puzzle->name() == "LagoonPuzzle") {
                return puzzle;
            }
        }
    }
    return nullptr;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The puzzle entity's behaviour lives as long as the run.
PuzzleMinigame* puzzle = nullptr;

// Opens the puzzle once the lagoon trip runs: false until then.
bool OpenPuzzle() {
    const std::shared_ptr<configs::ENodeMinigame> node = LagoonPuzzle();
    auto* main = ScreenController::Current<MainScreen>();
    if (node == nullptr || main == nullptr) return false;
    const modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
    bool started = false;
    for (const auto& [expedition, record] : module.expeditions) {
        if (expedition.get() != node->owner() || record == nullptr) continue;
        record->progress.Set(node->fileId, std::make_shared<configs::ExpeditionNodeProgress>());
        started = true;
    }
    if (!started) return false;
    static const std::shared_ptr<engine::render::Sprite> picture = engine::render::Sprite::FromPng(
        Read(engine::testing::SourceTree() / "content/bundles/world_lagoon/b167b0a1c2d34e5f8a9b0c1d2e3f4a02.png"), "lagoon picture");
    puzzle = &main->Owner().Table().Create("Lagoon puzzle").Add<PuzzleMinigame>();
    puzzle->node = node;
    puzzle->texture.sprite = picture;
    const std::array<std::array<engine::math::Vector2Int, 3>, 2> pieces{{{{{-2, 0}, {-2, 1}, {-2, 2}}}, {{{1, -2}, {2, -2}, {2, -1}}}}};
    for (const auto& cells : pieces) puzzle->puzzles.push_back({{cells.begin(), cells.end()}});
    (void)PuzzleMinigameScreen::Show(*puzzle);
    return true;
}

struct Pixel {
    int r, g, b;
};

Pixel At(const engine::render::Texture::Decoded& picture, int x, int yFromTop) {
    const std::size_t at = (static_cast<std::size_t>(yFromTop) * picture.width + x) * 4;
    return {picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]};
}

bool Near(Pixel p, Pixel q, int tolerance) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

class PuzzleWindowTest : public testing::ScreenWindowTest {
protected:
    PuzzleWindowTest() : ScreenWindowTest("puzzle-window") {}
};

// The board's cells are drawn in the board's colour in the middle of the window; the two pieces
// show the picture's sea in the window's left and right thirds, beside the board.
TEST_P(PuzzleWindowTest, TheBoardAndThePiecesAreDrawnApartWithThePicture) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "puzzle_minigame_screen.png";
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(folder, shot, &OpenPuzzle, testing::TopScreen<PuzzleMinigameScreen>);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the puzzle never came";
    testing::ExpectScreenDrawn(run, {"Lagoon puzzle", "Close"}, shot, "TAMROWS_PUZZLE_SCREENSHOTS");
    const auto picture = engine::render::Texture::DecodePng(Read(shot));
    ASSERT_EQ(picture.width, 1280);
    // The board's face colour on the centre of its cell (−2, 1): 195 units left of the middle, a
    // GUI unit two thirds of a pixel.
    const Pixel board = At(picture, 640 - 130, 360);
    EXPECT_TRUE(Near(board, {41, 77, 92}, 16)) << board.r << " " << board.g << " " << board.b;
    // Pixels of the picture's sea and sky (blue above red and green), counted in each third.
    int left = 0, right = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Pixel p = At(picture, x, y);
            const bool pictured = p.b > 150 && p.b > p.r + 60;
            if (!pictured) continue;
            if (x < 420) ++left;
            if (x >= 860) ++right;
        }
    }
    EXPECT_GT(left, 500) << "the left piece shows the picture";
    EXPECT_GT(right, 500) << "the right piece shows the picture";
}

INSTANTIATE_TEST_SUITE_P(Puzzle, PuzzleWindowTest, ::testing::Range<std::size_t>(0, 1));

}  // namespace
}  // namespace tamrows::client
