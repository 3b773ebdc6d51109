#include "client/account/loading_screen.h"

#include "client/account/partner_screens.h"
#include "client/account/profile_conflict_screen.h"
#include "client/account/social_login_screen.h"
#include "client/account/tos_screen.h"

#include <algorithm>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/await.h"
#include "client/startup/loading_screen_parameters.h"
#include "engine/content/content_types.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

GUIPromise<LoadingScreen> LoadingScreen::Show(std::shared_ptr<ILoadingProgressSource> source, std::string preloader,
                                              bool /*displayRknWarning*/) {
    korv::Logger::Current().Log("LoadingScreen Show");
    if (LoadingScreen* open = Open()) {
        if (!open->source) open->source = std::move(source);
        GUIPromise<LoadingScreen> promise;
        promise.result = open;
        return promise;
    }
    if (preloader.empty()) preloader = LoadingScreenParameters::Instance().GetActiveLoadingScreenName();
    return UIScreen<>::ShowRaw<LoadingScreen>(
        [source = std::move(source), preloader = std::move(preloader)](LoadingScreen& screen) {
            screen.source = source;
            screen.picture = preloader;
            screen.ShowPicture();
            screen.prevProgress = 0;
            screen.Step(0);
        });
}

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
    const engine::render::Texture* texture = picture.empty() ? nullptr : GuiServices::Current().globalTexture(picture);
    image->texture = texture;
    image->MarkMeshDirty();
    image->Owner().SetActive(texture != nullptr);
}

void LoadingScreen::OnCreated() {
    UIScreen<>::OnCreated();
    if (rootGroup.Get() == nullptr) {
        engine::ui::UiGroup* group = Owner().Get<engine::ui::UiGroup>();
        rootGroup = group != nullptr ? group : &Owner().Add<engine::ui::UiGroup>();
    }
}

korv::Task<void> LoadingScreen::OnOpen() {
    co_await UIScreen<>::OnOpen();
    // The very first appearance (the client's start) is instant; later ones fade in.
    co_await FadeGroup(1, firstOpen ? 0.0f : kFadeSeconds);
}

korv::Task<void> LoadingScreen::OnClose() {
    source.reset();
    firstOpen = false;
    co_await FadeGroup(0, kFadeSeconds);
    co_await UIScreen<>::OnClose();
}

korv::Task<void> LoadingScreen::FadeGroup(float target, float seconds) {
    engine::ui::UiGroup* group = rootGroup.Get();
    fadeFrom_ = group != nullptr ? (seconds > 0 ? group->alpha : target) : target;
    if (seconds > 0 && fadeFrom_ == target) fadeFrom_ = 1 - target;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
    if (group != nullptr) group->alpha = fadeFrom_;
    const engine::core::ObjectRef<LoadingScreen> self(this);
    if (seconds > 0) co_await Await::GetAwaiter(seconds);
    if (LoadingScreen* alive = self.Get()) {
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
    if (closing || shouldClose || state() == State::None) return;
    Step(seconds);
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
    if (target > prevProgress) prevProgress += (target - prevProgress) * std::clamp(seconds, 0.0f, 1.0f);
    if (engine::ui::UiRect* bar = loadingBar.Get()) {
        bar->anchorMax = {prevProgress, 1};
    }
}

void RegisterAccountTypes(engine::content::ContentTypes& types) {
    types.Component<LoadingScreen>("LoadingScreen");
    RegisterProfileConflictTypes(types);
    RegisterSocialLoginTypes(types);
    RegisterTosScreenTypes(types);
    RegisterPartnerScreenTypes(types);
}

}  // namespace tamrows::client
