#include "shared/modules/progression/progression_registration.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/passport.h"
#include "shared/modules/progression/relation_stack_handler.h"
#include "shared/modules/progression/relations.h"
#include "shared/modules/progression/season_pass.h"

namespace tamrows::modules {

namespace {

using detail::RegisterRequest;

void RegisterDailyQuests(korv::TypeRegistrar& registrar) {
    registrar.Type<DailyQuests>("DailyQuests", "tamrows::modules::DailyQuests");
    korv::Serialization::RegisterType<DailyQuests>();
    RegisterRequest<DailyQuests, DailyQuests::GenerateQuests>(registrar, "GenerateQuests", "tamrows::modules::DailyQuests::GenerateQuests");
    RegisterRequest<DailyQuests, DailyQuests::CollectExerciseRewards>(registrar, "CollectExerciseRewards",
                                                                      "tamrows::modules::DailyQuests::CollectExerciseRewards");
    RegisterRequest<DailyQuests, DailyQuests::CollectSprintReward>(registrar, "CollectSprintReward",
                                                                   "tamrows::modules::DailyQuests::CollectSprintReward");
}

void RegisterSeasonPass(korv::TypeRegistrar& registrar) {
    registrar.Type<SeasonPass>("SeasonPass", "tamrows::modules::SeasonPass");
    korv::Serialization::RegisterType<SeasonPass>();
    korv::Serialization::RegisterType<SeasonPassQuestProgress>();
    registrar.Type<SeasonPass::FinishResponse>("FinishResponse", "tamrows::modules::SeasonPass::FinishResponse").NestedIn<SeasonPass>();
    korv::Serialization::RegisterType<SeasonPass::FinishResponse>();
    RegisterRequest<SeasonPass, SeasonPass::Start>(registrar, "Start", "tamrows::modules::SeasonPass::Start");
    RegisterRequest<SeasonPass, SeasonPass::StartExtra>(registrar, "StartExtra", "tamrows::modules::SeasonPass::StartExtra");
    RegisterRequest<SeasonPass, SeasonPass::TakeReward>(registrar, "TakeReward", "tamrows::modules::SeasonPass::TakeReward");
    RegisterRequest<SeasonPass, SeasonPass::UseAdvantage>(registrar, "UseAdvantage", "tamrows::modules::SeasonPass::UseAdvantage");
    RegisterRequest<SeasonPass, SeasonPass::Finish>(registrar, "Finish", "tamrows::modules::SeasonPass::Finish");
    RegisterRequest<SeasonPass, SeasonPass::TutorialShown>(registrar, "TutorialShown", "tamrows::modules::SeasonPass::TutorialShown");
    RegisterRequest<SeasonPass, SeasonPass::NotificationShown>(registrar, "NotificationShown",
                                                               "tamrows::modules::SeasonPass::NotificationShown");
}

void RegisterPassport(korv::TypeRegistrar& registrar) {
    registrar.Type<Passport>("Passport", "tamrows::modules::Passport");
    korv::Serialization::RegisterType<Passport>();
    RegisterRequest<Passport, Passport::Start>(registrar, "Start", "tamrows::modules::Passport::Start");
    RegisterRequest<Passport, Passport::CompleteExercise>(registrar, "CompleteExercise", "tamrows::modules::Passport::CompleteExercise");
    RegisterRequest<Passport, Passport::Finish>(registrar, "Finish", "tamrows::modules::Passport::Finish");
}

void RegisterRelations(korv::TypeRegistrar& registrar) {
    registrar.Type<Relations>("Relations", "tamrows::modules::Relations");
    korv::Serialization::RegisterType<Relations>();
    registrar.Type<Relations::CharacterGiftResponse>("CharacterGiftResponse", "tamrows::modules::Relations::CharacterGiftResponse")
        .NestedIn<Relations>();
    korv::Serialization::RegisterType<Relations::CharacterGiftResponse>();
    RegisterRequest<Relations, Relations::LevelUpFame>(registrar, "LevelUpFame", "tamrows::modules::Relations::LevelUpFame");
    RegisterRequest<Relations, Relations::CollectCharacterGift>(registrar, "CollectCharacterGift",
                                                                "tamrows::modules::Relations::CollectCharacterGift");
    RegisterRequest<Relations, Relations::UpgradeLevel>(registrar, "UpgradeLevel", "tamrows::modules::Relations::UpgradeLevel");
    RegisterRequest<Relations, Relations::StartParty>(registrar, "StartParty", "tamrows::modules::Relations::StartParty");
    RegisterRequest<Relations, Relations::UpdatePartyProgress>(registrar, "UpdatePartyProgress",
                                                               "tamrows::modules::Relations::UpdatePartyProgress");
    RegisterRequest<Relations, Relations::FinishParty>(registrar, "FinishParty", "tamrows::modules::Relations::FinishParty");
    RelationStackHandler::Install();
}

}  // namespace

void RegisterProgressionTypes(korv::TypeRegistrar& registrar) {
    RegisterDailyQuests(registrar);
    RegisterSeasonPass(registrar);
    RegisterPassport(registrar);
    RegisterRelations(registrar);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::CharacterRelations)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests::CollectExerciseRewards)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests::CollectSprintReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests::GenerateQuests)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport::CompleteExercise)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport::Finish)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport::Start)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::CharacterGiftResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::CollectCharacterGift)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::FinishParty)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::LevelUpFame)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::StartParty)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::UpdatePartyProgress)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Relations::UpgradeLevel)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::Finish)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::FinishResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::NotificationShown)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::Start)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::StartExtra)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::TakeReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::TutorialShown)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPass::UseAdvantage)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPassAdvantages)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPassExercises)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPassProgresses)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SeasonPassQuestProgress)
