#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tooltip_position.h"
#include "client/kernel/disposable.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// The data of one main-screen banner. A banner view type TView used with it has a `position`
// (TooltipPosition), `Setup(target, position)` and `DisplaySequence(data)`, a routine stepped
// once per frame that plays the banner and closes the view.
class MainScreenNotification {
public:
    virtual ~MainScreenNotification() = default;
    // The UI element the banner points at on the main screen; may change the position.
    virtual engine::core::SceneObject* GetTargetingElementAndPosition(UIScreen<>& mainScreen, TooltipPosition& position) = 0;
    // The banner view's skin; none (the default view).
    virtual std::shared_ptr<const AssetReference<>> GetSkin() { return nullptr; }
    // The banner is no longer worth showing.
    virtual bool CheckSkipShowing() { return false; }
    // Releases what the banner holds when it will not be shown.
    virtual void DisposeWithoutShowing() = 0;

    // Queues the banner (main screen only, at the back).
    template <class TView, class TNotification>
    static void ShowRaw(std::shared_ptr<TNotification> data);
    // Shows the banner at once; the view, or null when it was not shown.
    template <class TView, class TNotification>
    static korv::Task<TView*> ShowNow(std::shared_ptr<TNotification> data);
};

// A banner as a queued popup: shown on the main screen's banner container (which must be in the
// stack, not necessarily on top) and held until its view closes. A banner that asks to be skipped,
// finds no main screen, no UI target or an inactive view is dropped with its data disposed; a
// view copied for a dropped banner is closed.
template <class TView, class TNotification>
class MainScreenNotificationSchedule final : public IShowLaterScreen, public IDisposable {
public:
    explicit MainScreenNotificationSchedule(std::shared_ptr<TNotification> data) : data(std::move(data)) {}

    std::shared_ptr<TNotification> data;

    korv::Task<void> ShowScreen() override { return ShowAndWait(data); }
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::ImportantEvent); }
    korv::Task<TView*> ShowNow() { return ShowNowOf(data); }
    void Dispose() override { data->DisposeWithoutShowing(); }
    korv::Task<TView*> DisposeAndReturnNull() {
        Dispose();
        return korv::Task<TView*>::FromResult(static_cast<TView*>(nullptr));
    }

private:
    static UIScreen<>* MainScreenInStack() {
        ScreenController* controller = ScreenController::Instance();
        if (controller == nullptr) return nullptr;
        for (auto it = controller->stack.rbegin(); it != controller->stack.rend(); ++it) {
            if (dynamic_cast<IMainScreen*>(it->screen) != nullptr) return it->screen;
        }
        return nullptr;
    }

    static korv::Task<TView*> ShowNowOf(std::shared_ptr<TNotification> data) {
        if (data->CheckSkipShowing()) {
            data->DisposeWithoutShowing();
            co_return nullptr;
        }
        UIScreen<>* mainScreen = MainScreenInStack();
        if (mainScreen == nullptr) {
            data->DisposeWithoutShowing();
            co_return nullptr;
        }
        engine::core::SceneObject* container = dynamic_cast<IMainScreen*>(mainScreen)->bannerContainer();
        const GUIPromise<TView> promise = GUIProvider::GetUI<TView>(container, {}, false, true, data->GetSkin());
        TView* view = co_await promise.ShowTask();
        if (view != nullptr) {
            TooltipPosition position = view->position;
            engine::core::SceneObject* target = data->GetTargetingElementAndPosition(*mainScreen, position);
            if (target != nullptr && target->template Get<engine::ui::UiRect>() != nullptr) {
                view->Setup(*target, position);
                if (view->ActiveAndEnabled()) {
                    GuiContext::Current().routines().Start(*view, view->DisplaySequence(data));
                    co_return view;
                }
            }
            static_cast<UIObject&>(*view).Close();
        }
        data->DisposeWithoutShowing();
        co_return nullptr;
    }

    static korv::Task<void> ShowAndWait(std::shared_ptr<TNotification> data) {
        TView* view = co_await ShowNowOf(std::move(data));
        if (view != nullptr) co_await static_cast<UIObject&>(*view);
    }
};

template <class TView, class TNotification>
void MainScreenNotification::ShowRaw(std::shared_ptr<TNotification> data) {
    AutoScreens::ShowLater(std::make_shared<MainScreenNotificationSchedule<TView, TNotification>>(std::move(data)), true,
                           false);
}

template <class TView, class TNotification>
korv::Task<TView*> MainScreenNotification::ShowNow(std::shared_ptr<TNotification> data) {
    return MainScreenNotificationSchedule<TView, TNotification>(std::move(data)).ShowNow();
}

}  // namespace tamrows::client
