#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/features/expeditions/minigames/puzzle_minigame.h"
#include "client/features/expeditions/minigames/puzzle_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/audio_clip.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}
namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// Space kept free inside the pieces' container, per edge.
struct PuzzlePadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};
BOOST_DESCRIBE_STRUCT(PuzzlePadding, (), (left, right, top, bottom))

// The hex jigsaw puzzle of a PuzzleMinigame: the pieces stand in two columns beside the empty
// board; a piece dragged over the board shows where it would land and snaps there when all its
// cells fall on free board cells (any free fit counts). Covering the last cell shows the whole
// picture and completes the node at once. The back key leaves at any moment; an outside tap only
// after the win. The board, the preview and the pieces' container share one local origin, on
// which the screen's own rectangle is centred too. Main thread.
class PuzzleMinigameScreen : public MinigameScreen<PuzzleMinigame> {
public:
    // Declared for the layouts; no flow shows it.
    static inline korv::localization::Lkey<int, int> UserEnergy = "Энергии у вас [0] / [1]";
    static inline korv::localization::Lkey<> HelpMessage =
        "Собери картинку, перетаскивая детали головоломки в рамку в центре экрана. Когда детали встанут на свои места, "
        "ты узнаешь секрет этого места!";
    // The static keys, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    // Authored. `template_` is the drop preview over the board (the layout's "template").
    engine::core::ObjectRef<LText> title;
    PuzzlePadding padding;
    engine::core::ObjectRef<PuzzleField> field;
    engine::core::ObjectRef<PuzzleView> puzzlePref;
    engine::core::ObjectRef<engine::ui::UiRect> puzzlesContainer;
    engine::core::ObjectRef<PuzzleView> template_;
    engine::core::ObjectRef<ClickHandler> energyClickHandler;
    engine::core::ObjectRef<engine::ui::TextureImage> puzzleImage;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    engine::core::ObjectRef<engine::ui::UiRect> tutorialContainer;
    AssetReference<AudioClip> dragSound, dropSound, completeSound;
    UIAnimationReference completeAnimation;

    PuzzleMinigameScreen() = default;
    PuzzleMinigameScreen(const PuzzleMinigameScreen& other);

    // The pieces still on the screen.
    const std::vector<engine::core::ObjectRef<PuzzleView>>& puzzles() const { return puzzles_; }
    // The board cell of the last preview update; (0, 0) at first, kept across drags.
    engine::math::Vector2Int lastPlacePosition() const { return _lastPlacePosition; }

    // Opens the puzzle for the entity.
    static GUIPromise<PuzzleMinigameScreen> Show(PuzzleMinigame& minigame);
    // The title, the board and one hidden piece per piece of the entity; the column layout a frame
    // later; then the entry flow.
    void SetData(PuzzleMinigame& data) override;
    // The pieces show.
    void StartGame() override;
    // The pieces go and the board forgets its covering; then the base close.
    void Close() override;
    // Leaves at once, won or not.
    void OnBackButtonPress() override { Close(); }
    // The help text in a tooltip to the right of the help button.
    void HelpButtonOnClick();

    // A piece is picked up: its cells free, no piece takes touches (the board takes the drop).
    void OnPuzzleStartDrag(PuzzleView& piece);
    // The preview shows the board cells the piece would cover under the pointer.
    void OnPuzzleDrag(PuzzleView& piece, engine::math::Vector2 pointer);
    // Pieces take touches again; the preview is cleared.
    void OnPuzzleEndDrag(PuzzleView& piece);
    // The win: the pieces give way to the whole picture and the node's completion is sent.
    void OnPuzzleComplete();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PuzzleMinigameScreen, (),
                         (title, padding, field, puzzlePref, puzzlesContainer, template_, energyClickHandler, puzzleImage,
                          helpButton, tutorialContainer, dragSound, dropSound, completeSound, completeAnimation),
                         (), ())

private:
    // Waits a frame and that frame's end, then places the pieces in two columns.
    engine::loop::RoutineTask LayoutPieces();
    void PlaceColumns();
    void DestroyPieces();
    void SetPiecesTakeTouches(bool take);

    std::vector<engine::core::ObjectRef<PuzzleView>> puzzles_;
    engine::math::Vector2Int _lastPlacePosition{};
    engine::core::Subscription energyClick_;
    ButtonClickListener helpClick_;
    engine::loop::RoutineHandle layout_;
};

// The puzzle's components, for scene files; its screen's type and static keys, for reflection.
void RegisterPuzzleMinigameTypes(engine::content::ContentTypes& types);
void RegisterPuzzleMinigameReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
