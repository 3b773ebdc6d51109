/*
 * Settles the mini-game a player has just ended and connects that request, with its config lookup,
 * to the profile module. The active mini-game is the guard: it must match the request and is
 * cleared at the end, so repeating the request is only logged.
 */
#include "shared/modules/finish_minigame.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows {

void ProfileExtra::FinishMinigame::Process(ProfileExtra& extra, Inventory::RewardsResponse&) {
    // Identity is compared, not the item id. A null variant also fails here, before it is
    // dereferenced below.
    if (!extra.minigame ||
        extra.minigame.get() != static_cast<const korv::GameItemOrComponent*>(variant.get())) {
        korv::Logger::Current().LogError("Incorrect minigame request");
        return;
    }
    const TransactionInfo transaction(&TransactionSource::MinigameAward, *variant);
    if (completionResult >= 0) {
        transaction.Award(variant->completionAwards);
        const std::vector<configs::ItemStack>& configured = variant->optionalCompletionAwards;
        // Positions must line up with the configured list, so an award not taken is sent with
        // amount 0. With 2 A and 3 B configured, a request for 0 A and 5 B pays 3 B. Entries below
        // 1 are skipped before the range check, even past the end.
        for (std::size_t i = 0; i < optionalAwards.size(); ++i) {
            configs::ItemStack stack = optionalAwards[i];
            if (stack.amount < 1) continue;
            if (i >= configured.size()) throw korv::IndexOutOfRangeException();
            if (!stack.Equals(configured[i])) Fail("Optional award invalid");
            stack.amount = std::min(stack.amount, configured[i].amount);
            transaction.Award(stack);
        }
    }
    transaction.Spend(consumedBoosters);
    StatEvent("MinigameFinish").SetItem(variant.get()).DetailSingle(variant->displayName()).Send();
    extra.minigame = nullptr;
    // A variant without an owner has no id to save under; its mini-game is already closed by now.
    if (!variant->owner) return;
    const korv::ItemId game = variant->owner->itemId;
    // The merge is made in a local map and takes effect only through Set. Keys the request does
    // not mention keep their values.
    korv::SlotMap<std::string, std::string> saved = extra.minigameSavedVars.GetOrAdd(game);
    for (const auto& [key, value] : savedVars) saved[key] = value;
    extra.minigameSavedVars.Set(game, std::move(saved));
}

namespace modules {

bool IsMinigameLoaded(korv::ItemId id) {
    return configs::GameData::Get<configs::MinigameData>(id, false) != nullptr;
}

void RegisterFinishMinigameTypes(korv::TypeRegistrar& registrar) {
    detail::RegisterRequest<ProfileExtra, ProfileExtra::FinishMinigame>(
        registrar, "FinishMinigame", "tamrows::ProfileExtra::FinishMinigame");
    ProfileExtra::SetMinigameLookup(IsMinigameLoaded);
}

}  // namespace modules

}  // namespace tamrows
