#include "client/gui/core/gui_context.h"

#include <stdexcept>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/simple_tween.h"
#include "client/gui/text/ltext.h"
#include "client/gui/text/ltext_list_view.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/startup/initialization.h"
#include "client/kernel/user_global.h"
#include "engine/host/host.h"

namespace tamrows::client {

namespace {
std::shared_ptr<GuiContext>& Installed() {
    static std::shared_ptr<GuiContext> context;
    return context;
}
}  // namespace

std::shared_ptr<GuiContext> GuiContext::Of(engine::host::Host& host) {
    auto context = std::make_shared<GuiContext>(host.Loop(), host.Table(), host.Scenes());
    context->input = [&host]() -> const engine::input::InputState& { return host.Input(); };
    return context;
}

GuiContext& GuiContext::Current() {
    if (Installed() == nullptr) throw std::logic_error("no GUI context is installed");
    return *Installed();
}

GuiContext* GuiContext::Existing() { return Installed().get(); }

void GuiContext::Install(std::shared_ptr<GuiContext> context) {
    SimpleTween::Reset();
    // The screen cache and the stack refer to the outgoing context's objects.
    GUIProvider::Reset();
    ScreenController::Forget();
    Installed() = std::move(context);
    if (Installed() != nullptr) {
        FrameSchedule::Get().SetTweenHook(SimpleTween::Hook());
        BundlerImageUtils::FollowProviderChanges();
    }
}

void RegisterGuiTypes(engine::content::ContentTypes& types) {
    types.Component<LText>("LText");
    types.Component<LTextAsianScaler>("LTextAsianScaler");
    types.Component<LTextListView>("LTextListView");
    types.Component<ScreenController>("ScreenController");
    static const bool once = [] {
        Initialization::OnResetStaticState.Add(Action(&BundlerImageUtils::ClearImageLoadingJobs));
        Initialization::OnResetStaticState.Add(Action(&GUIProvider::Reset));
        UserGlobal::Screens().screenLocked = [] {
            const ScreenController* controller = ScreenController::Instance();
            return controller != nullptr && controller->locked();
        };
        return true;
    }();
    (void)once;
}

}  // namespace tamrows::client
