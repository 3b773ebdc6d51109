#include "shared/modules/bonuses/bonuses_registration.h"

#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/modules/home/detail/request_registration.h"

namespace tamrows::modules {

namespace {

using detail::RegisterRequest;

void RegisterDailyBonus(korv::TypeRegistrar& registrar) {
    registrar.Type<DailyBonus>("DailyBonus", "tamrows::modules::DailyBonus");
    korv::Serialization::RegisterType<DailyBonus>();
    korv::Serialization::RegisterType<DailyActivityInfo>();
    RegisterRequest<DailyBonus, DailyBonus::ResetRewards>(registrar, "ResetRewards", "tamrows::modules::DailyBonus::ResetRewards");
    RegisterRequest<DailyBonus, DailyBonus::CollectDailyReward>(registrar, "CollectDailyReward",
                                                                "tamrows::modules::DailyBonus::CollectDailyReward");
    RegisterRequest<DailyBonus, DailyBonus::CollectWeeklyReward>(registrar, "CollectWeeklyReward",
                                                                 "tamrows::modules::DailyBonus::CollectWeeklyReward");
}

void RegisterOnlineBonus(korv::TypeRegistrar& registrar) {
    registrar.Type<OnlineBonus>("OnlineBonus", "tamrows::modules::OnlineBonus");
    korv::Serialization::RegisterType<OnlineBonus>();
    RegisterRequest<OnlineBonus, OnlineBonus::Start>(registrar, "Start", "tamrows::modules::OnlineBonus::Start");
    RegisterRequest<OnlineBonus, OnlineBonus::Update>(registrar, "Update", "tamrows::modules::OnlineBonus::Update");
    RegisterRequest<OnlineBonus, OnlineBonus::TakeReward>(registrar, "TakeReward", "tamrows::modules::OnlineBonus::TakeReward");
    RegisterRequest<OnlineBonus, OnlineBonus::Finish>(registrar, "Finish", "tamrows::modules::OnlineBonus::Finish");
}

}  // namespace

void RegisterBonusTypes(korv::TypeRegistrar& registrar) {
    RegisterDailyBonus(registrar);
    RegisterOnlineBonus(registrar);
}

}  // namespace tamrows::modules
