/*
 * Fills a demonstration screen with fixed sample values each time it is enabled. Widgets that show
 * item stacks or the award track are filled only while a current profile exists; progress bars,
 * boxes and cash buttons get their values regardless. Widget references that are not set are
 * skipped, so a screen with only some of the widgets works as well.
 */
#include "client/samples/sample_hud.h"

#include <iterator>
#include <vector>

#include "engine/content/field_reader.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

void SampleHud::Fill() {
    using configs::ItemStack;
    if (korv::Profile::current() != nullptr) {
        for (const auto& view : views) {
            if (ItemStackView* v = view.Get()) v->SetData(ItemStack::Money(1250));
        }
        if (ItemStackViewWithTooltip* view = tooltipView.Get()) view->SetData(ItemStack::Money(5));
        if (ItemStackViewChecked* view = checkedView.Get()) {
            view->SetData(ItemStack::Cash(3));
            view->SetChecked(true);
        }
        if (ItemStackViewHelp* view = helpView.Get()) view->SetData(ItemStack::Money(2000000));
        if (ItemStackViewWithPurchase* view = purchaseView.Get()) view->SetData(ItemStack::Money(1000000));
        if (ItemStackListView* list = items.Get()) {
            list->SetData(std::vector<ItemStack>{ItemStack::Money(5), ItemStack::Cash(2), ItemStack::Experience(10)});
        }
        if (ProgressView* view = track.Get()) {
            const std::vector<configs::GameEventScoreAward> goals = TrackGoals();
            view->SetAwards(nullptr, kTrackScore, 2, goals, -1, true, {}, false, true);
        }
    }
    const float samples[] = {0.25f, 0.5f, 0.5f, 0.75f};
    // The index counts timer bars too, and the samples wrap around: the fifth bar uses 5 − 1 = 4,
    // 4 % 4 = 0, so 0.25 again.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        ProgressBar& bar = bars[i];
        if (bar.format == ProgressBarFormat::Timer) {
            // A timer bar takes durations instead of a fraction; 30 of 60 shows it half way.
            bar.SetProgress(korv::Duration(30), korv::Duration(60));
        } else {
            bar.SetProgress(samples[i % 4], 1);
        }
    }
    boxes.SetData(3, 5);
    if (CashButton* button = cashButton.Get()) button->SetCash(25);
    // A price of 0 lets this button show its free state beside the priced one.
    if (CashButton* button = freeButton.Get()) button->SetCash(0);
}

std::vector<configs::GameEventScoreAward> SampleHud::TrackGoals() {
    using configs::ItemStack;
    const ItemStack stacks[] = {ItemStack::Money(100), ItemStack::Cash(5), ItemStack::Experience(50)};
    std::vector<configs::GameEventScoreAward> goals;
    for (std::size_t i = 0; i < std::size(stacks); ++i) {
        configs::GameEventScoreAward goal;
        // Index 0, 1 and 2 give the scores 10, 20 and 30, so the goals come out in ascending order
        // with one stack each.
        goal.score = static_cast<std::int32_t>(10 * (i + 1));
        goal.awards = {stacks[i]};
        goals.push_back(goal);
    }
    return goals;
}

void SampleHud::OnEnabled() {
    // The base screen is enabled first, so Fill works on a screen that is already set up.
    UIScreen<>::OnEnabled();
    Fill();
}

// The string is the name under which the component type is registered, so content that uses it
// depends on the spelling.
void RegisterSampleHudTypes(engine::content::ContentTypes& types) { types.Component<SampleHud>("SampleHud"); }

}  // namespace tamrows::client
