/*
 * Puts a puzzle on an entity, builds its screen in code and plays drags on it without an input
 * module. Both constructors load the screen and then place the puzzle; they differ in who owns the
 * expedition world and its service callbacks. A test calls Open first, since Field and Piece read
 * from the screen on top, and then Drag, which turns cells into screen points and ends in Release.
 */
#include "client/features/expeditions/minigames/tests/support/puzzle_world.h"

#include <utility>

#include "client/features/expeditions/minigames/hex_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/scene/scene_utils.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world/world_services.h"
#include "engine/content/detail/copy_fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

namespace {

using engine::core::SceneObject;
using engine::math::Vector2;

engine::ui::UiRect& AddRect(SceneObject& object, Vector2 size) {
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.sizeDelta = size;
    return rect;
}

}  // namespace

// Adding (1, -1) to the first piece's cells gives the second's: {0, 0} becomes {1, -1} and {0, 1}
// becomes {1, 0}.
const std::vector<PuzzleWorld::Cells> PuzzleWorld::kTwins = {{{0, 0}, {0, 1}}, {{1, -1}, {1, 0}}};

// w refers to *own_, which works because own_ is declared, and so initialised, before w. The
// callbacks set below capture this, one reason the class cannot be copied.
PuzzleWorld::PuzzleWorld(std::vector<Cells> pieces, float pieceScale) : own_(std::make_unique<ExpeditionWorld>()), w(*own_) {
    node = configs::testing::MakeNode<configs::ENodeMinigame>(1, "puzzle");
    w.Run({node});
    w.Record(*node);
    logic = std::make_shared<ExpeditionClientLogic>(node);
    WorldServices& world = WorldServices::Current();
    world.startExpeditionNode = [this](const configs::ExpeditionNode&) { return Sent(logic->Start()); };
    world.completeExpeditionNode = [this](const configs::ExpeditionNode&) { return Sent(logic->Complete(0, 0)); };
    LoadScreen(pieceScale);
    Place(pieces);
}

PuzzleWorld::PuzzleWorld(ExpeditionWorld& world, std::shared_ptr<configs::ENodeMinigame> puzzle, std::vector<Cells> pieces,
                         float pieceScale)
    : w(world), node(std::move(puzzle)) {
    LoadScreen(pieceScale);
    Place(pieces);
}

// With a borrowed world own_ is null and the services are left alone, as they belong to whoever
// set them up.
PuzzleWorld::~PuzzleWorld() {
    if (own_ != nullptr) WorldServices::Reset();
}

void PuzzleWorld::Place(const std::vector<Cells>& pieces) {
    sprite->texture = picture.get();
    // The node, sprite and pieces are filled in inside the callback, so the behaviour already has
    // them when the entity attaches it.
    EntityController& entity = w.CentreEntity("Puzzle", [&](EntityController& e) {
        auto& puzzle = e.Owner().Add<PuzzleMinigame>();
        puzzle.node = node;
        puzzle.texture.sprite = sprite;
        for (const Cells& cells : pieces) puzzle.puzzles.push_back({cells});
    });
    minigame = entity.GetBehaviour<PuzzleMinigame>();
}

void PuzzleWorld::LoadScreen(float pieceScale) {
    engine::core::ObjectTable& table = w.entities.world.table();
    const engine::core::SceneHandle scene = table.CreateScene();
    const engine::core::SceneHandle previous = table.RootScene();
    table.SetRootScene(scene);
    SceneObject& object = table.Create("PuzzleMinigameScreen");
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    object.Add<engine::ui::Canvas>();
    object.Add<engine::ui::GraphicHitTester>();
    // Attached unread, so that the references to the board, pieces and preview can be set first;
    // FinishRead below completes the screen once they are all in place.
    auto& screen = object.AttachUnread(std::make_unique<PuzzleMinigameScreen>(),
                                       &engine::content::detail::CopyDescribed<PuzzleMinigameScreen>,
                                       &engine::content::detail::RemapDescribed<PuzzleMinigameScreen>);
    SceneObject& board = table.Create("Board", &object);
    AddRect(board, {100, 100});
    auto& boardView = AddRead<PuzzleView>(board);
    boardView.showChamfer = true;
    auto& field = AddRead<PuzzleField>(board);
    field.fieldView = &boardView;
    SceneObject& container = table.Create("Pieces", &object);
    auto& containerRect = AddRect(container, {1800, 1000});
    SceneObject& piece = table.Create("Piece", &container);
    AddRect(piece, {100, 100});
    piece.localScale = {pieceScale, pieceScale, 1};
    AddRead<PuzzleView>(piece).showChamfer = true;
    SceneObject& preview = table.Create("Preview", &object);
    AddRect(preview, {100, 100});
    auto& previewView = AddRead<PuzzleView>(preview);
    // The preview lies over the board during a drag. If it took hits, it could come first in the
    // list Release reads and keep the drop from the board.
    previewView.hitTarget = false;
    SceneObject& image = table.Create("Picture", &object);
    AddRect(image, {100, 100});
    auto& pictureView = AddRead<engine::ui::TextureImage>(image);
    image.SetActive(false);
    SceneObject& marker = table.Create("Marker", &object);
    screen.field = &field;
    screen.puzzlePref = piece.Get<PuzzleView>();
    screen.puzzlesContainer = &containerRect;
    screen.template_ = &previewView;
    screen.puzzleImage = &pictureView;
    screen.tutorialContainer = &AddRect(marker, {10, 10});
    screen.padding = {40, 40, 0, 0};
    table.FinishRead(object, object.ActiveSelf(), {&screen});
    table.SetRootScene(previous);
    GUIProvider::HandleLoadedScene<PuzzleMinigameScreen>(scene);
}

// The task from Show is dropped and the frames do the waiting. The result is null if the puzzle
// screen is not on top by then.
PuzzleMinigameScreen* PuzzleWorld::Open() {
    (void)PuzzleMinigameScreen::Show(*minigame);
    w.Frames(4);
    return Screen();
}

PuzzleMinigameScreen* PuzzleWorld::Screen() const { return w.entities.screens->GetTopScreen<PuzzleMinigameScreen>(); }

// The cell is converted through the view's own object, so take the point anew after a piece has
// moved.
Vector2 PuzzleWorld::At(const PuzzleView& view, engine::math::Vector2Int cell) {
    return SceneUtils::GetScreenPos(view.Owner(), HexUtils::HexToLocal(cell));
}

void PuzzleWorld::Drag(PuzzleView& piece, engine::math::Vector2Int grab, engine::math::Vector2Int target) {
    engine::ui::PointerData pointer;
    pointer.position = At(piece, grab);
    pointer.dragObject = &piece.Owner();
    piece.OnBeginDrag(pointer);
    pointer.position = At(*Field().fieldView.Get(), target);
    piece.OnDrag(pointer);
    Release(piece, pointer);
}

// Only the frontmost hit is offered the drop, and with no hit the piece just gets OnEndDrag. The
// drop goes first, so the receiver has dealt with the piece before its drag ends.
void PuzzleWorld::Release(PuzzleView& piece, engine::ui::PointerData& pointer) {
    std::vector<engine::ui::UiHit> hits;
    engine::ui::GraphicHitTester::HitAll(pointer.position, hits);
    if (!hits.empty()) {
        engine::ui::Dispatch<engine::ui::DropReceiver>(hits.front().object, pointer,
                                                       [](engine::ui::DropReceiver& r, engine::ui::PointerData& d) { r.OnDropped(d); });
    }
    piece.OnEndDrag(pointer);
    w.Frames(2);
}

}  // namespace tamrows::client::testing
