/*
 * Answers the economy's questions about levels, energy types and cash rates from the tables of one
 * configuration object. Init makes that object the process-wide balance and the grantor of
 * one-time awards, and the destructor withdraws both. The registration function makes the config
 * classes known to the type registry.
 */
#include "client/localhost/balance/sample_balance.h"

#include <memory>

#include "shared/framework/extended/config_types.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/profile/economy/transaction_info.h"
#include "shared/profile/economy/transaction_source.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::client {

SampleBalance::~SampleBalance() {
    // Current() is asked only once a balance is known to be installed. The address comparison
    // keeps an older balance from removing a newer one that has replaced it.
    if (IEconomyBalance::Installed() && &IEconomyBalance::Current() == this) {
        IEconomyBalance::SetCurrent(nullptr);
        ProfileExtra::SetAwardGranter(nullptr);
    }
}

void SampleBalance::Init() {
    // The provider owns the object for the whole process; the installed pointer only refers to it.
    IEconomyBalance::SetCurrent(std::shared_ptr<const IEconomyBalance>(std::shared_ptr<void>(), this));
    // The lambda holds a plain pointer to this balance, so the destructor has to clear the grantor
    // along with the balance.
    ProfileExtra::SetAwardGranter([this](OneTimeAward award) { GrantOneTimeAward(static_cast<std::int32_t>(award)); });
}

void SampleBalance::GrantOneTimeAward(std::int32_t award) const {
    // With three entries, awards 0 to 2 are granted, while -1 and 3 do nothing.
    if (award < 0 || static_cast<std::size_t>(award) >= oneTimeAwards.size()) return;
    TransactionInfo(&TransactionSource::OneTimeAward, award).Award(oneTimeAwards[static_cast<std::size_t>(award)].awards);
}

bool SampleBalance::GetLevelData(std::int32_t level, LevelData& data) const {
    for (const SampleLevel& entry : levels) {
        // Matches the stored level number, not the position, so the table may have gaps or be
        // unordered; of duplicates the first wins.
        if (entry.level != level) continue;
        data.needExp = entry.needExp;
        data.awards = entry.awards;
        return true;
    }
    // Clears what an earlier lookup left in a reused object.
    data = LevelData{};
    return false;
}

// The result points into the table, so it is valid only while this balance lives and the table
// isn't changed.
const IEnergyTypeConfig* SampleBalance::GetEnergyType(configs::EnergyType type) const {
    for (const SampleEnergyType& entry : energyTypes)
        if (entry.energyType == type) return &entry;
    return nullptr;
}

std::int32_t SampleBalance::cashToCurrencyConversion(configs::CurrencyType type) const {
    switch (type) {
        case configs::CurrencyType::Cash: return 1;
        case configs::CurrencyType::Money: return cashToMoney;
        case configs::CurrencyType::WebTokens: return cashToWebTokens;
    }
    // A currency without a rate gives 0, so callers must not divide by the result unchecked.
    return 0;
}

void RegisterSampleBalanceLibrary() {
    korv::ReflectionInitialization::RegisterLibrary(
        "Tamrows.LocalContent", {"Korv.Core", "Korv.Extended", "Tamrows.Shared"}, [](korv::TypeRegistrar& registrar) {
            korv::ConfigTypes configs(registrar, "Tamrows.LocalContent");
            configs.Type<SampleLevel>("SampleLevel", "tamrows::client::SampleLevel");
            configs.Type<SampleOneTimeAward>("SampleOneTimeAward", "tamrows::client::SampleOneTimeAward");
            configs.Type<SampleEnergyType>("SampleEnergyType", "tamrows::client::SampleEnergyType");
            configs.Type<SampleBalance>("SampleBalance", "tamrows::client::SampleBalance");
        });
}

}  // namespace tamrows::client
