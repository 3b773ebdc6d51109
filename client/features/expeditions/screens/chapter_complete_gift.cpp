/*
 * Decides from the config and the profile whether a chapter's gift is shown, and turns a tap into
 * either a preview or a collection. Init stores the index and the rewards, and Refresh derives the
 * visible state from them, so Init has to come first. After a collection OnClick goes through
 * Refresh again, which takes the opened state from the profile and not from the response.
 */
#include "client/features/expeditions/screens/chapter_complete_gift.h"

#include <memory>

#include "client/features/expeditions/map/detail/location_state.h"
#include "client/gui/core/show_part.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

korv::localization::StaticKeyClass ChapterCompleteGift::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ChapterCompleteGift";
    type.fields = {korv::localization::StaticKeyField::Key("TooltipMessage", TooltipMessage)};
    return type;
}

// The click listener is not copied: a copy starts with its own, which OnCreated binds to the
// copy's object.
ChapterCompleteGift::ChapterCompleteGift(const ChapterCompleteGift& other)
    : BoundView<world_map::ChapterView>(other), exclamationMark(other.exclamationMark), opened(other.opened),
      chapterIndex(other.chapterIndex), rewards(other.rewards) {}

void ChapterCompleteGift::OnCreated() {
    BoundView<world_map::ChapterView>::OnCreated();
    click_.Listen(&Owner(), [this] { AwaitableExtensions::Eat(OnClick()); });
}

void ChapterCompleteGift::Init(std::int32_t index) {
    chapterIndex = index;
    // Cleared first, so with no config loaded the list stays empty and Refresh hides the gift.
    rewards.clear();
    if (const configs::TamrowerBonusData* config = configs::TamrowerBonusData::Instance()) {
        const auto gift = config->GetMapChapterBonus(index);
        rewards.assign(gift.begin(), gift.end());
    }
    Refresh();
}

void ChapterCompleteGift::Refresh() {
    opened = false;
    if (korv::Profile::current() != nullptr) {
        const std::shared_ptr<BitArray>& collected = korv::Module<modules::TamrowerBonus>::InstanceReadonly().chapterCollectedRewards;
        // The null and negative checks must precede the indexing. With entry 2 set and chapter
        // index 2 the gift counts as opened and its object is switched off; without a profile it
        // counts as not opened.
        opened = collected != nullptr && chapterIndex >= 0 && (*collected)[chapterIndex];
    }
    Owner().SetActive(!opened && !rewards.empty());
    const world_map::ChapterView* chapter = owner();
    ShowPart(exclamationMark, chapter != nullptr && chapter->IsChapterCompleted());
}

korv::Task<void> ChapterCompleteGift::OnClick() {
    const world_map::ChapterView* chapter = owner();
    // 1. An unfinished chapter only tells what it gives.
    if (chapter == nullptr || !chapter->IsChapterCompleted()) {
        AwardToolTip::Show(rewards, std::make_shared<korv::localization::Lkey<>>(TooltipMessage), Owner().Get<engine::ui::UiRect>(),
                           TooltipPosition::Left, nullptr, true);
        co_return;
    }
    // 2.
    const engine::core::ObjectRef<ChapterCompleteGift> self(this);
    // The view may be destroyed while the request is awaited, so after the wait it is reached only
    // through `self`.
    auto request = std::make_shared<modules::TamrowerBonus::CollectChapterGift>();
    request->chapter = chapterIndex;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The block ends before the reward screen is opened, so the lock is already gone by then.
        world_map::detail::ScreenLockHold lock;
        response = co_await *request;
    }
    if (response != nullptr) {
        (void)RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr,
                                 RewardAnimation::Box);
    }
    // Runs after a null response too, which shows no reward screen.
    if (ChapterCompleteGift* gift = self.Get()) gift->Refresh();
}

}  // namespace tamrows::client
