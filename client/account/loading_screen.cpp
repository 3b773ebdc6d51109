/*
 * Opens, animates and closes the full-screen loading cover. Show hands back the screen already
 * open or sets up a new showing; from then on OnFrame drives the fade, the hints, the warning
 * watcher, the bar and the texts by elapsed time. Step ends the showing by calling Close once the
 * source has finished, and OnClose then plays the fade or the clouds. FadeGroup sets the fade
 * fields and waits while OnFrame moves the alpha, so both must agree on those fields. The closing
 * and fading coroutines recheck an ObjectRef after a wait, since the screen may be gone by then.
 */
#include "client/account/loading_screen.h"

#include "client/account/partner_screens.h"
#include "client/account/profile_conflict_screen.h"
#include "client/account/social_login_screen.h"
#include "client/account/tos_screen.h"

#include <algorithm>
#include <charconv>

#include "client/account/account_services.h"
#include "client/bundles/bundler.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/await.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/startup/loading_screen_parameters.h"
#include "client/world/world_controller.h"
#include "engine/assets/asset_store.h"
#include "engine/content/content_types.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/lstring_values.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {
namespace {

// The shortest text of a number of seconds or a progress, as the frame log writes it.
std::string LoadingScreenNumberText(float value) {
    // Without a precision, to_chars writes the fewest digits that read back as the same float:
    // 0.75 gives "0.75", where std::to_string would give "0.750000". A failed conversion gives the
    // empty text.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Quadratic ease-in-out over [0, 1].
float LoadingScreenEaseInOutQuad(float t) {
    // The halves meet at 0.5: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
    return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
}

// Does nothing without a GUI context or an asset store, so opening and closing can call it
// unconditionally.
void SetLoadingScreenBackgroundPriority(engine::assets::BackgroundLoadingPriority priority) {
    if (GuiContext* context = GuiContext::Existing(); context != nullptr && context->store != nullptr) {
        context->store->SetBackgroundLoadingPriority(priority);
    }
}

}  // namespace

GUIPromise<LoadingScreen> LoadingScreen::Show(std::shared_ptr<ILoadingProgressSource> source, std::string preloader,
                                              bool displayRknWarning) {
    korv::Logger::Current().Log("LoadingScreen Show");
    if (LoadingScreen* open = Open()) {
        // A source already followed wins: the later caller's source is dropped, and the screen
        // closes when the first one finishes.
        if (!open->source) open->source = std::move(source);
        GUIPromise<LoadingScreen> promise;
        promise.result = open;
        return promise;
    }
    if (preloader.empty()) preloader = LoadingScreenParameters::Instance().GetActiveLoadingScreenName();
    bool warn = false;
    if (displayRknWarning) {
        MobileNative::Init();
        // Only the exact text "RU" turns the warning on; an absent country compares unequal and
        // leaves it off.
        warn = MobileNative::instance()->GetCountry() == std::optional<std::string>("RU");
    }
    // The setup keeps its own source and picture name in its captures, so it depends on none of
    // Show's locals.
    return UIScreen<>::ShowRaw<LoadingScreen>(
        [source = std::move(source), preloader = std::move(preloader), warn](LoadingScreen& screen) {
            screen.source = source;
            screen.picture = preloader;
            screen.ShowPicture();
            screen.prevProgress = 0;
            if (LText* info = screen.infoText.Get()) info->Owner().SetActive(false);
            screen.warning_ = WarningWatcher();
            if (warn) screen.StartWarningWatcher();
            // Zero seconds move nothing: this only places the bar at 0 before the first frame, or
            // closes at once if the source has already finished.
            screen.Step(0);
        });
}

// Being loaded is not enough: the element must also be in the controller's stack and not on its
// way out. Otherwise Show would hand its caller a screen that is about to vanish.
LoadingScreen* LoadingScreen::Open() {
    const auto found = GUIProvider::LoadedUIElements().find(typeid(LoadingScreen));
    if (found == GUIProvider::LoadedUIElements().end()) return nullptr;
    auto* screen = dynamic_cast<LoadingScreen*>(found->second.Get());
    const ScreenController* controller = ScreenController::Instance();
    if (screen == nullptr || controller == nullptr || !controller->HasInStack(*screen)) return nullptr;
    if (screen->shouldClose || screen->closing) return nullptr;
    return screen;
}

void LoadingScreen::CloseNow() {
    if (LoadingScreen* open = Open()) open->Close();
}

void LoadingScreen::ShowPicture() {
    engine::ui::TextureImage* image = pictureImage.Get();
    if (image == nullptr) return;
    // An empty or unknown name ends as a null texture, which replaces the previous picture and
    // hides the image's object.
    const engine::render::Texture* texture = picture.empty() ? nullptr : GuiServices::Current().globalTexture(picture);
    image->texture = texture;
    image->MarkMeshDirty();
    image->Owner().SetActive(texture != nullptr);
}

void LoadingScreen::OnCreated() {
    UIScreen<>::OnCreated();
    // The fades need a group to drive, so one already on the object is reused before a new one is
    // added.
    if (rootGroup.Get() == nullptr) {
        engine::ui::UiGroup* group = Owner().Get<engine::ui::UiGroup>();
        rootGroup = group != nullptr ? group : &Owner().Add<engine::ui::UiGroup>();
    }
    if (engine::core::SceneObject* overlay = clouds.Get()) overlay->SetActive(false);
    if (korv::BuildVersion::Chinese && chineseLogo) {
        if (engine::ui::SpriteImage* image = logo.Get()) {
            image->sprite = chineseLogo.get();
            image->MarkMeshDirty();
        }
    }
    if (LText* download = downloadText.Get()) download->Owner().SetActive(false);
    if (LText* info = infoText.Get()) {
        std::string lines;
        for (const std::string& line : GetInfoTexts()) lines += (lines.empty() ? "" : "\n") + line;
        info->SetText(std::make_shared<korv::localization::Lprimitive>(lines));
        // The scene draws as soon as it is loaded, before the stack opens the screen and its show
        // hides the lines: they start hidden.
        info->Owner().SetActive(false);
    }
    // The hint and the user id start from what is known, never from a label's missing-text
    // placeholder.
    if (LText* hint = hintText.Get()) hint->SetText(std::make_shared<korv::localization::Lprimitive>(std::string()));
    if (LText* userId = userIdText.Get()) {
        userId->SetText(std::make_shared<korv::localization::Lprimitive>(AccountServices::Current().cachedUserId()));
    }
    supportClick_.Listen(helpshiftButton, [] { SupportClick(); });
}

void LoadingScreen::OnEnabled() {
    UIScreen<>::OnEnabled();
    // Long-frame timing restarts here; otherwise the time before the screen was enabled would be
    // logged as one long frame.
    if (const GuiContext* context = GuiContext::Existing()) prevFrameRealtime = context->clock().realTimeSinceStart;
}

korv::Task<void> LoadingScreen::OnOpen() {
    co_await UIScreen<>::OnOpen();
    GuiServices& services = GuiServices::Current();
    if (services.mainAudioExists()) services.setAudioMode(AudioMode::Loading);
    // Background loading runs at Normal while the cover is up; OnClose lowers it to BelowNormal.
    SetLoadingScreenBackgroundPriority(engine::assets::BackgroundLoadingPriority::Normal);
    StartHints();
    // The very first appearance (the client's start) is instant; later ones fade in.
    co_await FadeGroup(1, firstOpen ? 0.0f : kFadeSeconds);
}

korv::Task<void> LoadingScreen::OnClose() {
    SetLoadingScreenBackgroundPriority(engine::assets::BackgroundLoadingPriority::BelowNormal);
    source.reset();
    firstOpen = false;
    // The closing animation spans several frames, so the screen is reached through this reference
    // afterwards. The base close comes last, after the animation has been seen.
    const engine::core::ObjectRef<LoadingScreen> self(this);
    if (clouds.Get() != nullptr) {
        co_await CloseWithClouds();
    } else {
        co_await FadeGroup(0, kFadeSeconds);
    }
    if (self.Get() == nullptr) co_return;
    co_await UIScreen<>::OnClose();
}

korv::Task<void> LoadingScreen::CloseWithClouds() {
    const engine::core::ObjectRef<LoadingScreen> self(this);
    // The overlay must exist here; OnClose checks it before choosing this path.
    clouds.Get()->SetActive(true);
    cloudsAnimation.Reset();
    if (WorldController* world = WorldController::Instance()) {
        WorldCameraController& camera = world->cameraController;
        // The camera's present state is taken as the zoom's end, so the move finishes where the
        // camera stood when the close began.
        camera.RunControlRoutine(RunZoomAnimation(camera.state()), true);
    }
    co_await Await::GetAwaiter(0.0f);
    LoadingScreen* alive = self.Get();
    if (alive == nullptr) co_return;
    AnimationPlayback playback = alive->cloudsAnimation.Play(false, 1);
    // The screen fades while the clouds cover it; the close waits for the clouds only.
    (void)alive->FadeGroup(0, kFadeSeconds);
    co_await playback;
    alive = self.Get();
    if (alive == nullptr) co_return;
    if (engine::core::SceneObject* overlay = alive->clouds.Get()) overlay->SetActive(false);
}

CameraMove LoadingScreen::RunZoomAnimation(DragAndZoomState target) const {
    struct ZoomProgress {
        float elapsed = 0;
        bool started = false;
        bool ended = false;
    };
    // The step's captures are constant and the step may be copied, so the running time lives in a
    // shared object that every copy advances.
    auto progress = std::make_shared<ZoomProgress>();
    CameraMove move;
    move.step = [progress, target, delay = zoomDelay, from = initialZoom](DragAndZoomState& state) {
        if (progress->ended) return false;
        // The first call adds no time, so the move starts at exactly zero elapsed seconds.
        if (progress->started) {
            if (const GuiContext* context = GuiContext::Existing()) progress->elapsed += context->clock().frameDuration;
        }
        progress->started = true;
        state.focusPoint = target.focusPoint;
        // With a delay of 6, a start size of 12 and a target size of 8, 6.5 elapsed seconds give
        // 0.5 and a size of 10; from 7 seconds the target is set, and the next call returns false.
        const float zooming = progress->elapsed - delay;
        if (zooming < 0) {
            state.size = from;
        } else if (zooming < 1) {
            state.size = from + (target.size - from) * LoadingScreenEaseInOutQuad(zooming);
        } else {
            state = target;
            progress->ended = true;
        }
        return true;
    };
    return move;
}

korv::Task<void> LoadingScreen::FadeGroup(float target, float seconds) {
    engine::ui::UiGroup* group = rootGroup.Get();
    fadeFrom_ = group != nullptr ? (seconds > 0 ? group->alpha : target) : target;
    // A group already at the target would show no fade, so it starts from the opposite end: fading
    // in to 1 with alpha 1 runs from 0. An alpha in between, such as 0.4, is kept as the start.
    if (seconds > 0 && fadeFrom_ == target) fadeFrom_ = 1 - target;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
    if (group != nullptr) group->alpha = fadeFrom_;
    const engine::core::ObjectRef<LoadingScreen> self(this);
    if (seconds > 0) co_await Await::GetAwaiter(seconds);
    if (LoadingScreen* alive = self.Get()) {
        // Zero stops OnFrame from moving the alpha; the exact target is then written because the
        // frames need not land on it.
        alive->fadeSeconds_ = 0;
        if (engine::ui::UiGroup* g = alive->rootGroup.Get()) g->alpha = target;
    }
}

void LoadingScreen::OnFrame() {
    const float seconds = GuiContext::Current().clock().unscaledDuration;
    if (fadeSeconds_ > 0) {
        fadeElapsed_ += seconds;
        if (engine::ui::UiGroup* group = rootGroup.Get()) {
            const float k = std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f);
            group->alpha = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
        }
    }
    StepHints(seconds);
    StepWarningWatcher(seconds);
    // The fade, hints and watcher above still advance during the close, but the bar and texts
    // stop.
    if (closing || shouldClose || state() == State::None) return;
    Step(seconds);
    // Step may just have closed the screen, so the check is repeated.
    if (closing || shouldClose) return;
    ShowFrameFacts();
}

void LoadingScreen::Step(float seconds) {
    float target = 1;
    if (source) {
        if (source->finished()) {
            Close();
            return;
        }
        target = source->progress();
    }
    // From 0.2 towards 0.6, a frame of 0.05 seconds moves the bar to 0.22. The clamp keeps a frame
    // longer than a second from overshooting, and a target below the shown progress is ignored.
    if (target > prevProgress) prevProgress += (target - prevProgress) * std::clamp(seconds, 0.0f, 1.0f);
    if (engine::ui::UiRect* bar = loadingBar.Get()) {
        bar->anchorMax = {prevProgress, 1};
    }
}

std::optional<float> LoadingScreen::DownloadAmount(std::int32_t bytes) {
    if (bytes <= 0) return std::nullopt;
    // Tenths of a megabyte, rounded up in integers so that no float rounding takes a tenth away.
    const std::int64_t tenths = (static_cast<std::int64_t>(bytes) + 99999) / 100000;
    return static_cast<float>(tenths) / 10;
}

void LoadingScreen::ShowFrameFacts() {
    if (LText* download = downloadText.Get(); download != nullptr && !korv::BuildVersion::Chinese &&
                                              !korv::BuildVersion::IsWsa()) {
        const std::optional<float> amount = DownloadAmount(quarnel::bundler::Bundler::GetLoadingBytesRemaining({}));
        download->Owner().SetActive(amount.has_value());
        if (amount && amount != shownDownloadAmount_) download->SetText(DownloadProgress[*amount]);
        // Storing none as well makes the text bind again when a download reappears, even with the
        // same amount.
        shownDownloadAmount_ = amount;
    }
    const double now = GuiContext::Current().clock().realTimeSinceStart;
    if (now - prevFrameRealtime > kLongFrameSeconds) {
        korv::Logger::Current().LogWarning("Single frame took " +
                                           LoadingScreenNumberText(static_cast<float>(now - prevFrameRealtime)) +
                                           " s. at progress " +
                                           (source ? LoadingScreenNumberText(source->progress()) : std::string()));
    }
    prevFrameRealtime = now;
    if (LText* userId = userIdText.Get()) {
        const std::string id = AccountServices::Current().cachedUserId();
        const korv::localization::LString* shown = userId->text().get();
        // The cached id can change while the screen is open, so it is compared each frame, but a
        // new text is built only when it differs.
        if (shown == nullptr || shown->Text() != std::optional<std::string>(id)) {
            userId->SetText(std::make_shared<korv::localization::Lprimitive>(id));
        }
    }
}

void RegisterAccountTypes(engine::content::ContentTypes& types) {
    types.Component<LoadingScreen>("LoadingScreen");
    // The other account screens register through their own functions, so a new one needs its call
    // added here.
    RegisterProfileConflictTypes(types);
    RegisterSocialLoginTypes(types);
    RegisterTosScreenTypes(types);
    RegisterPartnerScreenTypes(types);
}

}  // namespace tamrows::client
