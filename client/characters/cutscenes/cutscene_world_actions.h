#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/kernel/disposable.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/progression/cutscene_player.h"

namespace tamrows::client {

class CharacterEntityBehaviour;
class EntityController;
class GameScene;

// A cutscene routine written as a coroutine: each MoveNext resumes it once; `co_yield nullptr`
// waits one step (one frame of the player), and a yielded routine is run to its end by the player
// before the next step. Disposing it destroys the frame, so clean-ups held by locals run; a
// disposal asked for while the coroutine itself runs (an operation that closes the cutscene from
// inside its own step) takes effect when that step returns. An exception thrown inside leaves
// MoveNext. Made through Share (the player holds routines by shared pointer); main thread.
class CutsceneCoroutine final : public configs::CutsceneRoutine, public std::enable_shared_from_this<CutsceneCoroutine> {
public:
    struct promise_type {
        configs::CutsceneRoutinePtr current;
        std::exception_ptr error;

        CutsceneCoroutine get_return_object() {
            return CutsceneCoroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(configs::CutsceneRoutinePtr value) noexcept {
            current = std::move(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    CutsceneCoroutine(CutsceneCoroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    CutsceneCoroutine(const CutsceneCoroutine&) = delete;
    CutsceneCoroutine& operator=(const CutsceneCoroutine&) = delete;
    ~CutsceneCoroutine() override;

    // The coroutine on the heap.
    static configs::CutsceneRoutinePtr Share(CutsceneCoroutine&& coroutine);

    bool MoveNext() override;
    configs::CutsceneRoutinePtr Current() const override;
    void Dispose() override;

private:
    explicit CutsceneCoroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Destroy() noexcept;

    std::coroutine_handle<promise_type> handle_;
    bool running_ = false;
    bool disposeRequested_ = false;
};

// What the world actions need of the cutscene screen that owns them. Main thread.
class CutsceneWorldHost {
public:
    virtual ~CutsceneWorldHost() = default;
    // The entity the cutscene is about (the screen data's `entity`), or null: the fallback target
    // of focus moves and character scripts.
    virtual EntityController* cutsceneEntity() const = 0;
    // Reads and clears the screen's tap flag (`skipRequested`).
    virtual bool TakeTapRequest() = 0;
    // Starts showing both split panels (each panel's Show with its picture and the ratio); the
    // answer finishes when both have finished (null: nothing to wait for).
    virtual configs::CutsceneRoutinePtr ShowSplitPanels(const AssetReference<tamrows::Sprite>& left, const AssetReference<tamrows::Sprite>& right,
                                                        float ratio) = 0;
    // The screen's Halt: logs the error and closes the screen (the runner is halted with it).
    virtual void Halt(const std::string& error) = 0;
    // The screen's SkipCutscene: the remaining slides run their skip step, then the screen closes.
    virtual void SkipCutscene() = 0;
    // The tag of the screen's own object (the tag of the entries of moved objects).
    virtual std::string OwnObjectTag() const = 0;
};

// The operations of the cutscene screen that act on the live world behind it (the camera, the
// weather, the scene, the world characters, temporary and moved objects, refreshes, sounds,
// camera overlays and the split-screen camera offset), and what undoes them when the screen
// closes. One per open cutscene, owned by the screen, which forwards the world operations of
// ICutscenePlayer and ICutsceneSkipPlayer here with the same parameters. Each operation answers
// the routine the cutscene waits for, or null when it acted at once; what an operation does before
// its first wait happens in the call. Characters, entities and objects are held by
// generation-checked references: one destroyed while an operation waits is passed over at the
// operation's next step. Main thread.
class CutsceneWorldActions {
public:
    // The camera overlay objects by object name.
    using CameraOverlays = std::map<std::string, engine::core::ObjectRef<engine::core::SceneObject>>;

    // An entry of the cleanup list: undoes one change when disposed.
    class ICleanable : public IDisposable {
    public:
        // Starts what needs time before the disposal (a fade-out); true when it did.
        virtual bool PreDispose() = 0;
    };

    // Destroys a temporary object; an entity is faded out first.
    class Destroyer final : public ICleanable {
    public:
        // `target` is the object to destroy; `entity` (may be null) the entity controller whose
        // fade-out PreDispose starts, the controller's own object being the target.
        Destroyer(engine::core::SceneObject& target, EntityController* entity);
        // With a live entity: an immediate fade-out action on it (true); else false.
        bool PreDispose() override;
        // Destroys the target while it lives (a second call destroys nothing more).
        void Dispose() override;

        engine::core::ObjectRef<engine::core::SceneObject> target;
        engine::core::ObjectRef<EntityController> entity;
    };

    // Puts a moved mobile entity back.
    class Mover final : public ICleanable {
    public:
        // `mobile` is a behaviour that is an IMobileEntity; `targetPosition` its centre before the move.
        Mover(engine::core::Component& mobile, engine::math::Vector3 targetPosition);
        bool PreDispose() override { return false; }
        // Sets the entity's centre back to `targetPosition` while it lives (again on every call).
        void Dispose() override;

        engine::core::ObjectRef<engine::core::Component> mobile;
        engine::math::Vector3 targetPosition{};
    };

    // One entry of the cleanup list and the tag of the slide that made it.
    struct CleanupEntry {
        std::shared_ptr<ICleanable> entry;
        std::string tag;
    };

    // The wait after fades of spawned and despawned entities and after refreshes, in seconds.
    static constexpr float kFadeWait = 0.5f;
    // How far the navigation point of a spawn or a move may lie from its wanted point.
    static constexpr float kNavigationSearchDistance = 3;

    // The world camera's orthographic size of a zoom level: e^zoomLevel · 4.
    static float CameraSize(float zoomLevel);

    // `cameraOverlays`: the overlay objects by object name (the screen's `cameraOverlaysParent`
    // children). The host and the actions must outlive every routine the actions answer (the
    // screen halts its player before it lets them go).
    CutsceneWorldActions(CutsceneWorldHost& host, CameraOverlays cameraOverlays);
    ~CutsceneWorldActions();
    CutsceneWorldActions(const CutsceneWorldActions&) = delete;
    CutsceneWorldActions& operator=(const CutsceneWorldActions&) = delete;

    // --- The world operations (ICutscenePlayer, ICutsceneSkipPlayer) ---
    // Moves the camera to the target (the cutscene's entity when the target does not resolve) at
    // the zoom level's size: at once (null) or smoothly, finishing when the move reports its end.
    // Nothing when the target names a scene the world does not show.
    configs::CutsceneRoutinePtr FocusOn(const configs::SceneIdRef& target, float zoomLevel, const std::string& focusPoint,
                                        bool animate);
    // Applies the weather at the cutscene locality until the close clears it.
    configs::CutsceneRoutinePtr ChangeWeather(const std::shared_ptr<configs::ScenePreset>& weather);
    // Loads another scene into the world (the profile's scene is kept; the close goes back). An
    // inaccessible scene halts the cutscene with "Cannot move cutscene to scene " + scene +
    // " because it is not active"; a load that gives no scene skips the rest of the cutscene. The
    // halt and the skip close the screen, so they come from a step of the answered routine (the
    // player is then between steps), not from the call.
    configs::CutsceneRoutinePtr ChangeScene(const std::shared_ptr<configs::SceneData>& scene);
    // Plays an animation on each found character, the n-th found starting after the sum of n
    // delays drawn from the range; with `waitForCompletion` waits until all have ended or a tap.
    configs::CutsceneRoutinePtr PlayCharacterAnimation(const std::vector<configs::PlayCommand>& commands, bool waitForCompletion,
                                                       const tamrows::FloatRange& perCharacterDelay);
    // Creates a temporary object from a template under the scene (at the target, its interaction
    // point or the navigation point near it), and fades its entities in one after another.
    configs::CutsceneRoutinePtr SpawnTemporary(const AssetReference<tamrows::ObjectTemplate>& obj, const configs::SceneIdRef& around,
                                               const std::string& tag, const std::string& interactionPoint, bool spawnOnNavMesh);
    // Moves a mobile entity to the goal at once; the close puts it back.
    void MoveMobileEntity(const configs::SceneIdRef& obj, const configs::SceneIdRef& goal, const std::string& interactionPoint,
                          bool keepOnNavMesh);
    // Fades out and destroys the entries of `tag` (every entry for an empty tag, the form of a
    // tag the slide does not give), waiting kFadeWait once when any fades. The entries stay listed.
    configs::CutsceneRoutinePtr Unspawn(const std::string& tag);
    // Shows the split panels and keeps the camera focus off them (cameraOffsetX).
    configs::CutsceneRoutinePtr ShowSplitScreen(const AssetReference<tamrows::Sprite>& left, const AssetReference<tamrows::Sprite>& right, float ratio,
                                                bool adjustCamera);
    // The scripted move of a character; `follow` says whether the cutscene waits for it (and the
    // camera following it). A target that is a character looks at the mover.
    configs::CutsceneRoutinePtr MoveCharacter(const std::shared_ptr<configs::CharacterData>& character, const configs::SceneIdRef& target,
                                              configs::MoveType moveType, configs::MoveCharacter::FollowType follow,
                                              const std::string& interactionPoint, float extraRange,
                                              configs::MoveCommandLookDirection lookDirection,
                                              configs::CharacterAnimationType animationType);
    // Runs a script on characters (the cutscene entity's character when none are named); with
    // `wait` the cutscene waits for the first one started.
    configs::CutsceneRoutinePtr RunCharacterScript(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                                   const std::string& script, const configs::SceneIdRef& target, bool wait,
                                                   bool freeCharacter);
    // Plays the sound once as a UI sound or makes it the screen's ambient sound.
    void PlaySound(const AssetReference<tamrows::AudioClip>& sound, configs::PlaySoundMode mode);
    // Turns characters to a scene object, a character (which with `turnBoth` looks back at the
    // first) or the camera; the cutscene waits for every turn.
    configs::CutsceneRoutinePtr Turn(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                     const std::shared_ptr<configs::CharacterData>& targetCharacter,
                                     const configs::SceneIdRef& targetObject, bool turnBoth);
    // Refreshes the targets as the player's active objects (none: frees the popup queue), then
    // waits kFadeWait.
    configs::CutsceneRoutinePtr RefreshObject(const std::vector<configs::SceneIdRef>& targets);
    // Moves several characters to one target, the camera along when asked; waits for all.
    configs::CutsceneRoutinePtr MoveCharacters(const std::vector<configs::MassMoveCommand>& commands, const configs::SceneIdRef& target,
                                               configs::MoveType moveType, bool focusCamera, const std::string& focusCameraPoint,
                                               configs::CharacterAnimationType animationType);
    // Shows or hides the camera overlay of that name (ignoring case); an unknown name logs
    // "Unknown camera effect " + name + ". Ignoring." and changes nothing.
    void SetCameraOverlayActive(const std::string& effectName, bool active);
    // The skip step of a move: teleports the character to the target and frees it from the
    // cutscene, so the close leaves it there.
    void FinalizeMoveCharacter(const std::shared_ptr<configs::CharacterData>& character, const configs::SceneIdRef& target,
                               const std::string& interactionPoint, float extraRange,
                               configs::MoveCommandLookDirection lookDirection, configs::CharacterAnimationType animationType);

    // --- Characters taken over ---
    // The first active world character of the current scene playing `character` (null when none),
    // looked up without taking it over.
    static CharacterEntityBehaviour* FirstCharacterOf(const configs::CharacterData& character);
    // FirstCharacterOf, which then takes part in the cutscene.
    CharacterEntityBehaviour* FindCharacter(const configs::CharacterData& character);
    // Makes the character take part (once).
    void AddInvolvedCharacter(CharacterEntityBehaviour& character);
    void RemoveInvolvedCharacter(const CharacterEntityBehaviour& character);
    bool IsInvolved(const CharacterEntityBehaviour& character) const;
    // The characters taking part that still live, in the order they joined.
    std::vector<CharacterEntityBehaviour*> involvedCharacters() const;

    // --- State ---
    // The horizontal screen offset of the camera focus while a split panel covers the screen.
    float cameraOffsetX() const { return cameraOffsetX_; }
    void setCameraOffsetX(float value) { cameraOffsetX_ = value; }
    const std::shared_ptr<configs::ScenePreset>& weather() const { return weather_; }
    const std::vector<CleanupEntry>& cutsceneCleanup() const { return cutsceneCleanup_; }
    CameraOverlays& cameraOverlays() { return cameraOverlays_; }

    // --- The undo steps of the close (each does nothing the second time) ---
    // Clears the cutscene weather.
    void ClearWeather();
    // Exits the current action of every character taking part, so it goes back to its own
    // behaviour, and empties the list.
    void ReleaseCharacters();
    // Disposes every cleanup entry in list order (temporary objects destroyed, moved ones put
    // back), then empties the list.
    void DisposeCleanup();

private:
    void AddCleanup(std::shared_ptr<ICleanable> entry, std::string tag);
    CharacterEntityBehaviour* FindCharacter(const std::shared_ptr<configs::CharacterData>& character);
    // The camera's screen offset of focus and follow moves: (cameraOffsetX, 0).
    engine::math::Vector2 screenOffset() const { return {cameraOffsetX_, 0}; }

    CutsceneWorldHost& host_;
    std::map<std::string, engine::core::ObjectRef<engine::core::SceneObject>> cameraOverlays_;
    std::vector<CleanupEntry> cutsceneCleanup_;
    std::vector<engine::core::ObjectRef<CharacterEntityBehaviour>> involvedCharacters_;
    std::shared_ptr<configs::ScenePreset> weather_;
    float cameraOffsetX_ = 0;
};

}  // namespace tamrows::client
