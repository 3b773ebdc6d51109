#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "shared/configs/catalog/progression/online_bonus.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class GiftsForOnlineScreen;

// One step of the running online bonus: done (reached; the take button while its reward is not
// taken, a faded reward once it is), in progress (a progress bar of the step's time) or locked.
// Main thread.
class OnlineBonusItemView : public BoundView<GiftsForOnlineScreen>, public IDataView<configs::OnlineBonusStartup::Step> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> activeState, doneState, lockState;
    engine::math::Color activeColor{1, 1, 1, 1}, doneColor{1, 1, 1, 1}, lockColor{1, 1, 1, 1};
    engine::math::Color halTransparent{1, 1, 1, 0.5f};
    engine::core::ObjectRef<LText> duration;
    engine::core::ObjectRef<ItemStackView> reward;
    ProgressBar progress;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> pointers;
    engine::core::ObjectRef<engine::core::SceneObject> takeRewardButton;

    configs::OnlineBonusStartup::Step data;
    std::int32_t step = 0;
    // The summed durations of the steps before this one.
    korv::Duration stepTime;
    bool isActive = false;

    void SetData(configs::OnlineBonusStartup::Step value) override;
    void SetData(configs::OnlineBonusStartup::Step value, int index) override;
    // Collects the step's reward under a screen lock and spawns the awarded stacks from this view;
    // nothing for a taken reward. A refusal releases the lock and spawns nothing.
    korv::Task<void> TakeReward();

    void OnCreated() override;
    // While in progress: the time left of the step on the progress bar.
    void OnFrame() override;

    BOOST_DESCRIBE_CLASS(OnlineBonusItemView, (),
                         (activeState, doneState, lockState, activeColor, doneColor, lockColor, halTransparent, duration, reward,
                          progress, pointers, takeRewardButton),
                         (), ())

private:
    ButtonClickListener take_;
};

// The steps of the running online bonus with the time left of the run. Opened in the start-up's
// skin; automatic popups may open over it. Main thread.
class GiftsForOnlineScreen : public UIScreen<> {
public:
    engine::core::ObjectRef<LText> timer;
    SimpleList<OnlineBonusItemView> steps;
    FullScreenHelpPage help;

    static GUIPromise<GiftsForOnlineScreen> Show(const configs::OnlineBonusStartup& startup);

    bool safeToPushAutoScreen() const override { return true; }
    void OnCreated() override;
    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    // The time left of the run (refreshed again at its end) and one view per step.
    void Refresh() override;
    void OnHelpClick();
    // The close button's click.
    void OnCloseClick();

    BOOST_DESCRIBE_CLASS(GiftsForOnlineScreen, (), (timer, steps, help), (), ())

private:
    korv::Subscription bonusChanged_;
};

}  // namespace tamrows::client
