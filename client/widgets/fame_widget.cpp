/*
 * UpdateData turns the relations module's fame and the configured levels into the label, the bar
 * and the rewards' visibility, and keeps the next level for the reward click. The help button goes
 * through a replaceable function instead.
 */
#include "client/widgets/fame_widget.h"

#include <cstddef>
#include <memory>

#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

namespace {

// Null for an index outside the list, which is how UpdateData learns that the last level is
// reached.
const configs::FameLevelData* LevelAt(const configs::RelationsData& rules, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rules.fameLevels.size()) return nullptr;
    return &rules.fameLevels[static_cast<std::size_t>(index)];
}

}  // namespace

void FameWidget::UpdateData() {
    const modules::Relations* relations = module();
    const configs::RelationsData* rules = configs::RelationsData::Instance();
    if (relations == nullptr || rules == nullptr) return;
    const configs::FameLevelData* current = LevelAt(*rules, relations->fameLevel);
    // Points into the configured list and owns nothing, so it is valid only while that list stays
    // in place.
    nextLevel_ = LevelAt(*rules, relations->fameLevel + 1);
    if (LText* label = level.Get()) label->SetText(korv::localization::LString::FromInt(relations->fameLevel + 1));
    if (engine::core::SceneObject* rewards = nextLevelRewards.Get()) rewards->SetActive(nextLevel_ != nullptr);
    if (nextLevel_ != nullptr) {
        // The bar counts from the current level's threshold: with levels at 100 and 250, a fame of
        // 160 shows 60 of 150.
        const std::int32_t base = current != nullptr ? current->fame : 0;
        bar.SetProgress(static_cast<float>(relations->fame() - base), static_cast<float>(nextLevel_->fame - base));
    } else {
        bar.SetProgressMax(std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Max));
    }
}

// Returned by reference so that assigning to the result installs the opener for all fame widgets.
std::function<void(InlineTooltip&)>& FameWidget::ShowFameTooltip() {
    static std::function<void(InlineTooltip&)> slot = [](InlineTooltip&) {};
    return slot;
}

void FameWidget::FameLevelHelp() {
    InlineTooltip* tooltip = fameTooltip.Get();
    if (tooltip == nullptr || !ShowFameTooltip()) return;
    ShowFameTooltip()(*tooltip);
}

void FameWidget::FameLevelRewardClick() {
    if (nextLevel_ == nullptr) return;
    engine::core::SceneObject* rewards = nextLevelRewards.Get();
    AwardToolTip::Show(nextLevel_->reachRewards, nullptr, rewards != nullptr ? rewards->Get<engine::ui::UiRect>() : nullptr,
                       TooltipPosition::Bottom, nullptr, true);
}

}  // namespace tamrows::client
