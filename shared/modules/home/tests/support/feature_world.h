#pragma once

// A small world for the tests of the timed feature modules (research station, trader, plane,
// advertisements): the test balance, a profile started at kStart, and loaded global settings in
// which a speed-up costs 1 cash a minute and the research, plane and trader timers can be paid
// with one hourglass (item 901). Advantage 902 multiplies order rewards by 1.5 while the season
// pass double has it taken. A test adds its own configs with Start.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/runtime/module.h"
#include "shared/runtime/module_request.h"
#include "shared/modules/home/tests/support/module_world.h"
#include "shared/economy/inventory.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"

namespace tamrows::modules::testing {

// The season pass as the advantage test reads it: the advantage is taken or not.
class SeasonPassDouble : public korv::Module<SeasonPassDouble>, public configs::ISeasonPassAdvantages {
public:
    static constexpr std::string_view kModuleName = "SeasonPass";
    bool taken = false;
    bool IsActive() const override { return taken; }
    bool HasTakenAdvantage(const configs::BattlePassAdvantage&) const override { return taken; }
    BOOST_DESCRIBE_CLASS(SeasonPassDouble, (), (), (), ())
};

}  // namespace tamrows::modules::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::testing::SeasonPassDouble)

namespace tamrows::modules::testing {

class FeatureWorld {
public:
    static constexpr korv::Timestamp kStart{1'000'000'000};

    FeatureWorld() {
        hourglass = configs::testing::MakeItem<configs::ItemData>(901, "hourglass");
        advantage = configs::testing::MakeItem<configs::OrderMultiplierAdvantage>(902, "advantage");
        advantage->multiplier = 1.5f;
        global->speedupPrices = {{korv::Duration::Days(1), korv::Duration::Minutes(1)}};
        global->speedupTypes.resize(13);
        for (const configs::SpeedupType type :
             {configs::SpeedupType::ResearchStation, configs::SpeedupType::PlaneCooldown, configs::SpeedupType::Trader}) {
            global->speedupTypes[static_cast<std::size_t>(type)] = {hourglass, korv::Duration::Hours(1), {}};
        }
    }
    ~FeatureWorld() { korv::Profile::SetCurrent(nullptr); }

    // Loads the test's configs with the world's own and starts a fresh profile at kStart.
    void Start(std::vector<std::shared_ptr<korv::GameItemBase>> items) {
        items.insert(items.end(), {global, hourglass, advantage});
        configs.Reload(items);
        // A loaded GlobalConfigs installs itself as the balance; the tests keep theirs.
        IEconomyBalance::SetCurrent(balance);
        profile = std::make_unique<TestProfile>(kStart);
        Module<Status>().logEnabled = true;
    }

    template <class TModule>
    TModule& Module() {
        return profile->GetModule<TModule>(false);
    }
    Inventory& inventory() { return Module<Inventory>(); }
    std::int32_t Owned(const std::shared_ptr<configs::ItemData>& item) { return inventory().ItemCount(item->itemId); }
    void Advance(korv::Duration duration) { profile->AdvanceTime(duration); }
    // The statistics debug lines sent since the last call whose text contains `name`.
    std::vector<std::string> TakeStats(std::string_view name) {
        return configs::testing::TakeLinesContaining(Module<Status>().debugLines, name);
    }
    // Takes the season-pass advantage (or gives it up).
    void TakeAdvantage(bool taken) { Module<SeasonPassDouble>().taken = taken; }

    // Runs the rule of a request without a response on its module inside a request scope.
    template <class TModule>
    void Run(korv::ModuleRequest<TModule, void>& request) {
        configs::testing::InRequest(7, [&] { request.Process(Module<TModule>()); });
    }
    // Runs the rule of a request with a rewards response on its module, as the framework does.
    template <class TModule>
    Inventory::RewardsResponse Answer(korv::ModuleRequest<TModule, Inventory::RewardsResponse>& request) {
        return AnswerInRequest<Inventory::RewardsResponse>(request, Module<TModule>());
    }

    std::shared_ptr<::tamrows::testing::TestBalance> balance = std::make_shared<::tamrows::testing::TestBalance>();
    std::shared_ptr<configs::GlobalConfigs> global = configs::testing::MakeItem<configs::GlobalConfigs>(900, "global");
    std::shared_ptr<configs::ItemData> hourglass;
    std::shared_ptr<configs::OrderMultiplierAdvantage> advantage;

private:
    bool registered_ = RegisterWithStandIns<SeasonPassDouble>();
    configs::testing::LoadedConfigs configs{{}};

public:
    std::unique_ptr<TestProfile> profile;
};

}  // namespace tamrows::modules::testing
