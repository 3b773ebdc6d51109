/*
 * Runs the jigsaw screen from setup to win. SetData creates a hidden copy of the piece prefab per
 * piece and starts a routine that places them in two columns once their sizes are known; StartGame
 * shows them. During a drag the pieces report here, and the screen frees their cells on the board
 * and redraws the drop preview. The board itself handles the drop and calls OnPuzzleComplete when
 * its last cell is covered. Pieces are held by ObjectRef, so each use first checks that the piece
 * still exists.
 */
#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"

#include <cmath>
#include <memory>
#include <optional>

#include "client/features/expeditions/minigames/hex_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/audio_utils.h"
#include "client/scene/scene_utils.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "shared/profile/system_registration.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

namespace {

// Vertical space between two pieces of the same column, in the container's local units.
constexpr float kColumnGap = 100;

void Play(const AssetReference<AudioClip>& sound) {
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

}  // namespace

korv::localization::StaticKeyClass PuzzleMinigameScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PuzzleMinigameScreen";
    type.fields = {StaticKeyField::Key("UserEnergy", UserEnergy), StaticKeyField::Key("HelpMessage", HelpMessage)};
    return type;
}

// Copies the authored fields only. Pieces, click listeners, the layout handle and the last preview
// cell belong to one running screen and start empty in the copy. A new authored field must be
// added here too, or copies lose it.
PuzzleMinigameScreen::PuzzleMinigameScreen(const PuzzleMinigameScreen& other)
    : MinigameScreen(other), title(other.title), padding(other.padding), field(other.field), puzzlePref(other.puzzlePref),
      puzzlesContainer(other.puzzlesContainer), template_(other.template_), energyClickHandler(other.energyClickHandler),
      puzzleImage(other.puzzleImage), helpButton(other.helpButton), tutorialContainer(other.tutorialContainer),
      dragSound(other.dragSound), dropSound(other.dropSound), completeSound(other.completeSound),
      completeAnimation(other.completeAnimation) {}

GUIPromise<PuzzleMinigameScreen> PuzzleMinigameScreen::Show(PuzzleMinigame& minigame) {
    // The callback keeps an ObjectRef instead of the reference, so an entity that is gone when it
    // runs just leaves the screen without data.
    const engine::core::ObjectRef<PuzzleMinigame> target(&minigame);
    return ShowRaw<PuzzleMinigameScreen>([target](PuzzleMinigameScreen& screen) {
        if (PuzzleMinigame* behaviour = target.Get()) screen.SetData(*behaviour);
    });
}

void PuzzleMinigameScreen::OnCreated() {
    MinigameScreen::OnCreated();
    if (ClickHandler* handler = energyClickHandler.Get()) energyClick_ = handler->callback.AddListener([this] { Close(); });
    helpClick_.Listen(helpButton.Get(), [this] { HelpButtonOnClick(); });
}

void PuzzleMinigameScreen::SetData(PuzzleMinigame& data) {
    if (LText* label = title.Get(); label != nullptr && data.node != nullptr) {
        label->SetText(std::make_shared<korv::localization::Lkey<>>(data.node->title));
    }
    if (PuzzleField* board = field.Get()) board->Init(data.field());
    PuzzleView* prefab = puzzlePref.Get();
    engine::ui::UiRect* container = puzzlesContainer.Get();
    if (prefab != nullptr && container != nullptr) {
        for (const PuzzleMinigame::PuzzleData& piece : data.puzzles) {
            engine::core::SceneObject& copy = engine::core::Instantiate(prefab->Owner(), &container->Owner(), false);
            auto* view = copy.Get<PuzzleView>();
            if (view == nullptr) continue;
            view->Init(piece.hexes, data.picture());
            copy.SetActive(true);
            // Hidden through its alpha while the object stays active, because the piece needs a
            // frame to size its rectangle before the columns can be laid out.
            view->SetVisible(false);
            puzzles_.emplace_back(view);
        }
    }
    if (prefab != nullptr) prefab->Owner().SetActive(false);
    // A layout still waiting from an earlier call is stopped, so that only one routine places the
    // pieces.
    if (layout_) GuiContext::Current().routines().Stop(layout_);
    layout_ = GuiContext::Current().routines().Start(*this, LayoutPieces());
    MinigameScreen::SetData(data);
}

void PuzzleMinigameScreen::StartGame() {
    MinigameScreen::StartGame();
    for (const auto& piece : puzzles_) {
        if (PuzzleView* view = piece.Get()) view->SetVisible(true);
    }
}

engine::loop::RoutineTask PuzzleMinigameScreen::LayoutPieces() {
    // The pieces' rectangles are sized a frame after their first mesh.
    co_yield engine::loop::NextFrame{};
    co_yield engine::loop::EndOfFrame{};
    // The handle is dropped before the work, so a later SetData does not try to stop a routine
    // that has already done its waiting.
    layout_ = {};
    PlaceColumns();
}

void PuzzleMinigameScreen::PlaceColumns() {
    const engine::ui::UiRect* container = puzzlesContainer.Get();
    if (container == nullptr) return;
    std::vector<PuzzleView*> pieces;
    for (const auto& piece : puzzles_) {
        if (PuzzleView* view = piece.Get()) pieces.push_back(view);
    }
    const engine::math::Rect bounds = container->rect();
    const float containerTop = bounds.max().y;
    const float containerHeight = bounds.max().y - bounds.min().y;
    // With an odd count the right column gets the extra piece: 5 pieces give 2 on the left and 3
    // on the right.
    const std::size_t leftCount = pieces.size() / 2;
    const auto placeColumn = [&](std::size_t from, std::size_t to, bool left) {
        float total = 0;
        for (std::size_t i = from; i < to; ++i) {
            const engine::ui::UiRect* rect = pieces[i]->Rect();
            if (rect != nullptr) total += rect->rect().height * pieces[i]->Owner().localScale.y;
        }
        const float count = static_cast<float>(to - from);
        // Centres the column vertically. In a container 800 high, two pieces with a total height
        // of 500 need one gap of 100, which leaves 200 spare, so the column starts 100 below the
        // top.
        float top = containerTop - std::abs(containerHeight - total - (count * kColumnGap - kColumnGap)) / 2;
        for (std::size_t i = from; i < to; ++i) {
            PuzzleView& view = *pieces[i];
            const engine::ui::UiRect* rect = view.Rect();
            if (rect == nullptr) continue;
            const Vector3 scale = view.Owner().localScale;
            const engine::math::Rect own = rect->rect();
            const float width = own.width * scale.x;
            const float height = own.height * scale.y;
            // Pieces line up by their outer edges, not their centres: the left column against the
            // left padding, the right column against the right padding.
            const float centreX = left ? bounds.min().x + padding.left + width / 2 : bounds.max().x - padding.right - width / 2;
            const float centreY = top - height / 2;
            const Vector2 offset = own.centre();
            // SetPosition moves the piece's origin, which is seldom the middle of its rectangle,
            // so the scaled distance between the two is taken off. With centreX -530, offset 40
            // and scale 0.5 the origin goes to -550. The piece also remembers this place as its
            // home for failed drops.
            view.SetPosition({centreX - offset.x * scale.x, centreY - offset.y * scale.y, view.Owner().localPosition.z});
            top -= height + kColumnGap;
        }
    };
    placeColumn(0, leftCount, true);
    placeColumn(leftCount, pieces.size(), false);
}

void PuzzleMinigameScreen::SetPiecesTakeTouches(bool take) {
    for (const auto& piece : puzzles_) {
        if (PuzzleView* view = piece.Get()) view->hitTarget = take;
    }
}

void PuzzleMinigameScreen::OnPuzzleStartDrag(PuzzleView& piece) {
    Play(dragSound);
    // The piece's old cells are freed before it moves, so it can be dropped again on cells it
    // covered itself.
    if (PuzzleField* board = field.Get()) board->OnPuzzleStartMove(piece);
    SetPiecesTakeTouches(false);
}

void PuzzleMinigameScreen::OnPuzzleDrag(PuzzleView& piece, Vector2 pointer) {
    const engine::ui::UiRect* own = Owner().Get<engine::ui::UiRect>();
    std::optional<Vector2> local;
    if (own != nullptr) local = SceneUtils::ScreenToLocalPoint(*own, pointer);
    if (!local) return;
    const Vector2Int at = HexUtils::LocalToHex({local->x, local->y, 0});
    // The preview mesh is rebuilt only when the pointer enters another cell, not on each pointer
    // move.
    if (at == _lastPlacePosition) return;
    _lastPlacePosition = at;
    const Vector2Int under = piece.GetHexPosition(pointer);
    std::vector<Vector2Int> shown;
    if (const PuzzleField* board = field.Get()) {
        const std::vector<Vector2Int>& cells = board->cells();
        for (const Vector2Int h : piece.hexes()) {
            // Keeps the grabbed cell under the pointer. If the pointer is on board cell (3, 1) and
            // holds the piece by its cell (1, 0), the piece's cell (2, 0) lands on (4, 1).
            const Vector2Int target = at + h - under;
            // Cells outside the board are left out, but cells covered by another piece are still
            // shown. The preview therefore does not promise that the drop will fit; PlaceHexGroup
            // decides that.
            if (std::find(cells.begin(), cells.end(), target) != cells.end()) shown.push_back(target);
        }
    }
    if (PuzzleView* preview = template_.Get()) preview->Init(shown);
}

void PuzzleMinigameScreen::OnPuzzleEndDrag(PuzzleView&) {
    Play(dropSound);
    SetPiecesTakeTouches(true);
    if (PuzzleView* preview = template_.Get()) preview->Clear();
}

void PuzzleMinigameScreen::DestroyPieces() {
    for (const auto& piece : puzzles_) {
        if (PuzzleView* view = piece.Get()) engine::core::Destroy(&view->Owner());
    }
    // Emptying the list makes a second call harmless, as when the screen is closed after a win.
    puzzles_.clear();
}

// Called from within the board's OnDropped, and the piece just dropped is among those destroyed
// here, so OnDropped must not use it after this call.
void PuzzleMinigameScreen::OnPuzzleComplete() {
    Play(completeSound);
    (void)completeAnimation.Play();
    Complete();
    DestroyPieces();
    if (PuzzleMinigame* behaviour = minigame.Get()) AwaitableExtensions::Eat(behaviour->Complete());
    if (PuzzleView* preview = template_.Get()) preview->Clear();
    // Looked up again rather than reused, since the entity may have gone away during the calls
    // above.
    PuzzleMinigame* behaviour = minigame.Get();
    if (engine::ui::TextureImage* image = puzzleImage.Get(); image != nullptr && behaviour != nullptr) {
        image->texture = behaviour->picture();
        image->Owner().SetActive(true);
        image->SetNativeSize();
        image->MarkMeshDirty();
    }
}

void PuzzleMinigameScreen::Close() {
    DestroyPieces();
    if (PuzzleField* board = field.Get()) board->Clear();
    MinigameScreen::Close();
}

void PuzzleMinigameScreen::HelpButtonOnClick() {
    // Without a button the tooltip is still shown, but gets no rectangle to stand beside.
    engine::core::SceneObject* button = helpButton.Get();
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(HelpMessage),
                            button != nullptr ? button->Get<engine::ui::UiRect>() : nullptr, nullptr, nullptr, TooltipPosition::Right);
}

void RegisterPuzzleMinigameTypes(engine::content::ContentTypes& types) {
    types.Component<PuzzleMinigame>("PuzzleMinigame");
    types.Component<PuzzleView>("PuzzleView");
    types.Component<PuzzleField>("PuzzleField");
    types.Component<PuzzleMinigameScreen>("PuzzleMinigameScreen");
    types.Invokable<PuzzleMinigameScreen>("HelpButtonOnClick", &PuzzleMinigameScreen::HelpButtonOnClick);
}

void RegisterPuzzleMinigameReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<PuzzleMinigameScreen>("PuzzleMinigameScreen", "tamrows::client::PuzzleMinigameScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PuzzleMinigameScreen::KeyClass));
}

}  // namespace tamrows::client
