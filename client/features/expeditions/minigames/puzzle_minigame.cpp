/*
 * Stores a hex jigsaw as one list of cells per piece, joins these lists into the board, and opens
 * the puzzle screen on a tap.
 */
#include "client/features/expeditions/minigames/puzzle_minigame.h"

#include <algorithm>

#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"

namespace tamrows::client {

void PuzzleMinigame::PuzzleData::AddOrRemoveHex(engine::math::Vector2Int hex) {
    const auto found = std::find(hexes.begin(), hexes.end(), hex);
    if (found != hexes.end()) {
        hexes.erase(found);
    } else {
        hexes.push_back(hex);
    }
}

std::vector<engine::math::Vector2Int> PuzzleMinigame::field() const {
    std::vector<engine::math::Vector2Int> cells;
    // Nothing is merged here: a cell held by two pieces appears twice in the result.
    for (const PuzzleData& piece : puzzles) cells.insert(cells.end(), piece.hexes.begin(), piece.hexes.end());
    return cells;
}

void PuzzleMinigame::Tap(engine::ui::PointerData*) { (void)PuzzleMinigameScreen::Show(*this); }

}  // namespace tamrows::client
