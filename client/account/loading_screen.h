#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/drag_and_zoom_state.h"
#include "client/startup/loading_progress_source.h"
#include "client/world/world_camera_controller.h"
#include "engine/core/object_ref.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

template <class T>
struct GUIPromise;

// The full-screen cover shown while the client starts, re-initialises or loads a world scene. It
// follows a progress source and closes itself once the source reports finished; meanwhile its bar
// eases towards the source's progress (towards full without a source) and never goes back, it shows
// the megabytes still to download, rotates the locale's hints and shows the last known player id.
// At most one is open: a second Show reuses it. The very first appearance is instant, later ones
// fade in; with a clouds overlay the close plays the clouds while the world camera zooms in, else
// it fades out. The back key does nothing while it is open. Main thread.
class LoadingScreen final : public UIScreen<> {
public:
    // Seconds of one fade in or out.
    static constexpr float kFadeSeconds = 0.3f;
    // The wait of every hint step.
    static constexpr float Wait9S = 9.0f;
    // How long the regulator-warning watcher waits for network failures.
    static constexpr float kWarningWatchSeconds = 60.0f;
    // A frame longer than this (real seconds) is logged.
    static constexpr double kLongFrameSeconds = 0.5;

    static inline korv::localization::Lkey<float> DownloadProgress = "[amount] MB left";
    static inline korv::localization::Lkey<> Hint = "Подсказка на экране загрузки";
    static inline korv::localization::Lkey<> RuSegmentLoadProblem =
        "Уважаемые игроки! В данный момент могут быть трудности с загрузкой игры или входом в игру, возникшие в "
        "связи с техническими неполадками на стороне провайдеров связи, эти проблемы связаны с внешними "
        "техническими факторами, не зависящими от работы самой игры. Наша команда уже работает над "
        "восстановлением стабильного доступа. Приносим извинения за доставленные неудобства и надеемся на ваше "
        "понимание.";
    static inline korv::localization::Lkey<> GoToSupport = "Поддержка";
    // The static keys above, for the reflection entry.
    static korv::localization::StaticKeyClass KeyClass();

    // The screen's root group, whose alpha the fades drive (added to the screen's object when the
    // scene gives none).
    engine::core::ObjectRef<engine::ui::UiGroup> rootGroup;
    // The progress followed; may be null.
    std::shared_ptr<ILoadingProgressSource> source;
    // The bar's fill: its right anchor is the shown progress.
    engine::core::ObjectRef<engine::ui::UiRect> loadingBar;
    // The shown progress, 0 to 1.
    float prevProgress = 0;
    // The build information lines (GetInfoTexts); hidden when created and at every show.
    engine::core::ObjectRef<LText> infoText;
    // "[amount] MB left" while bundles download; hidden when the screen is created.
    engine::core::ObjectRef<LText> downloadText;
    // The hint line.
    engine::core::ObjectRef<LText> hintText;
    // The last known player id.
    engine::core::ObjectRef<LText> userIdText;
    // The game logo, and the partner edition's logo picture it shows there.
    engine::core::ObjectRef<engine::ui::SpriteImage> logo;
    SpriteField chineseLogo;
    // The support-chat button (SupportClick).
    engine::core::ObjectRef<engine::core::SceneObject> helpshiftButton;
    // Real time of the previous frame, in seconds.
    double prevFrameRealtime = 0;
    // True until the screen has closed once.
    bool firstOpen = true;
    // The optional clouds overlay played when the screen closes, and its clip.
    engine::core::ObjectRef<engine::core::SceneObject> clouds;
    UIAnimationReference cloudsAnimation;
    // Seconds the camera holds the far zoom before zooming in, and the size it starts from.
    float zoomDelay = 6.0f;
    float initialZoom = 12.0f;
    // The name of the picture shown (the given one, else the loading-screen parameters' active one).
    std::string picture;
    // Where the picture shows over the background: the GUI's global texture of that name (a scene
    // move's picture); hidden while the name names none.
    engine::core::ObjectRef<engine::ui::TextureImage> pictureImage;

    // Logs "LoadingScreen Show". An open screen is reused: without a source it takes `source`, the
    // picture and the warning request are then ignored. Otherwise the screen opens with the source,
    // the picture and a shown progress of 0, the info text hidden; with `displayRknWarning` on a
    // device in the country "RU" the regulator-warning watcher starts. The promise gives the
    // screen once it is in the stack.
    static GUIPromise<LoadingScreen> Show(std::shared_ptr<ILoadingProgressSource> source, std::string preloader,
                                          bool displayRknWarning);
    // Closes the open loading screen, if any.
    static void CloseNow();
    // The open loading screen (in the stack and not closing), or null.
    static LoadingScreen* Open();
    // Opens the support chat with no prefilled text and no tag.
    static void SupportClick();
    // The build information lines: "Версия " + version + "-" + build number; "Локальный сервер" under
    // the in-process server, else the external server's address, stand and version; "Без читов"
    // without cheats; "Используются внешние конфиги" with downloaded bundles.
    static std::vector<std::string> GetInfoTexts();
    // The amount the download text shows for `bytes` still to download: megabytes with one
    // decimal, always rounded up; none for 0 or less (nothing to download, or not known).
    static std::optional<float> DownloadAmount(std::int32_t bytes);
    // The closing camera move towards `target`: one state a frame, each at the target's focus; for
    // zoomDelay seconds at initialZoom, then for one second along a quadratic ease-in-out to the
    // target's size; the last state is the target exactly. Frame times are the engine's.
    CameraMove RunZoomAnimation(DragAndZoomState target) const;

    AudioMode audioMode() const override { return AudioMode::Loading; }
    void OnBackButtonPress() override {}
    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;

    // One frame's step of the bar: closes on a finished source, else eases the shown progress
    // towards the target by `seconds` (clamped to [0, 1]) and places the bar.
    void Step(float seconds);

    // Whether the hint routine still runs, and whether the warning watcher does (tests).
    bool hintRoutineRunning() const { return hints_.step != HintStep::Stopped; }
    bool warningWatcherRunning() const { return warning_.running; }

private:
    enum class HintStep { Stopped, WaitLocale, Hold, FadeOut, FadeIn };
    // The hint routine's state, stepped by the frames while the screen lives.
    struct HintRoutine {
        HintStep step = HintStep::Stopped;
        std::vector<std::string> remaining;
        float opacity = 1;
        float wait = 0;
    };
    // The regulator-warning watcher: the network failures counted at its start and the time left.
    struct WarningWatcher {
        bool running = false;
        std::int32_t failuresAtStart = 0;
        float left = 0;
    };

    // Puts the picture's texture into pictureImage and shows it, or hides it when there is none.
    void ShowPicture();
    // Drives the root group's alpha towards `target` over kFadeSeconds (at once with 0 seconds);
    // the task completes when it is there.
    korv::Task<void> FadeGroup(float target, float seconds);
    // Frame steps 4 to 6: the download text, the long-frame log and the user id.
    void ShowFrameFacts();
    void StartHints();
    void StepHints(float seconds);
    void ShowHint(const std::string& text, float opacity);
    void StartWarningWatcher();
    void StepWarningWatcher(float seconds);
    // The telemetry event and the warning box; its blue button opens the support chat.
    static korv::Task<void> ShowRKNPopupWarning();
    // Close step 2: the clouds and the camera zoom, then the overlay hidden.
    korv::Task<void> CloseWithClouds();

    float fadeFrom_ = 1, fadeTo_ = 1, fadeSeconds_ = 0, fadeElapsed_ = 0;
    HintRoutine hints_;
    WarningWatcher warning_;
    ButtonClickListener supportClick_;
    // The amount the download text shows now (none: hidden), so a frame rebinds it only on a change.
    std::optional<float> shownDownloadAmount_;

public:
    BOOST_DESCRIBE_CLASS(LoadingScreen, (), (rootGroup, loadingBar, infoText, downloadText, hintText, userIdText, logo,
                                             chineseLogo, helpshiftButton, clouds, cloudsAnimation, zoomDelay,
                                             initialZoom, pictureImage),
                         (), ())
};

// Registers the account screens' component types; the client's start-up registration calls it.
void RegisterAccountTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
