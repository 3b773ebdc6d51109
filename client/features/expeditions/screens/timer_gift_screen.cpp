/*
 * Presents a timed gift in two places: a HUD icon and the screen that a tap on it opens. Both
 * compare the time in the gift's progress record with the present to choose between a waiting and
 * a ready look. The icon chooses once per SetData, while the screen chooses in Refresh and
 * schedules another for the moment the time comes. Neither grants the gift; the screen's button
 * leads to the gift's map object.
 */
#include "client/features/expeditions/screens/timer_gift_screen.h"

#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_timer_gift.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/gui/core/show_part.h"
#include "client/gui/core/tooltip_position.h"
#include "client/gui/text/ltime_left.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/content/content_types.h"

namespace tamrows::client {


// ---- TimerGiftHudIcon ----

void TimerGiftHudIcon::SetData(std::shared_ptr<ExpeditionTimerGift> gift) {
    data = std::move(gift);
    // A gift without a record falls back to a default timestamp below, so the record is not
    // dereferenced when null.
    const configs::ExpeditionNodeProgress* record = data != nullptr ? data->progress().get() : nullptr;
    const korv::Timestamp t = record != nullptr ? record->t : korv::Timestamp();
    ShowPart(wait, !t.Passed());
    ShowPart(complete, t.Passed());
    if (LText* label = timer.Get()) label->SetText(std::make_shared<LTimeLeft>(t));
}

void TimerGiftHudIcon::OnPointerClick(engine::ui::PointerData&) {
    if (data == nullptr || data->nodeTimerGift == nullptr) return;
    (void)TimerGiftScreen::Show(data->nodeTimerGift);
}

// ---- TimerGiftScreen ----

GUIPromise<TimerGiftScreen> TimerGiftScreen::Show(std::shared_ptr<configs::ENodeTimerGift> gift) {
    // The lambda shares ownership of the gift, keeping it alive until the screen has been given
    // its node.
    return ShowRaw<TimerGiftScreen>([gift = std::move(gift)](TimerGiftScreen& screen) { screen.SetData(gift); });
}

void TimerGiftScreen::OnCreated() {
    UIScreen<>::OnCreated();
    takeClick_.Listen(takeRewardButton.Get() != nullptr ? &takeRewardButton->Owner() : nullptr, [this] { OnShowTimerGiftClick(); });
    rewardClick_.Listen(showButton.Get() != nullptr ? &showButton->Owner() : nullptr, [this] { OnShowRewardClick(); });
}

void TimerGiftScreen::Refresh() {
    UIScreen<>::Refresh();
    const configs::ExpeditionNodeProgress* record = node != nullptr ? node->GetNodeProgress() : nullptr;
    // The parent of the label is switched, so whatever is grouped with the countdown hides along
    // with it.
    engine::core::SceneObject* group = timer.Get() != nullptr ? timer->Owner().Parent() : nullptr;
    // A gift that was not started has no time yet: neither a countdown nor a reward to take.
    const bool started = record != nullptr;
    // With the time ten minutes ahead, ready is false: the countdown group and waiting description
    // show. At the scheduled refresh it turns true, the button and ready description replace them,
    // and nothing more is scheduled.
    const bool ready = started && record->t.Passed();
    ShowPart(group, started && !ready);
    ShowPart(takeRewardButton, ready);
    ShowPart(descText, !ready);
    ShowPart(descCompleteText, ready);
    // Past this line the record is known to exist and its time to lie ahead, which the two uses
    // below rely on.
    if (!started || ready) return;
    if (LText* label = timer.Get()) label->SetText(std::make_shared<LTimeLeft>(record->t));
    refreshTimer().Schedule(record->t);
}

void TimerGiftScreen::OnShowTimerGiftClick() {
    if (node == nullptr) return;
    std::make_shared<TutorialHintFixedObjects>(std::vector<configs::SceneIdRef>{node->sceneRef}, true, nullptr)->Run(false);
}

void TimerGiftScreen::OnShowRewardClick() {
    if (node == nullptr) return;
    AwardToolTip::Show(node->award, nullptr, showButton.Get(), TooltipPosition::Top, nullptr, true);
}

// The names are string literals, so renaming a class or handler in C++ does not change them. The
// two invokables are the same handlers that OnCreated connects to clicks.
void RegisterTimerGiftScreenTypes(engine::content::ContentTypes& types) {
    types.Component<TimerGiftHudIcon>("TimerGiftHudIcon");
    types.Component<TimerGiftScreen>("TimerGiftScreen");
    types.Invokable<TimerGiftScreen>("OnShowTimerGiftClick", &TimerGiftScreen::OnShowTimerGiftClick);
    types.Invokable<TimerGiftScreen>("OnShowRewardClick", &TimerGiftScreen::OnShowRewardClick);
}

}  // namespace tamrows::client
