#include "client/gui/core/gui_context.h"


#include <algorithm>
#include <stdexcept>

#include "client/gui/components/component_types.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/core/simple_tween.h"
#include "client/gui/text/localization_utils.h"
#include "client/gui/text/ltext.h"
#include "client/gui/text/ltext_list_view.h"
#include "client/kernel/frame_schedule.h"
#include "client/startup/initialization.h"
#include "client/kernel/user_global.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/host/host.h"
#include "shared/economy/global_keys.h"
#include "shared/localization/plain_lkey.h"
#include "shared/runtime/shared_initialization.h"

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
    context->store = &host.Store();
    context->audio = [&host] { return &host.Audio(); };
    context->quality = [&host] { return &host.Quality(); };
    context->clip = [&host](const engine::content::AssetReference& reference) -> std::shared_ptr<const engine::anim::Clip> {
        using Loaded = std::shared_ptr<const engine::anim::Clip>;
        const auto loaded = engine::assets::BundleAssets(host.Store()).Load<Loaded>(reference);
        return loaded ? *loaded : nullptr;
    };
    return context;
}

GuiContext& GuiContext::Current() {
    if (Installed() == nullptr) throw std::logic_error("no GUI context is installed");
    return *Installed();
}

GuiContext* GuiContext::Existing() { return Installed().get(); }

namespace {

std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

}  // namespace

std::uint64_t GuiContext::generation() { return Generation(); }

void GuiContext::Install(std::shared_ptr<GuiContext> context) {
    ++Generation();
    SimpleTween::Reset();
    // The screen cache and the stack refer to the outgoing context's objects.
    GUIProvider::Reset();
    ScreenController::Forget();
    // So do the popup queue's popups: a node behaviour of the outgoing world left as a popup
    // source would be asked by the next context's queue after its configs have gone.
    AutoScreens::ResetStatic();
    // Its waits for a free queue belong to the outgoing world's flows (a world object awaiting
    // its turn): resumed by the next context's queue, they would reach objects that have gone.
    AutoScreens::DropFreeWaiters();
    Installed() = std::move(context);
    if (Installed() != nullptr) {
        FrameSchedule::Get().SetTweenHook(SimpleTween::Hook());
        BundlerImageUtils::FollowProviderChanges();
    }
}

namespace {

// The help message for items that cannot be bought.
korv::localization::Lkey<> NotEnoughIngredients = "Недостаточно ингредиентов";

// A shared handle on a text: the text's own owner when it has one, else a copy of its rendering.
korv::localization::LStringPtr Shared(const korv::localization::LString& text) {
    if (auto owned = std::const_pointer_cast<korv::localization::LString>(text.weak_from_this().lock())) return owned;
    return korv::localization::LString::FromText(text.Text());
}

}  // namespace

// The authored colour of a label of typed texts (the manor's name, the in-place input's text); the
// label has no fields of its own. Only the content registration below reads it.
BOOST_DESCRIBE_STRUCT(UserInputText, (), (color))

void RegisterGuiTypes(engine::content::ContentTypes& types) {
    types.Component<LText>("LText");
    types.Component<UserInputText>("UserInputText");
    types.Component<LTextAsianScaler>("LTextAsianScaler");
    types.Component<LTextListView>("LTextListView");
    types.Component<ScreenController>("ScreenController");
    types.Component<MessageBoxPopup>("MessageBoxPopup");
    types.Component<TimerMessageBox>("TimerMessageBox");
    types.Component<ScreenFade>("ScreenFade");
    types.Component<OverlayCameraProxy>("OverlayCameraProxy");
    types.Component<ScreenCanvasScaler>("ScreenCanvasScaler");
    RegisterGuiComponentTypes(types);
    static const bool once = [] {
        Initialization::OnResetStaticState.Add(Action(&BundlerImageUtils::ClearImageLoadingJobs));
        Initialization::OnResetStaticState.Add(Action(&GUIProvider::Reset));
        Initialization::OnResetStaticState.Add(Action(&AutoScreens::ResetStatic));
        korv::SharedInitialization::OnEachInitialization([] { AutoScreens::RegisterAutoScreens(); });
        LocalizationUtils::showCensorMessage = [](const korv::localization::LString& text,
                                                  const korv::localization::LString& header) {
            (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(Shared(text), Shared(header)));
        };
        UserGlobal::Screens().showNotEnoughIngredients = [] {
            (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(
                std::make_shared<korv::localization::Lkey<>>(NotEnoughIngredients),
                std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Warning)));
        };
        UserGlobal::Screens().screenLocked = [] {
            const ScreenController* controller = ScreenController::Instance();
            return controller != nullptr && controller->locked();
        };
        return true;
    }();
    (void)once;
}

}  // namespace tamrows::client
