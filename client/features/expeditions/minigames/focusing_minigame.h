#pragma once

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/minigame_behaviour.h"
#include "client/features/expeditions/minigames/minigame_screen.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/core/button_click_listener.h"
#include "client/presentation/audio_clip.h"
#include "engine/core/object_ref.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/profile/asset_reference.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The map entity of the focusing game: its picture, brought into focus on the game's screen.
class FocusingMinigame final : public MinigameBehaviour {
public:
    // The picture to bring into focus.
    SpriteField mainImage;

    // Opens the focusing screen with this behaviour.
    void Tap(engine::ui::PointerData* pointer) override;

    BOOST_DESCRIBE_CLASS(FocusingMinigame, (MinigameBehaviour), (mainImage), (), ())
};

// The focusing game: a blurred picture and a lens the player turns by dragging around its centre.
// The picture sharpens as the lens nears a hidden target angle (drawn anew at each opening, the
// lens starting opposite it); within 25 degrees the take-picture button is usable, and taking the
// picture completes the node and closes the screen. Outside taps and the back key never leave the
// game. An idle player sees the hint: at once on a first play, else 10 seconds after the start or
// after the last drag. Main thread.
class FocusingMinigameScreen : public MinigameScreen<FocusingMinigame>,
                               public engine::ui::BeginDragReceiver,
                               public engine::ui::DragReceiver,
                               public engine::ui::EndDragReceiver {
public:
    // The blur radius at 180 degrees off target, and per degree off target.
    static constexpr float MaxBlur = 20;
    static constexpr float BlurStep = 0.11111111f;
    // Seconds an idle player waits for the hint, and the largest distance the picture can be
    // taken at, in degrees.
    static constexpr float HintDelay = 10;
    static constexpr float TakeDistance = 25;

    // Authored: the picture (its material gets the blur radius "_Radius"), the lens (its turn about
    // the depth axis is the player's angle), the take-picture button, its sound, the idle hint.
    engine::core::ObjectRef<engine::ui::SpriteImage> mainImage;
    engine::core::ObjectRef<engine::ui::UiRect> lens;
    engine::core::ObjectRef<engine::ui::Button> takePictureButton;
    AssetReference<AudioClip> takePictureSound;
    engine::core::ObjectRef<engine::core::SceneObject> hint;
    // The layout's close control (optional): leaves the game without taking the picture.
    engine::core::ObjectRef<engine::ui::Button> closeButton;
    // The target angle in degrees, 0 to 359.
    int focusAngle = 0;
    // The pointer's angle around the lens when the current drag began.
    float startAngle = 0;
    // The shader property id of "_Radius".
    static inline const int Radius = engine::render::PropertyId("_Radius");
    // Show the hint as soon as the game starts (a first play).
    bool showHintAtStart = false;

    FocusingMinigameScreen() = default;
    FocusingMinigameScreen(const FocusingMinigameScreen& other);

    // Opens the screen with the entity behaviour as its data.
    static GUIPromise<FocusingMinigameScreen> Show(FocusingMinigame& minigame);
    // The picture at its native size; a new target; the lens opposite it; the blur; whether this is
    // a first play; then the base entry flow.
    void SetData(FocusingMinigame& data) override;
    // The base start; the hint at once on a first play, else after the idle delay.
    void StartGame() override;
    // Plays the sound, asks for the node's completion once and closes the screen (the take-picture
    // button's click).
    void TakePicture();
    // Never leaves the game.
    void OutsideClick() override {}
    void ShowHint();
    void HideHint();
    // The pointer's angle around the lens's centre in its local rectangle, 0 to 360 degrees
    // counter-clockwise from its local x axis.
    float CalcAngle(const engine::ui::PointerData& data) const;
    // The blur from the lens's distance to the target; the button usable within 25 degrees.
    void UpdateBlur();
    // The lens's turn about the depth axis, in [0, 360).
    float lensAngle() const;
    // The radius the picture's material has now.
    float blurRadius() const { return material_.GetFloat(Radius); }
    // Whether a hint is waiting for the idle delay.
    bool hintPending() const { return hintAt_ >= 0; }

    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;

    // The take-picture button takes the picture; the close control closes the screen.
    void OnCreated() override;
    void OnFrame() override;

    // The blur shader the picture draws with when its layout gives it no material.
    static const engine::render::Shader& BlurShader();

    BOOST_DESCRIBE_CLASS(FocusingMinigameScreen, (),
                         (mainImage, lens, takePictureButton, takePictureSound, hint, closeButton), (), ())

private:
    // Arms the hint after the idle delay (replacing a pending one); stops every pending one.
    void ScheduleHint();
    void StopHintTimers() { hintAt_ = -1; }

    // The picture's own material: the authored one copied, so the radius is this screen's.
    engine::render::Material material_;
    bool materialTaken_ = false;
    // The engine time the hint shows at; below 0: none pending.
    double hintAt_ = -1;
    ButtonClickListener takePicture_, close_;
};

// The focusing game's components, for scene files.
void RegisterFocusingMinigameTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
