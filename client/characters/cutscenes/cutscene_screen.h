#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/characters/cutscenes/cutscene_views.h"
#include "client/characters/cutscenes/cutscene_world_actions.h"
#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/data_view.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/move_tween.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/gui/text/typing_text_helper.h"
#include "client/kernel/advanced_routine_runner.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/progression/cutscene_player.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class CharacterEntityBehaviour;
class EntityController;
struct WorldServices;

namespace detail {
class CutsceneRoutineHost;
}

// What a cutscene screen is opened with: the cutscene, its loaded instance (none until loaded)
// and the entity the cutscene is about (none, or one that may go while the cutscene plays: the
// fallback target of focus, bubbles and character scripts).
struct CutsceneScreenData {
    configs::Cutscene cutscene;
    std::shared_ptr<configs::CutsceneInstance> cutsceneInstance;
    engine::core::ObjectRef<EntityController> entity;
};

// The player of cutscenes, a full screen over the live world scene: up to four portraits with a
// dialogue box, narrator and centre texts, full-screen art and split panels, while the world
// operations drive the world behind it; everything the cutscene changed in the world is undone
// when the screen closes, also when it is closed from outside. One cutscene plays at a time. The
// cutscene's slides run as one nested routine on the screen's own runner (`cutscenePlayer`). Main
// thread.
class CutsceneScreen final : public UIScreen<>,
                             public configs::ICutscenePlayer,
                             public configs::ICutsceneSkipPlayer,
                             public IDataView<CutsceneScreenData>,
                             public CutsceneWorldHost {
public:
    using Data = CutsceneScreenData;
    enum class DialogState : std::int32_t { None = 0, NormalTalk = 1, Narrator = 2, ScreenCenter = 3 };
    // A head icon replaced on a right-side portrait.
    struct RightIconReplacements {
        AssetReference<Sprite> from;
        AssetReference<Sprite> to;
        BOOST_DESCRIBE_CLASS(RightIconReplacements, (), (from, to), (), ())
    };

    // --- The layout's parts ---
    engine::core::ObjectRef<CutsceneCharacterView> leftChar, rightChar, leftChar2, rightChar2;
    engine::core::ObjectRef<CutsceneSplit> leftSplit, rightSplit;
    engine::core::ObjectRef<engine::core::SceneObject> dialogContainer;
    engine::core::ObjectRef<LText> talkText;
    engine::core::ObjectRef<engine::core::SceneObject> middleContainer;
    engine::core::ObjectRef<LText> middleText;
    engine::core::ObjectRef<engine::core::SceneObject> narratorContainer;
    engine::core::ObjectRef<LText> narratorText;
    // The head icon templates by CutsceneCharacterAnimation value.
    std::vector<engine::core::ObjectRef<CutsceneCharacterAnimationView>> characterAnimations;
    std::vector<RightIconReplacements> rightIconReplacements;
    engine::core::ObjectRef<engine::core::SceneObject> fullScreenAnimationContainer;
    // Its children are the camera overlay effects, known by their object names.
    engine::core::ObjectRef<engine::core::SceneObject> cameraOverlaysParent;
    // The bars that close over the screen while full-screen art shows.
    std::vector<engine::core::ObjectRef<AnimatedLayoutElement>> shutters;
    engine::core::ObjectRef<ScreenFade> fade;
    engine::core::ObjectRef<engine::ui::SpriteImage> art;
    engine::core::ObjectRef<engine::ui::SpriteImage> rewardGlow;
    // The marks in the dialogue and narrator boxes, shown while a line waits for the tap that ends
    // it (a box that is off hides its own).
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> tapHints;

    // --- Run-time state ---
    std::shared_ptr<configs::CutsceneInstance> cutscene;
    Data data;
    DialogState dialogState = DialogState::None;
    std::unique_ptr<TypingTextHelper> typingTextHelper;
    // The portrait that spoke last.
    engine::core::ObjectRef<CutsceneCharacterView> talking;
    // The tap flag: set by a tap while nothing types; read and cleared by the waits for a tap.
    bool skipRequested = false;
    engine::core::ObjectRef<FloatingText> floatingText;
    // The world character showing the talk mini bubble.
    engine::core::ObjectRef<CharacterEntityBehaviour> talkingCharacter;
    MoveTween artFade;
    // Filled when the screen object is created.
    CutsceneWorldActions::CameraOverlays cameraOverlays;
    // The world operations of the cutscene now open (none while closed).
    std::unique_ptr<CutsceneWorldActions> worldActions;
    std::shared_ptr<AdvancedRoutineRunner> cutscenePlayer;

    CutsceneScreen();
    CutsceneScreen(const CutsceneScreen& other);
    ~CutsceneScreen() override;

    // --- Starting ---
    // Show(Data) for the cutscene and entity, through the popup queue's ShowNow so that the queue
    // treats the cutscene as its active popup until it ends.
    static korv::Task<void> Show(const configs::Cutscene& cutscene, EntityController* entity, bool popToHome);
    // Plays the cutscene: an invalid reference logs "Skipping cutscene <guid> because it is not
    // valid" and completes; an instance that loads as none completes silently; otherwise the
    // preload starts, with `popToHome` every screen above the main screen closes first, and the
    // screen opens with the data; the task completes when it has closed (and fails on an error on
    // the way). The start-up's intro calls it with no entity and `popToHome` false.
    static korv::Task<void> Show(Data data, bool popToHome);
    // The screen of the cutscene now playing, or none.
    static CutsceneScreen* cutsceneActive();
    // Listeners of the cutscene status: added once, told true when a cutscene opens and false
    // when it closes (over a copy of the list; one that throws is logged).
    static void AddCutsceneListener(ICutsceneScreenStatusListener& listener);
    static void RemoveCutsceneListener(ICutsceneScreenStatusListener& listener);
    // A cutscene is active and has taken the character over.
    static bool IsCharacterInvolvedInCutscene(const CharacterEntityBehaviour& character);
    // Prefetches every asset the instance and its linked cutscenes name; completes when every
    // prefetch has ended (a failed one is logged). Each call keeps its own collections, so calls
    // that overlap do not empty each other's. A null instance gives a completed task.
    static korv::Task<void> PreloadAssets(std::shared_ptr<const configs::CutsceneInstance> instance);

    // --- Screen life cycle ---
    // Creates the typing effect, resets the visuals and fills `cameraOverlays`.
    void OnCreated() override;
    // Resets the views, records the camera zoom, marks the cutscene active, tells the listeners
    // true and starts the cutscene on `cutscenePlayer`.
    korv::Task<void> OnOpen() override;
    // Undoes the world side (weather, temporary and moved objects, characters, bubble, panels),
    // tells the listeners false once, halts the runner and brings the world back to the profile's
    // scene; also when closed from outside.
    korv::Task<void> OnClose() override;
    // Disposes the world cleanup, tells the listeners false, then closes.
    void Close() override;
    // Resets the visuals, then the base's Die.
    void Die() override;
    bool fadeTopScreen() const override { return true; }
    // A tap while the line types shows the whole line; otherwise sets the tap flag.
    void OutsideClick() override;
    // The back key skips the whole cutscene at once (a phone's one way out of a long scene);
    // presses after the first, while it closes, do nothing.
    void OnBackButtonPress() override;

    // IDataView: throws ArgumentException "CutsceneInstance must not be null" without an instance;
    // logs "Playing cutscene <name>" and keeps the data.
    void SetData(Data value) override;
    // Exits every routine of the cutscene (the remaining slides run their skip step), then closes.
    void SkipCutscene() override;
    // Logs the error and closes the screen.
    void Halt(const std::string& error) override;

    // --- ICutscenePlayer ---
    configs::CutsceneRoutinePtr SetCharacter(configs::SwitchCharacter::CharacterCutsceneSlot slot,
                                             const std::shared_ptr<configs::CharacterData>& character, configs::CharacterData::Emotion emotion,
                                             const korv::localization::Lkey<>* overrideName, configs::CutsceneCharacterAnimation animation,
                                             const std::shared_ptr<Icon>& animationIcon) override;
    configs::CutsceneRoutinePtr Talk(configs::CutsceneTextStyle style, const std::shared_ptr<LkeyStory>& text) override;
    configs::CutsceneRoutinePtr Bubble(const configs::SceneIdRef& target, const std::shared_ptr<LkeyStory>& text) override;
    configs::CutsceneRoutinePtr FocusOn(const configs::SceneIdRef& target, float zoomLevel, const std::string& focusPoint,
                                        bool animate) override;
    configs::CutsceneRoutinePtr ChangeWeather(const std::shared_ptr<configs::ScenePreset>& weather) override;
    configs::CutsceneRoutinePtr ChangeScene(const std::shared_ptr<configs::SceneData>& scene) override;
    // Despawns every temporary object, then closes.
    configs::CutsceneRoutinePtr Finish() override;
    configs::CutsceneRoutinePtr PlayCharacterAnimation(const std::vector<configs::PlayCommand>& commands, bool waitForCompletion,
                                                       const tamrows::FloatRange& perCharacterDelay) override;
    configs::CutsceneRoutinePtr SpawnTemporary(const AssetReference<tamrows::ObjectTemplate>& obj, const configs::SceneIdRef& around,
                                               const std::string& tag, const std::string& interactionPoint, bool spawnOnNavMesh) override;
    void MoveMobileEntity(const configs::SceneIdRef& obj, const configs::SceneIdRef& goal, const std::string& interactionPoint,
                          bool keepOnNavMesh) override;
    configs::CutsceneRoutinePtr Unspawn(const std::string& tag) override;
    configs::CutsceneRoutinePtr ShowArt(const AssetReference<Sprite>& sprite, const configs::Color& background, bool awaitTap,
                                        bool fullscreen, bool hideDialog, float delay) override;
    configs::CutsceneRoutinePtr ShowSplitScreen(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right, float ratio,
                                                bool adjustCamera) override;
    configs::CutsceneRoutinePtr MoveCharacter(const std::shared_ptr<configs::CharacterData>& character, const configs::SceneIdRef& target,
                                              configs::MoveType moveType, configs::MoveCharacter::FollowType follow,
                                              const std::string& interactionPoint, float extraRange,
                                              configs::MoveCommandLookDirection lookDirection,
                                              configs::CharacterAnimationType animationType) override;
    configs::CutsceneRoutinePtr FullscreenText(const korv::localization::Lkey<>& text, const configs::Color& background, float duration,
                                               const AssetReference<tamrows::ObjectTemplate>& animation, const configs::SceneIdRef& target,
                                               float zoomLevel, const std::string& focusPoint) override;
    configs::CutsceneRoutinePtr RunCharacterScript(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                                   const std::string& script, const configs::SceneIdRef& target, bool wait,
                                                   bool freeCharacter) override;
    void PlaySound(const AssetReference<AudioClip>& sound, configs::PlaySoundMode mode) override;
    configs::CutsceneRoutinePtr Turn(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                     const std::shared_ptr<configs::CharacterData>& targetCharacter, const configs::SceneIdRef& targetObject,
                                     bool turnBoth) override;
    configs::CutsceneRoutinePtr RefreshObject(const std::vector<configs::SceneIdRef>& targets) override;
    configs::CutsceneRoutinePtr MoveCharacters(const std::vector<configs::MassMoveCommand>& commands, const configs::SceneIdRef& target,
                                               configs::MoveType moveType, bool focusCamera, const std::string& focusCameraPoint,
                                               configs::CharacterAnimationType animationType) override;
    void SetCameraOverlayActive(const std::string& effectName, bool active) override;
    // --- ICutsceneSkipPlayer ---
    void FinalizeMoveCharacter(const std::shared_ptr<configs::CharacterData>& character, const configs::SceneIdRef& target,
                               const std::string& interactionPoint, float extraRange, configs::MoveCommandLookDirection lookDirection,
                               configs::CharacterAnimationType animationType) override;

    // --- CutsceneWorldHost ---
    EntityController* cutsceneEntity() const override { return data.entity.Get(); }
    bool TakeTapRequest() override;
    configs::CutsceneRoutinePtr ShowSplitPanels(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right,
                                                float ratio) override;
    std::string OwnObjectTag() const override { return Owner().tag; }

    // --- Dialogue and art ---
    // Fades the current box out, switches, fades the new state's box in (a routine).
    configs::CutsceneRoutinePtr SetDialogState(DialogState state);
    // Removes the talking world character's queued Talk animation and mini bubble.
    void ClearTalkingCharacter();
    // Tweens the art's colour towards `colour` (the glow towards white at 0.6 when `glow`, else to
    // transparent black); the glow shows at once when `glow`; nothing more while the art is off.
    void FadeArtTo(engine::math::Color colour, bool glow, float duration);
    // Fades every shutter in or out; waits for the longest (a routine).
    configs::CutsceneRoutinePtr FadeShutters(bool fadeIn);
    // Replaces the full-screen animation with a copy of `templ` (none: the container is off).
    void SetActiveFullScreenAnimation(const AssetReference<tamrows::ObjectTemplate>& templ);
    // The `to` of the first replacement whose `from` is the icon; the icon itself when none.
    std::shared_ptr<Icon> GetRightIconReplacement(const std::shared_ptr<Icon>& icon) const;
    // Shows the loaded picture in the art image (kept alive here).
    void SetArtSprite(std::shared_ptr<const engine::render::Sprite> sprite);
    // Shows or hides the tap marks.
    void ShowTapHints(bool shown);
    // The portrait view of a slot or text style (0 to 3); none for another value.
    CutsceneCharacterView* ViewAt(std::int32_t slot) const;

    BOOST_DESCRIBE_CLASS(CutsceneScreen, (),
                         (leftChar, rightChar, leftChar2, rightChar2, leftSplit, rightSplit, dialogContainer, talkText, middleContainer,
                          middleText, narratorContainer, narratorText, characterAnimations, rightIconReplacements,
                          fullScreenAnimationContainer, cameraOverlaysParent, shutters, fade, art, rewardGlow, tapHints),
                         (), ())

private:
    // Disables the art, hides the glow and the centre and narrator boxes, stops the typing.
    void ResetVisuals();
    // Tells the listeners (over a copy).
    static void NotifyListeners(bool active);
    // Clears cutsceneActive when it is this screen and tells the listeners false.
    void Deactivate();
    // Creates `cutscenePlayer` running the cutscene's routine.
    void StartPlayer();
    // The runner stopped: when nothing asked for it (a routine threw), the screen closes.
    void RunnerStopped(std::uint64_t run);
    // Runs `action` now, or right after the runner's step under way.
    void OutsideRunnerStep(std::function<void()> action);

    std::shared_ptr<detail::CutsceneRoutineHost> routineHost_;
    std::shared_ptr<const engine::render::Sprite> artSprite_;
    // Counts openings; a stop of an earlier opening's runner is ignored.
    std::uint64_t run_ = 0;
    bool ending_ = false;
    bool undone_ = false;
};

// A cutscene offered to the popup queue (priority 40): shows it with popToHome.
class ShowCutsceneLater final : public IShowLaterScreen {
public:
    ShowCutsceneLater(configs::Cutscene cutscene, EntityController* entity);
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 40; }

    configs::Cutscene cutscene;
    engine::core::ObjectRef<EntityController> entity;
};

// Fills the slots the cutscene player serves: the world's showCutscene, the icon rows' cutscene
// status and the characters' running-cutscene slots. Called once at start-up by the client program.
void InstallCutsceneServices(WorldServices& services);
// Names "CutsceneScreen", the portrait, icon, split-panel and slanted-graphic views for scene files.
// Called by RegisterClientCharacterTypes.
void RegisterCutsceneTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
