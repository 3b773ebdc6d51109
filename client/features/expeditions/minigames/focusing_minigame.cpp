/*
 * Plays a game of turning a lens until a picture is sharp. SetData draws the target angle, sets
 * the lens opposite it and prepares the material; each drag step then turns the lens and calls
 * UpdateBlur, which derives both the blur radius and the button's usability from one angular
 * distance. Hints run beside this on a single timestamp that the end of a drag arms, the start of
 * a drag clears and OnFrame polls.
 */
#include "client/features/expeditions/minigames/focusing_minigame.h"

#include <cmath>
#include <optional>

#include "client/kernel/engine_seams.h"
#include "client/presentation/audio_utils.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/content_types.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/rng.h"

namespace tamrows::client {

// ---- FocusingMinigame ----

void FocusingMinigame::Tap(engine::ui::PointerData*) { (void)FocusingMinigameScreen::Show(*this); }

// ---- FocusingMinigameScreen ----

FocusingMinigameScreen::FocusingMinigameScreen(const FocusingMinigameScreen& other)
    : MinigameScreen(other), mainImage(other.mainImage), lens(other.lens), takePictureButton(other.takePictureButton),
      takePictureSound(other.takePictureSound), hint(other.hint), closeButton(other.closeButton) {}

GUIPromise<FocusingMinigameScreen> FocusingMinigameScreen::Show(FocusingMinigame& minigame) {
    const engine::core::ObjectRef<FocusingMinigame> target(&minigame);
    // If the behaviour is gone when this callback runs, SetData is skipped and the screen gets no
    // picture or target.
    return ShowRaw<FocusingMinigameScreen>([target](FocusingMinigameScreen& screen) {
        if (FocusingMinigame* behaviour = target.Get()) screen.SetData(*behaviour);
    });
}

const engine::render::Shader& FocusingMinigameScreen::BlurShader() {
    // Built once and kept for the life of the program, because materials hold a pointer to it.
    static const engine::render::Shader shader = [] {
        engine::render::Shader made = engine::render::Shader::UiDefault();
        made.name = "UI/Blur";
        return made;
    }();
    return shader;
}

void FocusingMinigameScreen::OnCreated() {
    MinigameScreen::OnCreated();
    takePicture_.Listen(takePictureButton.Get() != nullptr ? &takePictureButton->Owner() : nullptr, [this] { TakePicture(); });
    close_.Listen(closeButton.Get() != nullptr ? &closeButton->Owner() : nullptr, [this] { Close(); });
}

void FocusingMinigameScreen::SetData(FocusingMinigame& data) {
    if (engine::ui::SpriteImage* image = mainImage.Get()) {
        image->sprite = data.mainImage.get();
        image->SetNativeSize();
        image->MarkMeshDirty();
        // Only the first call copies a material; after it, the image already points at material_.
        if (!materialTaken_) {
            // The picture's own copy, so the radius set here is this screen's only.
            material_ = image->material != nullptr && image->material != &engine::render::Material::UiDefault()
                            ? *image->material
                            : engine::render::Material(&BlurShader(), "focusing blur");
            materialTaken_ = true;
        }
        image->material = &material_;
    }
    focusAngle = RNG::AsyncRandom().Next(0, 360);
    if (engine::ui::UiRect* ring = lens.Get()) {
        // Keeps the sum within a full turn: target 100 puts the lens at 280, target 200 at 20, and
        // target 180 at 360, which is the same turn as 0.
        const int opposite = focusAngle + 180 <= 360 ? focusAngle + 180 : focusAngle - 180;
        ring->Owner().localRotation = engine::math::Quaternion::FromEuler(0, 0, static_cast<float>(opposite));
    }
    // Needs the target, the lens turn and the material set above; the lens starts 180 degrees off,
    // so the blur is at its largest and the button is disabled.
    UpdateBlur();
    // Set before the base call so that StartGame finds it ready. A behaviour without a node counts
    // as a first play.
    showHintAtStart = data.node == nullptr ||
                      static_cast<std::int32_t>(data.node->state()) < static_cast<std::int32_t>(configs::NodeState::InProgress);
    MinigameScreen::SetData(data);
}

void FocusingMinigameScreen::StartGame() {
    MinigameScreen::StartGame();
    if (showHintAtStart) {
        ShowHint();
    } else {
        ScheduleHint();
    }
}

void FocusingMinigameScreen::TakePicture() {
    if (takePictureSound.IsSet()) AudioUtils::PlayUi(takePictureSound);
    // The won flag stays clear: the close below asks for nothing more.
    if (FocusingMinigame* behaviour = minigame.Get()) AwaitableExtensions::Eat(behaviour->Complete());
    // Closes even when the behaviour is gone and no completion could be requested.
    Close();
}

void FocusingMinigameScreen::ShowHint() {
    if (engine::core::SceneObject* shown = hint.Get()) shown->SetActive(true);
}

void FocusingMinigameScreen::HideHint() {
    if (engine::core::SceneObject* shown = hint.Get(); shown != nullptr && shown->ActiveSelf()) shown->SetActive(false);
}

float FocusingMinigameScreen::CalcAngle(const engine::ui::PointerData& data) const {
    const engine::ui::UiRect* ring = lens.Get();
    if (ring == nullptr) return 0;
    const std::optional<engine::math::Vector2> local = engine::ui::ScreenToLocal(*ring, data.position, data.pressCamera.Get());
    if (!local) return 0;
    // Converts radians to degrees; atan2 gives -180 to 180, so a pointer straight below the centre
    // reads -90 and becomes 270. A missing lens or an unresolved point gives 0 above.
    float angle = std::atan2(local->y, local->x) * 57.29578f;
    if (angle < 0) angle += 360;
    return angle;
}

float FocusingMinigameScreen::lensAngle() const {
    const engine::ui::UiRect* ring = lens.Get();
    if (ring == nullptr) return 0;
    const float z = ring->Owner().localRotation.ToEuler().z;
    return z >= 360 ? z - 360 : z;
}

void FocusingMinigameScreen::UpdateBlur() {
    float distance = std::fabs(lensAngle() - static_cast<float>(focusAngle));
    // Takes the shorter way round: a lens at 350 and a target of 10 differ by 340, which becomes
    // 20, giving a radius of about 2.2 and a usable button.
    if (distance > 180) distance = 360 - distance;
    material_.SetFloat(Radius, distance * BlurStep);
    if (engine::ui::SpriteImage* image = mainImage.Get()) {
        // Off and on again, so the new radius shows at once.
        engine::core::SceneObject& object = image->Owner();
        // A picture that is already inactive is left so; toggling it would make it appear.
        if (object.ActiveSelf()) {
            object.SetActive(false);
            object.SetActive(true);
        }
    }
    if (engine::ui::Button* button = takePictureButton.Get()) button->interactable = distance <= TakeDistance;
}

void FocusingMinigameScreen::OnBeginDrag(engine::ui::PointerData& data) {
    startAngle = CalcAngle(data);
    // Cleared before hiding, or a pending hint could appear in the middle of the drag.
    StopHintTimers();
    HideHint();
}

void FocusingMinigameScreen::OnDrag(engine::ui::PointerData& data) {
    // Relative to the lens's current turn, from where the drag began: the turn builds up while the
    // pointer stays away from its starting angle.
    if (engine::ui::UiRect* ring = lens.Get()) {
        engine::core::SceneObject& object = ring->Owner();
        // Turns by the difference only: a drag begun at 30 that now reads 50 adds 20 degrees, so
        // grabbing the lens does not make it jump.
        object.localRotation = object.localRotation * engine::math::Quaternion::FromAxisAngle({0, 0, 1}, CalcAngle(data) - startAngle);
    }
    UpdateBlur();
}

void FocusingMinigameScreen::OnEndDrag(engine::ui::PointerData&) { ScheduleHint(); }

// Overwriting the one timestamp restarts the full delay. Unscaled time keeps the wait independent
// of the game's time scale.
void FocusingMinigameScreen::ScheduleHint() { hintAt_ = Engine::Clock().unscaledTime() + HintDelay; }

void FocusingMinigameScreen::OnFrame() {
    MinigameScreen::OnFrame();
    if (hintAt_ >= 0 && Engine::Clock().unscaledTime() >= hintAt_) {
        // Disarmed before showing, so the hint fires once per scheduling and not on every later
        // frame.
        hintAt_ = -1;
        ShowHint();
    }
}

void RegisterFocusingMinigameTypes(engine::content::ContentTypes& types) {
    types.Component<FocusingMinigame>("FocusingMinigame");
    types.Component<FocusingMinigameScreen>("FocusingMinigameScreen");
}

}  // namespace tamrows::client
