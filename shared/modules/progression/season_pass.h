#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/component_collection.h"
#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/catalog/progression/season_pass_records.h"
#include "shared/configs/catalog/record_collection.h"
#include "shared/framework/core/new.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

// The use request names its advantage by reference (its id); the advantage class is abstract, so
// the serializer's default creation path is given a form that compiles and refuses.
template <>
struct korv::New<tamrows::configs::BattlePassAdvantage> {
    static std::shared_ptr<tamrows::configs::BattlePassAdvantage> CreateShared() {
        throw korv::NotSupportedException("An advantage is read by reference only");
    }
};

namespace tamrows::modules {

// A generated exercise of the season pass: the quest progress and the pass points one completion
// gives. Serialized field by field.
class SeasonPassQuestProgress : public configs::GeneratedQuestProgressBase {
public:
    std::int32_t points = 0;
    BOOST_DESCRIBE_CLASS(SeasonPassQuestProgress, (configs::GeneratedQuestProgressBase), (points), (), ())
};

// The records of the passes started this season, keyed by the pass (stored under its item id); a
// record stored as null is dropped with a warning.
class SeasonPassProgresses : public configs::RecordCollection<configs::SeasonPassData, configs::SeasonPassProgress> {
public:
    SeasonPassProgresses() : RecordCollection("SeasonPass", false) {}
};

// The current pass's exercises, keyed by the exercise component of the loaded season-pass exercise
// list (stored under its file id). The list is looked up at every read, so a reloaded
// configuration is followed.
class SeasonPassExercises : public configs::ComponentCollection<configs::DailyQuestExerciseData, std::shared_ptr<SeasonPassQuestProgress>> {
public:
    SeasonPassExercises() : ComponentCollection(configs::SeasonPassExercisesData::Instance()) {}

protected:
    std::optional<std::shared_ptr<configs::DailyQuestExerciseData>> StringToKey(std::string_view name) const override {
        const SeasonPassExercises current;
        return current.ComponentCollection::StringToKey(name);
    }
};

// The advantages taken this season, keyed by the advantage (stored under its item id).
class SeasonPassAdvantages
    : public configs::ItemCollection<configs::BattlePassAdvantage, std::shared_ptr<configs::BattlePassAdvantageProgress>> {};

namespace detail {

// The facts accessors that share a name with the season pass's persisted fields (`currentStartup`,
// `endTime`, `isExtraSeasonPassActive`): the module's fields hide these names in its own scope, so
// the accessors are implemented here and forwarded to the module.
class SeasonPassFactsNames : public configs::ISeasonPassFacts {
public:
    const configs::SeasonPassCalendar::SeasonPassStartup* currentStartup() const final { return Startup(); }
    korv::Timestamp endTime() const final { return SeasonEnd(); }
    bool isExtraSeasonPassActive() const final { return ExtraActive(); }

protected:
    virtual const configs::SeasonPassCalendar::SeasonPassStartup* Startup() const = 0;
    virtual korv::Timestamp SeasonEnd() const = 0;
    virtual bool ExtraActive() const = 0;
};

}  // namespace detail

// The player's season pass: the running season's calendar entry, a record per pass started this
// season (regular, then the extra pass), the generated exercises that earn pass points, and the
// advantages taken. The pass, ticket and advantage rules read and change it through
// configs::ISeasonPassFacts; every server event reaches the exercises that count it. A profile
// module: changed inside its requests, on server events and by the awards of pass points, on the
// profile's thread.
class SeasonPass : public korv::Module<SeasonPass>, public detail::SeasonPassFactsNames, public korv::IAllEventsObserver {
public:
    using SeasonPassStartup = configs::SeasonPassCalendar::SeasonPassStartup;

    // The answer of Finish: what the end of the season awarded for each pass.
    class FinishResponse : public korv::Response {
    public:
        bool isRegularPaidActive = false;
        std::vector<configs::ItemStack> regularResult;
        // Absent when no extra pass ran.
        std::optional<std::vector<configs::ItemStack>> extraResult;
        BOOST_DESCRIBE_CLASS(FinishResponse, (korv::Response), (isRegularPaidActive, regularResult, extraResult), (), ())
    };

    // The running season's calendar entry, stored by value; none without a season.
    std::optional<SeasonPassStartup> currentStartup;
    // The end of the running season.
    korv::Timestamp endTime;
    bool isExtraSeasonPassActive = false;
    bool notificationShown = false;
    bool tutorialShown = false;
    SeasonPassProgresses seasonPassProgresses;
    SeasonPassExercises exercises;
    SeasonPassAdvantages advantages;

    // Queries ------------------------------------------------------------------------------------
    // The season's end has not passed.
    bool IsActive() const override { return !endTime.Passed(); }
    // The player took the advantage this season (a record exists).
    bool HasTakenAdvantage(const configs::BattlePassAdvantage& advantage) const override;
    // Some step of the current regular pass grants the advantage (free or paid); false without a
    // season.
    bool HasAdvantage(const configs::BattlePassAdvantage& advantage) const;
    // The season runs and the advantage was taken.
    bool IsAdvantageAvailable(const configs::BattlePassAdvantage& advantage) const override;
    configs::SeasonPassProgress* GetProgress(const configs::SeasonPassData& pass) override;
    const configs::SeasonPassProgress* GetProgress(const configs::SeasonPassData& pass) const override;
    configs::BattlePassAdvantageProgress* GetAdvantageProgress(const configs::BattlePassAdvantage& advantage) override;
    const configs::BattlePassAdvantageProgress* GetAdvantageProgress(const configs::BattlePassAdvantage& advantage) const override;
    // The extra pass may start: the season runs, the extra pass is not active, the regular record
    // has the ticket and the entry still allows an extra start; then whether the regular record is
    // complete.
    bool CanStartExtra() const;
    // The extra pass while it is active, else the regular one; null without a season.
    std::shared_ptr<configs::SeasonPassData> GetActualData() const;
    // That pass's points; 0 without a season or record.
    std::int32_t GetActualPoints() const;
    // "1" when the pass is the season's extra pass, else "0" (as statistics send it).
    std::string IsExtraSeasonPass(const configs::SeasonPassData* data) const;
    // The first regular step whose free or paid advantage it is; -1 when none (or no season).
    std::int32_t GetAdvantageStep(const configs::BattlePassAdvantage& advantage) const;
    // The plain and premium tickets of the pass's start data (the extra one for the extra pass).
    std::pair<std::shared_ptr<configs::SeasonPassPurchaseData>, std::shared_ptr<configs::SeasonPassPurchaseData>> GetPurchases(
        const configs::SeasonPassData* data) const;
    // The untaken rewards of steps 0 to the step reached, nothing marked: the free ones (the last
    // step included) and, with the ticket, the paid ones; each list merged (equal stacks add up).
    void TakeAllRewards(const configs::SeasonPassData& data, std::vector<configs::ItemStack>& free,
                        std::vector<configs::ItemStack>& paid) const;

    // Changes ------------------------------------------------------------------------------------
    // Adds pass points to the pass's record, sending "season_pass_step_complete" for every step
    // the addition reaches; false and after 0 without a record. Points are not capped.
    bool RawIncreasePoints(const configs::SeasonPassData& pass, std::int32_t points, std::int32_t& after) override;
    // Hands the event to every exercise that counts its type; each completion gives its points
    // and the count starts again with the overflow.
    void Event(const korv::ServerEvent& event, bool& changed) override;
    // A held calendar entry is replaced by the calendar's entry of the same dates, when there is one.
    void Validate() override;

    // Requests -----------------------------------------------------------------------------------
    // Opens the season of a calendar entry whose dates hold now; refused while a season is held.
    class Start : public Request<> {
    public:
        SeasonPassStartup data;
        void Process(SeasonPass& module) override;
        BOOST_DESCRIBE_CLASS(Start, (Request<>), (data), (), ())
    };
    // Starts the extra pass once the regular one is complete and its ticket bought.
    class StartExtra : public Request<> {
    public:
        void Process(SeasonPass& module) override;
        BOOST_DESCRIBE_CLASS(StartExtra, (Request<>), (), (), ())
    };
    // Takes the free or paid reward of a step reached.
    class TakeReward : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::SeasonPassData> data;
        std::int32_t step = 0;
        bool paid = false;
        void Process(SeasonPass& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(TakeReward, (Request<Inventory::RewardsResponse>), (data, step, paid), (), ())
    };
    // Uses a taken advantage when its own rule allows it.
    class UseAdvantage : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::BattlePassAdvantage> advantage;
        void Process(SeasonPass& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(UseAdvantage, (Request<Inventory::RewardsResponse>), (advantage), (), ())
    };
    // Closes an ended season, awarding every reward left.
    class Finish : public Request<FinishResponse> {
    public:
        void Process(SeasonPass& module, FinishResponse& response) override;
        BOOST_DESCRIBE_CLASS(Finish, (Request<FinishResponse>), (), (), ())
    };
    class TutorialShown : public Request<> {
    public:
        void Process(SeasonPass& module) override { module.tutorialShown = true; }
        BOOST_DESCRIBE_CLASS(TutorialShown, (Request<>), (), (), ())
    };
    class NotificationShown : public Request<> {
    public:
        void Process(SeasonPass& module) override { module.notificationShown = true; }
        BOOST_DESCRIBE_CLASS(NotificationShown, (Request<>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(SeasonPass, (),
                         (currentStartup, endTime, isExtraSeasonPassActive, notificationShown, tutorialShown, seasonPassProgresses,
                          exercises, advantages),
                         (), ())

protected:
    const SeasonPassStartup* Startup() const override { return currentStartup ? &*currentStartup : nullptr; }
    korv::Timestamp SeasonEnd() const override { return endTime; }
    bool ExtraActive() const override { return isExtraSeasonPassActive; }

private:
    // The season's calendar entry; NullReferenceException without a season.
    const SeasonPassStartup& RequireStartup() const;
    // The pass's record; NullReferenceException without one.
    configs::SeasonPassProgress& RequireProgress(const configs::SeasonPassData& pass);
    // Stores a fresh record of the pass in place of any old one.
    void StoreNewProgress(const std::shared_ptr<configs::SeasonPassData>& pass);
    // Generates the exercises of the pass in place of the current ones.
    void GenerateExercises(const configs::SeasonPassData& pass);
    // Awards what the pass has left and answers the merged list.
    std::vector<configs::ItemStack> AwardRemaining(const configs::SeasonPassData& pass);
    // How many exercise completions of `points` each the pass takes one by one before its last step.
    std::int32_t CompletionsBeforeLastStep(const configs::SeasonPassData* pass, std::int32_t points) const;
    // Pays every completion the progress holds with one statistics event and one award.
    void PayRemainingAtOnce(const configs::DailyQuestExerciseData& exercise, SeasonPassQuestProgress& progress,
                            const configs::SeasonPassData* pass);
    static void SendExerciseComplete(const configs::DailyQuestExerciseData& exercise, const SeasonPassQuestProgress& progress);
};

}  // namespace tamrows::modules

// The module stores its season's calendar entry by value.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::SeasonPassCalendar::SeasonPassStartup)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::SeasonPassCalendar::SeasonPassStartup::SeasonPassStartData)
template <>
struct korv::SerializationTraits<tamrows::modules::SeasonPass> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPassQuestProgress)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::FinishResponse)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::Start)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::StartExtra)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::TakeReward)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::UseAdvantage)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::Finish)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::TutorialShown)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SeasonPass::NotificationShown)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::Finish)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::FinishResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::NotificationShown)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::Start)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::StartExtra)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::TakeReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::TutorialShown)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPass::UseAdvantage)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPassAdvantages)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPassExercises)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPassProgresses)
KORV_EXTERN_SERIALIZER(tamrows::modules::SeasonPassQuestProgress)
