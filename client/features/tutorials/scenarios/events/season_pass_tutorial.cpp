#include "client/features/tutorials/scenarios/events/season_pass_tutorial.h"

#include <memory>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/events/event_screen_parts.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/gui_utils.h"
#include "client/kernel/await.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

namespace {

using engine::core::SceneObject;
using korv::localization::LStringPtr;

using namespace tutorial_anchor;

// The rect of a plate, or none.
engine::ui::UiRect* PlateRect(const ISeasonPassRewardPlate* plate) { return event_screens::RectOf(plate != nullptr ? plate->plate() : nullptr); }

// Awaits the forced click on `target` at `angle` with `text` in the middle-left box.
korv::Task<void> ForceClick(SceneObject* target, float angle, LStringPtr text) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(target, TutorialFocusMode::Arrow, angle, true);
    TutorialStepExtensions::AddText(*step, text, kMiddleLeft);
    co_await *step;
}

// The pass's name for the welcome text; none without the pass.
LStringPtr PassName(const ISeasonPassScreen* screen) {
    const configs::SeasonPassData* pass = screen != nullptr ? screen->data() : nullptr;
    if (pass == nullptr) return nullptr;
    return std::make_shared<korv::localization::Lkey<>>(pass->caption);
}

}  // namespace

korv::localization::StaticKeyClass SeasonPassTutorial::KeyClass() {
    using korv::localization::StaticKeyField;
    return TutorialKeyClass("SeasonPassTutorial",
                            {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2), StaticKeyField::Key("Text3", Text3)});
}

DelayedTask SeasonPassTutorial::GetTutorial(bool isExtra) {
    // The screen may close while the tutorial waits: it is read again after every wait, and a
    // screen that is gone has no parts (a forced click on none aborts by the step rules).
    const event_screens::LiveScreen<ISeasonPassScreen> screen(co_await TutorialSteps::WaitForScreen<ISeasonPassScreen>());

    {
        ISeasonPassScreen* open = screen.Get();
        const std::vector<ISeasonPassRewardPlate*> plates = open->rewards();
        if (!plates.empty()) UIUtilities::ScrollTo(open->rewardScroll(), PlateRect(plates.back()), kScrollPosition);
    }
    co_await Await::GetAwaiter(kSweepPause);
    if (ISeasonPassScreen* open = screen.Get()) {
        const std::vector<ISeasonPassRewardPlate*> plates = open->rewards();
        auto swept = std::make_shared<korv::TaskCompletionSource<bool>>();
        // No plate: the scroll completes its source at once.
        GUIUtils::ScrollToSmooth(open->rewardScroll(), plates.empty() ? nullptr : PlateRect(plates.front()), kScrollPosition,
                                 kSweepSpeed, swept);
        (void)co_await swept->GetTask();
    }
    if (isExtra) co_return;

    if (ISeasonPassScreen* open = screen.Get()) {
        for (ISeasonPassRewardPlate* plate : open->rewards()) {
            if (plate == nullptr || !plate->CanTakeReward()) continue;
            co_await ForceClick(plate->freeCollectButton(), -90, Text1[PassName(open)]);
            break;
        }
    }
    co_await ForceClick(event_screens::Part(screen.Get(), &ISeasonPassScreen::showExerciseButton), 180,
                        std::make_shared<korv::localization::Lkey<>>(Text2));
    co_await *TutorialSteps::AnyTap();
    if (ISeasonPassScreen* open = screen.Get(); open != nullptr && open->exerciseTooltip() != nullptr) {
        open->exerciseTooltip()->Close(false);
    }
    co_await ForceClick(event_screens::Part(screen.Get(), &ISeasonPassScreen::ticketPurchaseButton), 180,
                        std::make_shared<korv::localization::Lkey<>>(Text3));
}

}  // namespace tamrows::client
