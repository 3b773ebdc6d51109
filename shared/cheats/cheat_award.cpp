/*
 * Carries out the cheat request that books awards and spendings through one transaction, and makes
 * that request class known to reflection and serialization.
 */
#include "shared/cheats/cheat_award.h"

#include "shared/runtime/build_version.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows {

void Cheat::Award::Process(Cheat&, Inventory::RewardsResponse&) {
    // Runs before any booking, so a refused profile keeps its items as they were.
    AssertCheater();
    const TransactionInfo info(&TransactionSource::Cheat, korv::ItemId::None, korv::FileId::None);
    info.Award(awards).Spend(spend);
}

void RegisterCheatEconomyTypes(korv::TypeRegistrar& registrar) {
    // Without cheats in the build, neither the type nor its serializer is registered here.
    if (!korv::BuildVersion::Cheats) return;
    // The request base lets the server create the request from its route.
    registrar.Type<Cheat::Award>("Award", "tamrows::Cheat::Award")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Cheat>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Cheat::Award>();
}

}  // namespace tamrows
