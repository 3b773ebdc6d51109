#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/framework/core/new.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The record of every passport the player started, keyed by the passport (stored under its item
// id).
class PassportRecords : public configs::ItemCollection<configs::PassportData, std::shared_ptr<configs::PassportProgress>> {};

// The player's passports: one record per passport started (Started, Active once bought, Finished),
// each with the exercises already rewarded. The purchase rule of the passport config reads and
// changes the records through configs::IPassportFacts. Loading migrates the single passport of
// old profiles (the legacy fields) into the records. A profile module: changed inside its
// requests and the passport's purchase, on the profile's thread.
class Passport : public korv::Module<Passport>, public configs::IPassportFacts {
public:
    PassportRecords passports;
    // Legacy: the single passport of old profiles; read by the migration only, empty afterwards.
    bool IsBonusEnable = false;
    std::shared_ptr<configs::PassportData> Current;
    korv::Timestamp startTime;
    bool IsActive = false;
    std::int32_t purchaseGroup = 0;
    std::vector<std::shared_ptr<configs::PassportExercise>> completedExercises;
    std::vector<std::shared_ptr<configs::PassportData>> startedPassports;

    // Queries ------------------------------------------------------------------------------------
    // The passport's record; null for a null passport or one never started.
    configs::PassportProgress* GetProgress(const configs::PassportData& passport) override;
    const configs::PassportProgress* GetProgress(const configs::PassportData* passport) const;
    // The record is Active, the exercise's own condition holds and it was not rewarded yet.
    bool CanCompleteExercise(const configs::PassportData* data, const configs::PassportExercise* exercise) const;
    // The record is Active and some exercise of the passport can be completed.
    bool CanCompletedAnyExercise(const configs::PassportData* data) const;
    // The record is Active and every exercise of the passport was rewarded.
    bool AllExerciseCompleted(const configs::PassportData* data) const;

    // Every passport of the legacy started list becomes a Finished record; the legacy running one
    // takes its state, bonus flag, start, group and exercises. The legacy list and passport are
    // emptied then.
    void Validate() override;

    // Requests -----------------------------------------------------------------------------------
    // Starts a passport once: its record, the start time and the player's purchase group.
    class Start : public Request<> {
    public:
        std::shared_ptr<configs::PassportData> data;
        void Process(Passport& module) override;
        BOOST_DESCRIBE_CLASS(Start, (Request<>), (data), (), ())
    };
    // Rewards an exercise of an Active passport once, with the bonus rewards when enabled.
    class CompleteExercise : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::PassportData> passportData;
        std::shared_ptr<configs::PassportExercise> exercise;
        void Process(Passport& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CompleteExercise, (Request<Inventory::RewardsResponse>), (passportData, exercise), (), ())
    };
    // Finishes a started passport; its record stays, so it cannot start again.
    class Finish : public Request<> {
    public:
        std::shared_ptr<configs::PassportData> passportData;
        void Process(Passport& module) override;
        BOOST_DESCRIBE_CLASS(Finish, (Request<>), (passportData), (), ())
    };

    BOOST_DESCRIBE_CLASS(Passport, (),
                         (passports, IsBonusEnable, Current, startTime, IsActive, purchaseGroup, completedExercises, startedPassports),
                         (), ())
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::Passport> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Passport::Start)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Passport::CompleteExercise)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Passport::Finish)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Passport)
KORV_EXTERN_SERIALIZER(tamrows::modules::Passport::CompleteExercise)
KORV_EXTERN_SERIALIZER(tamrows::modules::Passport::Finish)
KORV_EXTERN_SERIALIZER(tamrows::modules::Passport::Start)
