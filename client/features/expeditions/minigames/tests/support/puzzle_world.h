#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/minigames/puzzle_minigame.h"
#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"
#include "client/features/expeditions/minigames/puzzle_view.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {

// The puzzle on the centre entity (the lagoon's object 3) of an expedition world, and the puzzle
// screen built as its layout does: an overlay canvas over the whole screen holding the board, the
// pieces' container (1800 × 1000, padding 40 left and right) with the piece template at
// `pieceScale`, the drop preview, the picture and the tutorial's marker rectangle. Main thread.
class PuzzleWorld {
public:
    using Cells = std::vector<engine::math::Vector2Int>;
    // Two pieces of the same shape (two cells one above the other) side by side: each fits the
    // other's place.
    static const std::vector<Cells> kTwins;

    // Over an expedition world of its own: a puzzle node already paid for (its game opens at
    // once), its completion carried by the node's own client logic (`logic`).
    explicit PuzzleWorld(std::vector<Cells> pieces = kTwins, float pieceScale = 1);
    // Over `world`, whose running expedition already holds `node` and its client behaviour: only
    // the screen and the entity are made (`logic` stays none).
    PuzzleWorld(ExpeditionWorld& world, std::shared_ptr<configs::ENodeMinigame> node, std::vector<Cells> pieces = kTwins,
                float pieceScale = 1);
    ~PuzzleWorld();
    PuzzleWorld(const PuzzleWorld&) = delete;
    PuzzleWorld& operator=(const PuzzleWorld&) = delete;

    // Opens the puzzle and runs frames until the pieces are laid out.
    PuzzleMinigameScreen* Open();
    // The puzzle screen on top, or null.
    PuzzleMinigameScreen* Screen() const;
    PuzzleField& Field() const { return *Screen()->field.Get(); }
    PuzzleView& Piece(std::size_t index) const { return *Screen()->puzzles().at(index).Get(); }

    // The screen point of a cell of the view (its own cells, or the board's).
    static engine::math::Vector2 At(const PuzzleView& view, engine::math::Vector2Int cell);
    // A drag of the piece taken at its cell `grab` and let go over the board cell `target`, the
    // release delivered to whatever the pointer is over, as the input module does.
    void Drag(PuzzleView& piece, engine::math::Vector2Int grab, engine::math::Vector2Int target);
    void Release(PuzzleView& piece, engine::ui::PointerData& pointer);

private:
    std::unique_ptr<ExpeditionWorld> own_;

public:
    ExpeditionWorld& w;
    std::shared_ptr<configs::ENodeMinigame> node;
    std::shared_ptr<ExpeditionClientLogic> logic;
    std::shared_ptr<engine::render::Texture> picture = std::make_shared<engine::render::Texture>("picture", 400, 300);
    std::shared_ptr<engine::render::Sprite> sprite = std::make_shared<engine::render::Sprite>();
    PuzzleMinigame* minigame = nullptr;

private:
    void LoadScreen(float pieceScale);
    void Place(const std::vector<Cells>& pieces);
    template <class T>
    static korv::Task<bool> Sent(std::shared_ptr<T> request) {
        if (request == nullptr) co_return false;
        co_await *request;
        co_return true;
    }
};

}  // namespace tamrows::client::testing
