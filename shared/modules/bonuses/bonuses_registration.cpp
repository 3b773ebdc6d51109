/*
 * Registers four bonus modules with the type registrar and the serialization layer, along with
 * their requests, and connects two hooks outside the registrar. RegisterBonusTypes is the way in
 * and runs one helper per module; a helper names the module's type, registers its serialization
 * and then adds its requests through RegisterRequest. The comeback helper also sets the login step
 * that measures the player's absence, and the tamrower helper installs the points stack handler.
 * The serializer instances at the end provide what the module headers declare extern, so a request
 * added to a helper is listed there as well.
 */
#include "shared/modules/bonuses/bonuses_registration.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/modules/bonuses/tamrower_points_stacks.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/profile/login_steps.h"

namespace tamrows::modules {

namespace {

using detail::RegisterRequest;

// The module comes first, then the serialization of its data, then its three requests. A
// serializer that a header declares extern but that is not made at the end of the file would be
// missing at link time, so keep this helper and that list in step.
void RegisterDailyBonus(korv::TypeRegistrar& registrar) {
    // Both strings spell the type out by hand, and the compiler does not compare them with the
    // template argument. After a rename of the class they have to be changed too, here and in the
    // request lines that carry the module's name.
    registrar.Type<DailyBonus>("DailyBonus", "tamrows::modules::DailyBonus");
    korv::Serialization::RegisterType<DailyBonus>();
    korv::Serialization::RegisterType<DailyActivityInfo>();
    RegisterRequest<DailyBonus, DailyBonus::ResetRewards>(registrar, "ResetRewards", "tamrows::modules::DailyBonus::ResetRewards");
    RegisterRequest<DailyBonus, DailyBonus::CollectDailyReward>(registrar, "CollectDailyReward",
                                                                "tamrows::modules::DailyBonus::CollectDailyReward");
    RegisterRequest<DailyBonus, DailyBonus::CollectWeeklyReward>(registrar, "CollectWeeklyReward",
                                                                 "tamrows::modules::DailyBonus::CollectWeeklyReward");
}

// Start, Update, TakeReward and Finish are registered as separate requests of one module. Unlike
// the daily and comeback helpers, this one registers no data type besides the module itself.
void RegisterOnlineBonus(korv::TypeRegistrar& registrar) {
    registrar.Type<OnlineBonus>("OnlineBonus", "tamrows::modules::OnlineBonus");
    korv::Serialization::RegisterType<OnlineBonus>();
    RegisterRequest<OnlineBonus, OnlineBonus::Start>(registrar, "Start", "tamrows::modules::OnlineBonus::Start");
    RegisterRequest<OnlineBonus, OnlineBonus::Update>(registrar, "Update", "tamrows::modules::OnlineBonus::Update");
    RegisterRequest<OnlineBonus, OnlineBonus::TakeReward>(registrar, "TakeReward", "tamrows::modules::OnlineBonus::TakeReward");
    RegisterRequest<OnlineBonus, OnlineBonus::Finish>(registrar, "Finish", "tamrows::modules::OnlineBonus::Finish");
}

// The comeback check sees the previous login time: the session start runs it before it renews
// lastAuth.
korv::Task<void> ComebackCheckStep(Status& status, const Status::AuthRequest&, AuthResponseData&) {
    // Check subtracts lastAuth from the current time, so a renewed lastAuth would make the absence
    // about zero and no reward would become collectible. A null lastAuth changes nothing. The step
    // at most raises CanCollectBonus; the reward itself is paid later by CollectComebackBonus.
    ComebackBonus::Instance().Check(status.lastAuth);
    // Check runs synchronously, so there is nothing to await and a finished task is enough. The
    // auth request and the response are left untouched.
    return korv::Task<void>::Completed();
}

// Covers three programmes that share one module: the comeback reward, the staged return campaigns
// and the come-back-tomorrow gift.
void RegisterComebackBonus(korv::TypeRegistrar& registrar) {
    registrar.Type<ComebackBonus>("ComebackBonus", "tamrows::modules::ComebackBonus");
    korv::Serialization::RegisterType<ComebackBonus>();
    // ReturnBonusData is the value that returnBonuses holds behind a shared_ptr, one per activated
    // campaign, so its serialization is registered next to the module's.
    korv::Serialization::RegisterType<ReturnBonusData>();
    RegisterRequest<ComebackBonus, ComebackBonus::ActivateReturnBonus>(registrar, "ActivateReturnBonus",
                                                                       "tamrows::modules::ComebackBonus::ActivateReturnBonus");
    // This is the one asynchronous request of the five, because it may wait for the promo-code
    // service; it is registered by the same call as the synchronous ones.
    RegisterRequest<ComebackBonus, ComebackBonus::ProceedReturnBonus>(registrar, "ProceedReturnBonus",
                                                                      "tamrows::modules::ComebackBonus::ProceedReturnBonus");
    RegisterRequest<ComebackBonus, ComebackBonus::ActivateComeBackTomorrow>(registrar, "ActivateComeBackTomorrow",
                                                                            "tamrows::modules::ComebackBonus::ActivateComeBackTomorrow");
    RegisterRequest<ComebackBonus, ComebackBonus::ClaimComeBackTomorrow>(registrar, "ClaimComeBackTomorrow",
                                                                         "tamrows::modules::ComebackBonus::ClaimComeBackTomorrow");
    RegisterRequest<ComebackBonus, ComebackBonus::CollectComebackBonus>(registrar, "CollectComebackBonus",
                                                                        "tamrows::modules::ComebackBonus::CollectComebackBonus");
    // Puts the function above into the ComebackCheck slot of the login. Without this line the
    // login would not reach ComebackBonus::Check, and a long absence would go unnoticed.
    LoginSteps::Set(LoginStep::ComebackCheck, ComebackCheckStep);
}

void RegisterTamrowerBonus(korv::TypeRegistrar& registrar) {
    registrar.Type<TamrowerBonus>("TamrowerBonus", "tamrows::modules::TamrowerBonus");
    korv::Serialization::RegisterType<TamrowerBonus>();
    RegisterRequest<TamrowerBonus, TamrowerBonus::CollectTamrowerBonus>(registrar, "CollectTamrowerBonus",
                                                                        "tamrows::modules::TamrowerBonus::CollectTamrowerBonus");
    RegisterRequest<TamrowerBonus, TamrowerBonus::CollectTamrowerGift>(registrar, "CollectTamrowerGift",
                                                                       "tamrows::modules::TamrowerBonus::CollectTamrowerGift");
    RegisterRequest<TamrowerBonus, TamrowerBonus::CollectCompensation>(registrar, "CollectCompensation",
                                                                       "tamrows::modules::TamrowerBonus::CollectCompensation");
    RegisterRequest<TamrowerBonus, TamrowerBonus::CollectChapterGift>(registrar, "CollectChapterGift",
                                                                      "tamrows::modules::TamrowerBonus::CollectChapterGift");
    // Like LoginSteps::Set in the comeback helper, this call does not go through the registrar.
    // Leaving out the tamrower helper would therefore drop the handler as well as the module's
    // types.
    TamrowerPointsStackHandler::Install();
}

}  // namespace

// The helpers sit in the unnamed namespace, so other source files can reach them only through this
// function. They hand nothing to one another except the registrar; a new bonus module needs its
// own helper and a call here.
void RegisterBonusTypes(korv::TypeRegistrar& registrar) {
    RegisterDailyBonus(registrar);
    RegisterOnlineBonus(registrar);
    RegisterComebackBonus(registrar);
    RegisterTamrowerBonus(registrar);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::ComebackBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ComebackBonus::ActivateComeBackTomorrow)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ComebackBonus::ActivateReturnBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ComebackBonus::ClaimComeBackTomorrow)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ComebackBonus::CollectComebackBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ComebackBonus::ProceedReturnBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyActivityInfo)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyBonus::CollectDailyReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyBonus::CollectWeeklyReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyBonus::ResetRewards)
KORV_SERIALIZER_INSTANCE(tamrows::modules::OnlineBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::OnlineBonus::Finish)
KORV_SERIALIZER_INSTANCE(tamrows::modules::OnlineBonus::Start)
KORV_SERIALIZER_INSTANCE(tamrows::modules::OnlineBonus::TakeReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::OnlineBonus::Update)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ReturnBonusData)
KORV_SERIALIZER_INSTANCE(tamrows::modules::ReturnBonusRecords)
KORV_SERIALIZER_INSTANCE(tamrows::modules::TamrowerBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::TamrowerBonus::CollectChapterGift)
KORV_SERIALIZER_INSTANCE(tamrows::modules::TamrowerBonus::CollectCompensation)
KORV_SERIALIZER_INSTANCE(tamrows::modules::TamrowerBonus::CollectTamrowerBonus)
KORV_SERIALIZER_INSTANCE(tamrows::modules::TamrowerBonus::CollectTamrowerGift)
