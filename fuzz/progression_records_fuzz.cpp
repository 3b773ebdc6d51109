// Feeds arbitrary bytes as the stored daily quests, season pass, passport and relations modules,
// against loaded configs of one exercise list, a pass of two steps, a passport with two exercises,
// two characters, the relations and the party settings: reading never crashes and raises only the system's
// exceptions, every keyed record read keeps the config it is stored under, the records' queries
// answer for any stored state (the passport's migration included), and a module that was read
// writes the same bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "fuzz/support/loaded_profile.h"
#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/passport.h"
#include "shared/modules/progression/relations.h"
#include "shared/modules/progression/season_pass.h"

namespace {

using tamrows::configs::testing::MakeComponent;
using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::Query;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        auto quests = MakeItem<configs::DailyQuestsData>(0x500, "quests");
        quests->elements = {MakeComponent<configs::DailyQuestCollectCashExercise>(1, "cash")};
        auto sprint = MakeItem<configs::DailyQuestsSprint>(0x501, "sprint");
        quests->sprintsBySegmentation = {sprint};
        auto exercises = MakeItem<configs::SeasonPassExercisesData>(0x600, "exercises");
        exercises->elements = {MakeComponent<configs::DailyQuestCollectCashExercise>(1, "cash")};
        auto pass = MakeItem<configs::SeasonPassData>(0x601, "pass");
        pass->steps.resize(2);
        pass->steps[0].points = 10;
        pass->steps[1].points = 10;
        auto advantage = MakeItem<configs::OrderMultiplierAdvantage>(0x602, "orders");
        auto passport = MakeItem<configs::PassportData>(0x700, "passport");
        passport->elements = {MakeComponent<configs::FirstOpenExercise>(1, "open"), MakeComponent<configs::LevelPassportExercise>(2, "level")};
        auto relations = MakeItem<configs::RelationsData>(0x800, "relations");
        relations->levels.resize(2);
        relations->fameLevels.resize(2);
        auto party = MakeItem<configs::PartyData>(0x830, "party");
        party->results.resize(4);
        std::vector<std::shared_ptr<korv::GameItemBase>> items{quests, sprint, exercises, pass, advantage, passport, relations,
                                                               MakeItem<configs::CharacterRelationsData>(0x820, "first"),
                                                               MakeItem<configs::CharacterRelationsData>(0x821, "second"), party};
        state = std::make_unique<tamrows::fuzzing::LoadedProfile>(std::move(items), korv::Timestamp(1'700'000'000));
    }
    std::unique_ptr<tamrows::fuzzing::LoadedProfile> state;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::DailyQuests quests;
    if (TryRead(input, quests)) {
        (void)quests.sprintTimer();
        for (const configs::DailyQuestProgress& quest : quests.active) Query([&] { (void)quests.GetRewards(quest); });
        RequireStableWrite(quests);
    }
    modules::SeasonPass pass;
    if (TryRead(input, pass)) {
        for (const auto& [data, progress] : pass.seasonPassProgresses) {
            if (!progress || progress->key != data.get()) std::abort();
            (void)progress->UnclaimedCount();
            (void)progress->AllRewardsTaken();
            (void)progress->CanClaimReward(1, true);
        }
        (void)pass.GetActualPoints();
        (void)pass.CanStartExtra();
        RequireStableWrite(pass);
    }
    modules::Passport passport;
    if (TryRead(input, passport)) {
        passport.Validate();
        for (const auto& [data, record] : passport.passports) {
            if (record) (void)passport.AllExerciseCompleted(data.get());
        }
        RequireStableWrite(passport);
    }
    modules::Relations relations;
    if (TryRead(input, relations)) {
        for (const auto& [character, record] : relations.characters) {
            if (!record || record->character() != character) std::abort();
        }
        (void)relations.fame();
        Query([&] { (void)relations.GetNextGiftTime(); });
        // Any stored last start answers the party queries (the cooldown added with wrap-around).
        (void)relations.nextPartyTime();
        (void)relations.canStartParty();
        RequireStableWrite(relations);
    }
    return 0;
}
