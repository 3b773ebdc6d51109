/*
 * Makes the progression modules known to the type registrar and the serialization at start-up.
 * RegisterProgressionTypes runs one function per module; each function here registers the module
 * under its name, then its serialization, then its requests. The macros at the end create the
 * serializers that the module headers only declare extern, so a new request needs both a
 * registration line and a serializer instance.
 */
#include "shared/modules/progression/progression_registration.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/detail/progression_registration_parts.h"
#include "shared/modules/progression/passport.h"

namespace tamrows::modules {

namespace {

using detail::RegisterRequest;

// The names are plain string literals beside the C++ types. The compiler does not compare the two,
// so a renamed class needs its strings changed by hand.
void RegisterDailyQuests(korv::TypeRegistrar& registrar) {
    registrar.Type<DailyQuests>("DailyQuests", "tamrows::modules::DailyQuests");
    korv::Serialization::RegisterType<DailyQuests>();
    RegisterRequest<DailyQuests, DailyQuests::GenerateQuests>(registrar, "GenerateQuests", "tamrows::modules::DailyQuests::GenerateQuests");
    RegisterRequest<DailyQuests, DailyQuests::CollectExerciseRewards>(registrar, "CollectExerciseRewards",
                                                                      "tamrows::modules::DailyQuests::CollectExerciseRewards");
    RegisterRequest<DailyQuests, DailyQuests::CollectSprintReward>(registrar, "CollectSprintReward",
                                                                   "tamrows::modules::DailyQuests::CollectSprintReward");
}

// The three requests share the module's qualified name as their prefix, while the short name is
// the nested class name alone.
void RegisterPassport(korv::TypeRegistrar& registrar) {
    registrar.Type<Passport>("Passport", "tamrows::modules::Passport");
    korv::Serialization::RegisterType<Passport>();
    RegisterRequest<Passport, Passport::Start>(registrar, "Start", "tamrows::modules::Passport::Start");
    RegisterRequest<Passport, Passport::CompleteExercise>(registrar, "CompleteExercise", "tamrows::modules::Passport::CompleteExercise");
    RegisterRequest<Passport, Passport::Finish>(registrar, "Finish", "tamrows::modules::Passport::Finish");
}

}  // namespace

// The registrar is passed on by reference, so all four modules end up in the same one.
void RegisterProgressionTypes(korv::TypeRegistrar& registrar) {
    RegisterDailyQuests(registrar);
    detail::RegisterSeasonPass(registrar);
    RegisterPassport(registrar);
    detail::RegisterRelations(registrar);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests::CollectExerciseRewards)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests::CollectSprintReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::DailyQuests::GenerateQuests)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport::CompleteExercise)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport::Finish)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Passport::Start)
