/*
 * Makes the season pass module known to the runtime by name and to the serialization layer by
 * type. One function does the registering at run time, taking the module first, then its nested
 * response and its requests. The macros after the namespace emit the serializer code at compile
 * time, so a type handled here depends on both halves.
 */
#include "shared/modules/progression/detail/progression_registration_parts.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/progression/season_pass.h"

namespace tamrows::modules::detail {

// The names are string literals, so the compiler can't check them against the template arguments:
// renaming or moving a class leaves the old text in place until it is edited here too.
void RegisterSeasonPass(korv::TypeRegistrar& registrar) {
    registrar.Type<SeasonPass>("SeasonPass", "tamrows::modules::SeasonPass");
    korv::Serialization::RegisterType<SeasonPass>();
    // Goes to the serialization registry only; the registrar is given no name for it in this
    // function.
    korv::Serialization::RegisterType<SeasonPassQuestProgress>();
    // Registered in two explicit steps, with its owner set through NestedIn, because it doesn't go
    // through RegisterRequest as the nested types below do.
    registrar.Type<SeasonPass::FinishResponse>("FinishResponse", "tamrows::modules::SeasonPass::FinishResponse").NestedIn<SeasonPass>();
    korv::Serialization::RegisterType<SeasonPass::FinishResponse>();
    // A request added here also needs its KORV_SERIALIZER_INSTANCE line below: with the serializer
    // declared extern in a header, using it without an instance fails at link time.
    RegisterRequest<SeasonPass, SeasonPass::Start>(registrar, "Start", "tamrows::modules::SeasonPass::Start");
    RegisterRequest<SeasonPass, SeasonPass::StartExtra>(registrar, "StartExtra", "tamrows::modules::SeasonPass::StartExtra");
    RegisterRequest<SeasonPass, SeasonPass::TakeReward>(registrar, "TakeReward", "tamrows::modules::SeasonPass::TakeReward");
    RegisterRequest<SeasonPass, SeasonPass::UseAdvantage>(registrar, "UseAdvantage", "tamrows::modules::SeasonPass::UseAdvantage");
    RegisterRequest<SeasonPass, SeasonPass::Finish>(registrar, "Finish", "tamrows::modules::SeasonPass::Finish");
    RegisterRequest<SeasonPass, SeasonPass::TutorialShown>(registrar, "TutorialShown", "tamrows::modules::SeasonPass::TutorialShown");
    RegisterRequest<SeasonPass, SeasonPass::NotificationShown>(registrar, "NotificationShown",
                                                               "tamrows::modules::SeasonPass::NotificationShown");
}

}  // namespace tamrows::modules::detail

// The serializers this library makes here; their headers declare them extern.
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
