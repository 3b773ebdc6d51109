/*
 * Turns a star count into tooltip content: Show stores the count, and Refresh reads it to set the
 * star sprites and, through RewardsFor, the list of item stacks.
 */
#include "client/features/retention/party/party_reward_tooltip.h"

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/modules/progression/relations.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

PartyRewardTooltip::PartyRewardTooltip(const PartyRewardTooltip& other)
    : InlineTooltip(other), rewards(other.rewards), stars(other.stars), fullStarImage(other.fullStarImage), starsCount(other.starsCount) {}

void PartyRewardTooltip::Show(std::int32_t count) {
    starsCount = count;
    InlineTooltip::Show();
}

std::vector<configs::ItemStack> PartyRewardTooltip::RewardsFor(std::int32_t count) {
    std::vector<configs::ItemStack> shown;
    const configs::PartyData* party = configs::PartyData::Instance();
    // The count itself is the index, so 2 reads results[2]; one out of range gives an empty list,
    // without even the relation stack.
    if (party == nullptr || count < 0 || static_cast<std::size_t>(count) >= party->results.size()) return shown;
    const configs::PartyData::PartyCompletionParams& result = party->results[static_cast<std::size_t>(count)];
    shown = result.rewards;
    korv::ItemId character = korv::ItemId::None;
    // With no profile or no party character the id stays None, and the relation stack is still
    // added.
    if (korv::Profile::current() != nullptr) {
        if (const auto& with = modules::Relations::InstanceReadonly().partyWithCharacter) character = with->itemId;
    }
    shown.emplace_back(configs::StackType::Relation, result.relationPoints, character);
    return shown;
}

void PartyRewardTooltip::Refresh() {
    if (starsCount == 0) starsCount = 1;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (engine::ui::SpriteImage* star = stars[i].Get()) {
            // For a count of 2, stars 0 and 1 get the full sprite and star 2 has its override
            // cleared.
            star->overrideSprite = static_cast<std::int32_t>(i) < starsCount ? fullStarImage.get() : nullptr;
            star->MarkMeshDirty();
        }
    }
    rewards.SetData(RewardsFor(starsCount));
}

}  // namespace tamrows::client
