#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/clear_field.h"
#include "client/features/expeditions/minigames/minigame_behaviour.h"
#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/ui_blueprint.h"
#include "engine/audio/source.h"
#include "engine/content/persistent_event.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The clearing mini-game's map behaviour: its content template (a UI object holding a
// ClearField) and the weather and lighting preset applied to the world while it is played. A
// tap opens its screen. Main thread.
class ClearMinigame : public MinigameBehaviour {
public:
    ObjectTemplateReference minigameContent;
    std::shared_ptr<configs::ScenePreset> preset;

    ClearMinigame() = default;
    ClearMinigame(const ClearMinigame& other)
        : MinigameBehaviour(other), minigameContent(other.minigameContent), preset(other.preset) {}

    // Opens ClearMinigameScreen with this behaviour.
    void Tap(engine::ui::PointerData* pointer) override;

    BOOST_DESCRIBE_CLASS(ClearMinigame, (MinigameBehaviour), (minigameContent, preset), (), ())
};

class ClearMinigameScreen;

// The brush of the clearing game: dragged, it follows the finger and clears under its tip
// (`clearPoint`), not under the finger; released, it jumps back. Its drag sound loops while it
// moves and is let run out (its loop stopped) in frames it stands still. Main thread.
class ClearBrush : public BoundView<ClearMinigameScreen>,
                   public engine::ui::PointerDownReceiver,
                   public engine::ui::BeginDragReceiver,
                   public engine::ui::DragReceiver,
                   public engine::ui::EndDragReceiver {
public:
    // Authored.
    engine::core::ObjectRef<engine::ui::UiRect> clearPoint;
    engine::core::ObjectRef<ClearField> clearField;
    AssetReference<AudioClip> brushStartSound;
    AssetReference<AudioClip> brushDragSound;
    AssetReference<AudioClip> brushReleaseSound;
    UIAnimationReference dragAnimation;

    // Run time: the world offset from the pointer to the brush, the brush's resting world
    // position, the screen offset from the pointer to the tip, whether it moved this frame,
    // whether the drag sound is paused, and the source of the looping drag sound.
    engine::math::Vector3 _dragOffset{};
    engine::math::Vector3 _startPosition{};
    engine::math::Vector2 _clearOffset{};
    bool _isDraging = false;
    bool _pauseDraging = false;
    engine::core::ObjectRef<engine::audio::Source> _audio;

    ClearBrush() = default;
    ClearBrush(const ClearBrush& other);

    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;
    // Loads the drag sound once.
    void OnEnabled() override;
    // The drag sound's control after the frame's updates.
    void OnFrameEnd() override;

    // The loaded drag sound (null until it has loaded).
    const std::shared_ptr<const AudioClip>& dragClip() const { return dragClip_; }

    BOOST_DESCRIBE_CLASS(ClearBrush, (),
                         (clearPoint, clearField, brushStartSound, brushDragSound, brushReleaseSound, dragAnimation), (),
                         ())

private:
    korv::Task<void> LoadDragClip();
    std::shared_ptr<const AudioClip> dragClip_;
    bool loading_ = false;
};

// The clearing game's screen: it loads the game's content into `container` under the screen
// lock, applies the game's preset to the world while open, and shows a hint at the start, on
// outside taps of an unfinished game and 10 seconds after each release of the brush. The field's
// completion wins the game; the won screen's close reports it. Main thread.
class ClearMinigameScreen : public MinigameScreen<ClearMinigame> {
public:
    static constexpr float kHintDelay = 10;

    // Authored.
    engine::core::ObjectRef<SimpleAnimation> hintAnimation;
    engine::core::ObjectRef<engine::core::SceneObject> hint;
    engine::core::ObjectRef<engine::core::SceneObject> container;
    // Run time: the loaded content and the preset in force.
    engine::core::ObjectRef<engine::core::SceneObject> minigameContent;
    std::shared_ptr<const configs::ScenePreset> preset;

    ClearMinigameScreen() = default;
    ClearMinigameScreen(const ClearMinigameScreen& other)
        : MinigameScreen(other), hintAnimation(other.hintAnimation), hint(other.hint), container(other.container) {}

    static GUIPromise<ClearMinigameScreen> Show(ClearMinigame& minigame);

    // The entry flow, then the content and the preset (ApplyContent, not awaited).
    void SetData(ClearMinigame& data) override;
    // Under the screen lock: the previous content goes, the template is copied into the container
    // and the first field's completion wins the game; then the preset. Done once in place (a
    // failed load is logged and leaves no content).
    korv::Task<void> ApplyContent(engine::core::ObjectRef<ClearMinigame> data);
    void StartGame() override;
    void ShowHint();
    void HideHint();
    // A drag begins: the pending hint timer stops and the hint goes.
    void OnMoveStart();
    // A drag ended: the hint shows again after kHintDelay seconds unless a drag starts meanwhile.
    void OnMoveFinished();
    void OnGameComplete();
    // A won game closes (and reports); an unfinished one shows the hint.
    void OutsideClick() override;
    // The preset goes, the hint hides, the content goes, then the base close.
    void Close() override;

    // Whether a hint timer is pending.
    bool hintPending() const { return hintPending_; }

    BOOST_DESCRIBE_CLASS(ClearMinigameScreen, (), (hintAnimation, hint, container), (), ())

private:
    engine::loop::RoutineTask HintAfterDelay();
    void DestroyContent();

    engine::loop::RoutineHandle hintTimer_;
    bool hintPending_ = false;
    engine::core::Subscription complete_;
};

// The clearing game's components, for scene files.
void RegisterClearMinigameTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
