/*
 * Draws a group of hex cells as one textured mesh and lets the player drag it, and keeps the
 * board's record of which piece covers which cell. Init stores the cells and builds the mesh,
 * which also measures their extent; OnFrame later turns that extent into the rectangle's size and
 * pivot. Drag events move the piece and are passed on to the screen. On a drop, PuzzleField
 * converts the pointer to cells, then either records the piece and snaps it to the grid or sends
 * it home.
 */
#include "client/features/expeditions/minigames/puzzle_view.h"

#include <algorithm>
#include <optional>

#include "client/features/expeditions/minigames/hex_utils.h"
#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"
#include "client/scene/scene_utils.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

using engine::math::Color32;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;
using engine::ui::UiVertex;

namespace {
// Together with an x of 5 this gives a shift of length 10, the same as the purely horizontal ones.
constexpr float kChamferK = 10 * HexUtils::Cos30;
}  // namespace

// BuildMesh takes entry s as the cell across the edge from corner s to corner s + 1, so this order
// must match the corner order of GetVertices.
const std::array<Vector2Int, 6> PuzzleView::Neighbours = HexUtils::Directions;

// Shifts for the inner corners of a chamfer, by edge: the first for the corner at the edge's end,
// the second for the one at its start. They point in opposite directions.
const std::array<std::pair<Vector3, Vector3>, 6> PuzzleView::ChamferOffsets{{
    {{10, 0, 0}, {-10, 0, 0}},
    {{5, -kChamferK, 0}, {-5, kChamferK, 0}},
    {{-5, -kChamferK, 0}, {5, kChamferK, 0}},
    {{-10, 0, 0}, {10, 0, 0}},
    {{-5, kChamferK, 0}, {5, -kChamferK, 0}},
    {{5, kChamferK, 0}, {-5, -kChamferK, 0}},
}};

const std::vector<int> PuzzleView::LightSides{0, 4, 5};

// The link to the screen, the home position, the resting scale and the measured extent are not
// copied; Init and the layout set them for each piece.
PuzzleView::PuzzleView(const PuzzleView& other)
    : UiGraphic(other), useUvOffset(other.useUvOffset), texture(other.texture), showChamfer(other.showChamfer),
      lightChamferColor(other.lightChamferColor), darkChamferColor(other.darkChamferColor), hexes_(other.hexes_) {}

void PuzzleView::Init(const std::vector<Vector2Int>& cells, const engine::render::Texture* picture) {
    // The current scale becomes the one ResetPosition restores, so call this while the piece is at
    // rest, not during a drag, when the scale is 1. The piece must already have its parent, or the
    // screen is not found.
    _defaultScale = Owner().localScale;
    texture = picture;
    _screen = Owner().FindInParents<PuzzleMinigameScreen>(true);
    Init(cells);
}

// Changes only the cells and keeps picture, scale and screen, which suits the drop preview and the
// board's own view.
void PuzzleView::Init(const std::vector<Vector2Int>& cells) {
    hexes_ = cells;
    // Built at once, so the extent is known and the rectangle follows on the next frame (the
    // screen lays the pieces out once that has happened).
    RebuildMesh();
}

void PuzzleView::Clear() {
    hexes_.clear();
    RebuildMesh();
}

void PuzzleView::MoveTo(Vector3 local) {
    engine::core::SceneObject& self = Owner();
    if (engine::ui::UiRect* rect = Rect()) {
        // The rectangle writes the object's x and y from its anchored position in each layout.
        rect->Place();
        // Shifts by the difference, as the anchored position counts from another origin: moving
        // from local x 20 to 50 turns an anchored x of 300 into 330.
        rect->anchoredPosition.x += local.x - self.localPosition.x;
        rect->anchoredPosition.y += local.y - self.localPosition.y;
    }
    self.localPosition = local;
}

void PuzzleView::SetPosition(Vector3 position) {
    MoveTo(position);
    _defaultPosition = position;
}

void PuzzleView::ResetPosition() {
    MoveTo(_defaultPosition);
    Owner().localScale = _defaultScale;
}

void PuzzleView::SetVisible(bool visible) {
    engine::ui::UiGroup* group = Owner().Get<engine::ui::UiGroup>();
    if (group == nullptr) group = &Owner().Add<engine::ui::UiGroup>();
    group->alpha = visible ? 1.0f : 0.0f;
}

Vector2Int PuzzleView::GetHexPosition(Vector2 screen) const {
    const engine::ui::UiRect* rect = Rect();
    if (rect == nullptr) return HexUtils::LocalToHex({screen.x, screen.y, 0});
    const std::optional<Vector2> local = SceneUtils::ScreenToLocalPoint(*rect, screen);
    // A pointer that cannot be projected gives cell (0, 0), which looks like a real cell, so
    // callers that must tell the two apart need their own check, as OnDropped has.
    return local ? HexUtils::LocalToHex({local->x, local->y, 0}) : Vector2Int{};
}

const engine::render::Texture& PuzzleView::DrawnTexture() const {
    return texture != nullptr ? *texture : engine::render::Texture::White();
}

bool PuzzleView::Holds(Vector2Int cell) const { return std::find(hexes_.begin(), hexes_.end(), cell) != hexes_.end(); }

// The bounds are kept between rebuilds, so the extent does not shrink when later cells cover less.
void PuzzleView::Widen(Vector3 vertex) {
    _minX = std::min(_minX, vertex.x);
    _minY = std::min(_minY, vertex.y);
    _maxX = std::max(_maxX, vertex.x);
    _maxY = std::max(_maxY, vertex.y);
}

Vector2 PuzzleView::Uv(Vector3 vertex, Vector2Int cell) const {
    if (texture == nullptr) return {0, 0};
    // With the offset, the vertex's place on the board picks its part of the picture, so the
    // pieces together form the whole. Without it, each cell shows the middle of the picture.
    if (!useUvOffset) {
        const Vector2 centre = HexUtils::GetHexCenter(cell);
        vertex.x -= centre.x;
        vertex.y -= centre.y;
    }
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // The picture is centred on the origin. At a width of 800, x = 100 gives 0.625, and x = -500
    // would give -0.125 and is clamped to 0.
    return {std::clamp((vertex.x + w / 2) / w, 0.0f, 1.0f), std::clamp((vertex.y + h / 2) / h, 0.0f, 1.0f)};
}

void PuzzleView::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    mesh.Clear();
    const Color32 own = Color32::From(color);
    const Color32 light = Color32::From(lightChamferColor);
    const Color32 dark = Color32::From(darkChamferColor);
    for (const Vector2Int h : hexes_) {
        const std::array<Vector3, 6> outer = HexUtils::GetVertices(h, Size);
        // Triangle indices count from the start of the whole mesh, so the base is read before this
        // cell's corners are added.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const Vector3& v : outer) {
            mesh.AddVertex({v, own, Uv(v, h)});
            Widen(v);
        }
        mesh.AddTriangle(first + 0, first + 1, first + 2);
        mesh.AddTriangle(first + 0, first + 2, first + 5);
        mesh.AddTriangle(first + 5, first + 2, first + 3);
        mesh.AddTriangle(first + 5, first + 3, first + 4);
        if (!showChamfer) continue;
        const std::array<Vector3, 6> inner = HexUtils::GetVertices(h, Size - ChamferSize);
        for (std::size_t s = 0; s < 6; ++s) {
            // An edge shared by two cells of the piece gets no chamfer, so the piece looks like
            // one solid shape.
            if (Holds(h + Neighbours[s])) continue;
            const std::size_t next = (s + 1) % 6;
            // Adding 5 steps back by one without going below zero in unsigned arithmetic: side 0
            // gives 5.
            const std::size_t previous = (s + 5) % 6;
            const bool isLight = std::find(LightSides.begin(), LightSides.end(), static_cast<int>(s)) != LightSides.end();
            const Color32 edge = isLight ? light : dark;
            Vector3 innerNext = inner[next];
            // If the adjoining edge is shared with a cell of this piece, no chamfer meets this one
            // at the corner, so the inner corner is shifted along the edge.
            if (Holds(h + Neighbours[next])) innerNext = innerNext + ChamferOffsets[s].first;
            Vector3 innerThis = inner[s];
            if (Holds(h + Neighbours[previous])) innerThis = innerThis + ChamferOffsets[s].second;
            // The colour runs from the light or dark edge outside to the piece's own colour
            // inside.
            mesh.AddQuad(UiVertex{outer[s], edge, Uv(outer[s], h)}, UiVertex{outer[next], edge, Uv(outer[next], h)},
                         UiVertex{innerNext, own, Uv(innerNext, h)}, UiVertex{innerThis, own, Uv(innerThis, h)});
        }
    }
    sizePending_ = true;
}

void PuzzleView::OnFrame() {
    if (!sizePending_) return;
    sizePending_ = false;
    const float width = _maxX - _minX;
    const float height = _maxY - _minY;
    engine::ui::UiRect* rect = Rect();
    if (rect == nullptr || !(width > 0) || !(height > 0)) return;
    rect->SetSizeKeepingAnchors(engine::ui::Axis::Horizontal, width);
    rect->SetSizeKeepingAnchors(engine::ui::Axis::Vertical, height);
    // Puts the pivot at the mesh's own origin. For x from -100 to 300 the width is 400 and the
    // pivot 0.25, which is 100 from the left edge.
    rect->pivot = {1 - _maxX / width, 1 - _maxY / height};
}

bool PuzzleView::HitTest(Vector2 screen, const engine::view::Camera* camera) const {
    const engine::ui::UiRect* rect = Rect();
    if (rect == nullptr) return false;
    const std::optional<Vector2> local = engine::ui::ScreenToLocal(*rect, screen, camera);
    // The rectangles of irregular pieces can overlap, so a touch counts only on a cell the piece
    // really has.
    return local && Holds(HexUtils::LocalToHex({local->x, local->y, 0})) && UiGraphic::HitTest(screen, camera);
}

void PuzzleView::OnBeginDrag(engine::ui::PointerData& data) {
    engine::core::SceneObject& self = Owner();
    self.localScale = {1, 1, 1};
    if (const engine::ui::UiRect* rect = Rect()) {
        if (const std::optional<Vector3> pointer = SceneUtils::ScreenToWorldPoint(*rect, data.position)) {
            // Remembers where the piece was grabbed, so it follows the pointer without jumping its
            // origin there.
            _dragOffset = self.Position() - *pointer;
        }
    }
    if (PuzzleMinigameScreen* screen = _screen.Get()) screen->OnPuzzleStartDrag(*this);
    self.MoveToLast();
}

void PuzzleView::OnDrag(engine::ui::PointerData& data) {
    engine::core::SceneObject& self = Owner();
    if (const engine::ui::UiRect* rect = Rect()) {
        if (const std::optional<Vector3> pointer = SceneUtils::ScreenToWorldPoint(*rect, data.position)) {
            const Vector3 world = *pointer + _dragOffset;
            const engine::core::SceneObject* parent = self.Parent();
            MoveTo(parent != nullptr ? parent->ToLocalPoint(world) : world);
        }
    }
    hitTarget = false;
    if (PuzzleMinigameScreen* screen = _screen.Get()) screen->OnPuzzleDrag(*this, data.position);
}

void PuzzleView::OnEndDrag(engine::ui::PointerData&) {
    if (PuzzleMinigameScreen* screen = _screen.Get()) screen->OnPuzzleEndDrag(*this);
}

// ---- PuzzleField ----

bool PuzzleField::IsFull() const {
    // An empty board counts as full too; OnDropped asks only after a piece has been placed.
    return std::all_of(_field.begin(), _field.end(), [this](Vector2Int cell) { return _placedHexes.contains(cell); });
}

PuzzleView* PuzzleField::PieceAt(Vector2Int cell) const {
    const auto found = _placedHexes.find(cell);
    return found != _placedHexes.end() ? found->second.Get() : nullptr;
}

void PuzzleField::Init(const std::vector<Vector2Int>& cells) {
    _field = cells;
    if (PuzzleView* view = fieldView.Get()) view->Init(cells);
}

void PuzzleField::Clear() {
    _field.clear();
    _placedHexes.clear();
}

bool PuzzleField::PlaceHexGroup(Vector2Int place, Vector2Int offset, PuzzleView& piece) {
    std::vector<Vector2Int> targets;
    for (const Vector2Int h : piece.hexes()) {
        const Vector2Int t = place + h - offset;
        // One cell off the board or already covered rejects the whole piece. Nothing is recorded
        // until all cells have passed, so a failed drop leaves the board as it was.
        if (std::find(_field.begin(), _field.end(), t) == _field.end() || _placedHexes.contains(t)) return false;
        targets.push_back(t);
    }
    for (const Vector2Int t : targets) _placedHexes[t] = &piece;
    return true;
}

void PuzzleField::OnPuzzleStartMove(PuzzleView& piece) {
    std::erase_if(_placedHexes, [&piece](const auto& entry) { return entry.second.Get() == &piece; });
}

void PuzzleField::OnDropped(engine::ui::PointerData& data) {
    engine::core::SceneObject* dragged = data.dragObject.Get();
    PuzzleView* piece = dragged != nullptr ? dragged->Get<PuzzleView>() : nullptr;
    if (piece == nullptr) return;
    const engine::ui::UiRect* rect = Owner().Get<engine::ui::UiRect>();
    std::optional<Vector2> local;
    if (rect != nullptr) local = SceneUtils::ScreenToLocalPoint(*rect, data.position);
    const Vector2Int place = local ? HexUtils::LocalToHex({local->x, local->y, 0}) : Vector2Int{};
    const Vector2Int offset = piece->GetHexPosition(data.position);
    if (!local || !PlaceHexGroup(place, offset, *piece)) {
        piece->ResetPosition();
        return;
    }
    // Moves the piece's origin by whole cells. Dropped on (2, 1) and held by its cell (1, 0), its
    // origin goes to (1, 1), which puts each cell where PlaceHexGroup recorded it.
    piece->SetLocalPosition(HexUtils::HexToLocal(place - offset));
    if (IsFull()) {
        if (PuzzleMinigameScreen* screen = owner()) screen->OnPuzzleComplete();
    }
}

}  // namespace tamrows::client
