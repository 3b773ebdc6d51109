#pragma once

#include <array>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/ui_blueprint.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {

class PuzzleMinigameScreen;

// An ordering of cells, for maps keyed by cell.
struct HexCellLess {
    bool operator()(engine::math::Vector2Int a, engine::math::Vector2Int b) const {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }
};

// Cells of a jigsaw puzzle drawn as one UI graphic: each cell a flat-topped hexagon of size 65
// showing its part of the picture, with a bevel on the sides that face no cell of the view. The
// board, every piece and the drop preview are such views. The view's rectangle follows the drawn
// cells a frame after each rebuild; only touches over its own cells hit it. A piece is dragged
// for its screen (found among the parents). Main thread.
class PuzzleView : public engine::ui::UiGraphic,
                   public engine::ui::BeginDragReceiver,
                   public engine::ui::DragReceiver,
                   public engine::ui::EndDragReceiver {
public:
    static constexpr float Size = 65;
    // The bevel's width: its inner hexagon has size 55.
    static constexpr float ChamferSize = 10;
    static const std::array<engine::math::Vector2Int, 6> Neighbours;
    // Per side, the corrections of the bevel's inner corners where the next (first point) or the
    // previous (second point) side is shared with a neighbour.
    static const std::array<std::pair<engine::math::Vector3, engine::math::Vector3>, 6> ChamferOffsets;
    // The sides drawn in the light bevel colour.
    static const std::vector<int> LightSides;

    // Authored: the picture spread over the whole view (true) or the same centred patch on every
    // cell (false), the picture, the bevel and its colours.
    bool useUvOffset = true;
    const engine::render::Texture* texture = nullptr;
    bool showChamfer = false;
    engine::math::Color lightChamferColor{1, 1, 1, 1};
    engine::math::Color darkChamferColor{0, 0, 0, 1};

    PuzzleView() = default;
    PuzzleView(const PuzzleView& other);

    // The cells drawn.
    const std::vector<engine::math::Vector2Int>& hexes() const { return hexes_; }
    // Remembers the current scale as the resting one, takes the piece's cells and the picture and
    // finds the screen among the parents.
    void Init(const std::vector<engine::math::Vector2Int>& cells, const engine::render::Texture* picture);
    // Draws these cells instead.
    void Init(const std::vector<engine::math::Vector2Int>& cells);
    // Draws nothing.
    void Clear();
    // Moves the view to the local position, which becomes its resting place.
    void SetPosition(engine::math::Vector3 position);
    // Moves the view to the local position; the resting place stays.
    void SetLocalPosition(engine::math::Vector3 position) { MoveTo(position); }
    // Back to the resting place and scale.
    void ResetPosition();
    // Shown or hidden through a group fader made on the first call.
    void SetVisible(bool visible);
    // The cell under the screen point in the view's own rectangle.
    engine::math::Vector2Int GetHexPosition(engine::math::Vector2 screen) const;
    // The running extent of the drawn faces (x starts at [0, 0], y empty; never reset).
    float minX() const { return _minX; }
    float minY() const { return _minY; }
    float maxX() const { return _maxX; }
    float maxY() const { return _maxY; }
    engine::math::Vector3 defaultPosition() const { return _defaultPosition; }
    engine::math::Vector3 defaultScale() const { return _defaultScale; }

    // The picture, else the white texture.
    const engine::render::Texture& DrawnTexture() const override;
    // Faces and bevels of the cells in list order (see the class comment).
    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;
    // A hit only over one of the view's cells.
    bool HitTest(engine::math::Vector2 screen, const engine::view::Camera* camera) const override;

    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;
    // A frame after a rebuild: the rectangle wraps the drawn cells without moving them.
    void OnFrame() override;

    BOOST_DESCRIBE_CLASS(PuzzleView, (engine::ui::UiGraphic),
                         (useUvOffset, showChamfer, lightChamferColor, darkChamferColor), (), ())

private:
    // The uv of a vertex of the cell `cell` (see the uv rule).
    engine::math::Vector2 Uv(engine::math::Vector3 vertex, engine::math::Vector2Int cell) const;
    bool Holds(engine::math::Vector2Int cell) const;
    void Widen(engine::math::Vector3 vertex);
    // Moves the object (and its rectangle) to the local position.
    void MoveTo(engine::math::Vector3 local);

    std::vector<engine::math::Vector2Int> hexes_;
    engine::math::Vector3 _dragOffset{};
    float _minX = 0;
    float _minY = std::numeric_limits<float>::max();
    float _maxX = 0;
    float _maxY = -std::numeric_limits<float>::max();
    engine::math::Vector3 _defaultPosition{};
    engine::math::Vector3 _defaultScale{1, 1, 1};
    engine::core::ObjectRef<PuzzleMinigameScreen> _screen;
    // A rebuild whose size update waits for the next frame.
    bool sizePending_ = false;
};

// The board of the puzzle: its cells, drawn by `fieldView`, and which piece covers each. It
// receives the drops of pieces. Main thread.
class PuzzleField : public BoundView<PuzzleMinigameScreen>, public engine::ui::DropReceiver {
public:
    engine::core::ObjectRef<PuzzleView> fieldView;

    PuzzleField() = default;
    PuzzleField(const PuzzleField& other) : BoundView(other), fieldView(other.fieldView) {}

    // True when no cell is covered.
    bool IsEmpty() const { return _placedHexes.empty(); }
    // True when every board cell is covered.
    bool IsFull() const;
    const std::vector<engine::math::Vector2Int>& cells() const { return _field; }
    // The piece covering the cell, or null.
    PuzzleView* PieceAt(engine::math::Vector2Int cell) const;
    // The board's cells, drawn by the field view.
    void Init(const std::vector<engine::math::Vector2Int>& cells);
    // Forgets the board and its covering (the drawing stays).
    void Clear();
    // Covers the targets place + h − offset of the piece's cells h: all of them must lie on the
    // board and be free, else nothing changes and the answer is false.
    bool PlaceHexGroup(engine::math::Vector2Int place, engine::math::Vector2Int offset, PuzzleView& piece);
    // The piece's cells are free again.
    void OnPuzzleStartMove(PuzzleView& piece);
    // A piece dropped over the board snaps onto the cells under it, or goes back to its resting
    // place; covering the last cell wins the owner's game.
    void OnDropped(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(PuzzleField, (), (fieldView), (), ())

private:
    std::map<engine::math::Vector2Int, engine::core::ObjectRef<PuzzleView>, HexCellLess> _placedHexes;
    std::vector<engine::math::Vector2Int> _field;
};

}  // namespace tamrows::client
