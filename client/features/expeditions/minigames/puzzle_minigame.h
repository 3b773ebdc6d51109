#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/text/lkey_field.h"
#include "client/world/world_fields.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace tamrows::client {

// The map entity of a hex jigsaw puzzle: the picture and its pieces. The board is the union of
// the pieces. A tap opens the puzzle screen. Main thread.
class PuzzleMinigame : public MinigameBehaviour {
public:
    // One piece: its axial cells in board coordinates.
    class PuzzleData {
    public:
        std::vector<engine::math::Vector2Int> hexes;

        // "Puzzle ".
        std::string ToString() const { return "Puzzle "; }
        // Removes the cell when the piece holds it, else appends it (the authoring toggle).
        void AddOrRemoveHex(engine::math::Vector2Int hex);

        BOOST_DESCRIBE_CLASS(PuzzleData, (), (hexes), (), ())
    };

    // Authored: the picture and the pieces.
    SpriteField texture;
    std::vector<PuzzleData> puzzles;

    // The picture's texture, or null.
    const engine::render::Texture* picture() const { return texture.sprite != nullptr ? texture.sprite->texture : nullptr; }
    // A new list of the cells of all pieces, piece after piece, each in its own order.
    std::vector<engine::math::Vector2Int> field() const;

    // Opens the puzzle screen for this entity.
    void Tap(engine::ui::PointerData* pointer) override;

    BOOST_DESCRIBE_CLASS(PuzzleMinigame, (MinigameBehaviour), (texture, puzzles), (), ())
};

}  // namespace tamrows::client
