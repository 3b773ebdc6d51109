#pragma once

// The world of the progression modules' tests: the whole shared logic registered (the real
// DailyQuests, SeasonPass, Passport, Relations, Inventory and Status modules), the economy's test
// balance, configs that each test loads before it makes the profile, and an exercise kind that
// counts a test event by its amount. The player's statistics are kept as the status debug lines.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/runtime/module.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/economy/inventory.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"

namespace tamrows::modules::testing {

using configs::testing::MakeComponent;
using configs::testing::MakeItem;

// The event the test exercise counts.
struct CountedEvent {
    std::int32_t amount = 1;
};

// Counts CountedEvent by its amount; its goal is the generated count.
class CountedExercise : public configs::DailyQuestExerciseData, public configs::IDailyQuestProgressEvent<CountedEvent> {
public:
    void CheckEvent(configs::GeneratedQuestProgressBase& state, const CountedEvent& data, bool& changed) const override {
        state.current += data.amount;
        changed = true;
    }
    BOOST_DESCRIBE_CLASS(CountedExercise, (configs::DailyQuestExerciseData), (), (), ())
};

class ProgressionWorld {
public:
    // Monday, 1 January 2024, 00:00 UTC.
    static constexpr korv::Timestamp kMonday{1'704'067'200};

    ProgressionWorld() : registered_(RegisterWithStandIns<>()) {
        static const bool eventRegistered = [] {
            configs::DailyQuestExerciseEvents::RegisterEventType<CountedEvent>();
            return true;
        }();
        (void)eventRegistered;
        IEconomyBalance::SetCurrent(balance);
    }
    ~ProgressionWorld() {
        profile.reset();
        korv::Profile::SetCurrent(nullptr);
        IEconomyBalance::SetCurrent(nullptr);
    }

    // Loads the items (initialising them) and makes a fresh profile whose clock starts at `now`.
    void Start(const std::vector<std::shared_ptr<korv::GameItemBase>>& items, korv::Timestamp now) {
        profile.reset();
        configs.Reload(items);
        // A loaded GlobalConfigs installs itself as the balance; the tests keep theirs.
        IEconomyBalance::SetCurrent(balance);
        profile = std::make_unique<TestProfile>(now);
        status().logEnabled = true;
    }

    template <class TModule>
    TModule& Module() {
        return profile->GetModule<TModule>(false);
    }
    Inventory& inventory() { return Module<Inventory>(); }
    Status& status() { return Module<Status>(); }
    korv::Timestamp now() const { return profile->time(); }

    // Runs the rule of a request without a response on its module inside a request scope.
    template <class TRequest>
    void Run(TRequest& request) {
        configs::testing::InRequest(7, [&] { request.Process(ModuleOf(request)); });
    }
    // Runs the rule of a request with a response as the framework does (the response collects
    // the awards); answers the response.
    template <class TResponse, class TRequest>
    TResponse Answer(TRequest& request) {
        return AnswerInRequest<TResponse>(request, ModuleOf(request));
    }
    // The failure text of the body; empty when it succeeds.
    template <class F>
    static std::string Refusal(F body) {
        try {
            body();
            return "";
        } catch (const std::exception& error) {
            return error.what();
        }
    }
    // Dispatches a server event to the profile inside a request scope.
    template <class T>
    void Dispatch(const T& event) {
        configs::testing::InRequest(7, [&] { korv::ModuleBase::DispatchServerEvent(event); });
    }

    // The statistics lines of the event sent as `name` since they were last taken, taken out of the
    // log (every line for an empty name).
    std::vector<std::string> TakeStats(std::string_view name) {
        return TakeLines(name.empty() ? std::string() : "name: " + StatEvent::MigrateName(name) + ",");
    }
    // The debug lines that contain `text`, taken out of the log (the others stay).
    std::vector<std::string> TakeLines(std::string_view text) {
        std::vector<std::string>& lines = status().debugLines;
        std::vector<std::string> taken;
        std::vector<std::string> kept;
        for (std::string& line : lines) (line.find(text) != std::string::npos ? taken : kept).push_back(std::move(line));
        lines = std::move(kept);
        return taken;
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance = std::make_shared<::tamrows::testing::TestBalance>();
    std::unique_ptr<TestProfile> profile;

private:
    template <class TModule, class TResult>
    static TModule& ModuleOf(korv::ModuleRequest<TModule, TResult>&) {
        return TModule::Instance();
    }

    bool registered_;
    configs::testing::LoadedConfigs configs{{}};
};

}  // namespace tamrows::modules::testing
