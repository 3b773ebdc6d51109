// Feeds arbitrary bytes as the stored comeback and Tamrower bonus modules, against loaded configs
// of a two-stage promotion, the comeback and come-back-tomorrow settings and a loyalty programme of
// two steps and two chapters: reading never crashes and raises only the system's exceptions, every
// campaign record read keeps the campaign it is stored under, the modules' queries answer for any
// stored state, and a module that was read writes the same bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/profile/test_profile.h"

namespace {

using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;
using StepAction = configs::BaseReturnBonusData::StepAction;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        auto promo = MakeItem<configs::YandexPromoReturnBonusData>(0x902, "promo");
        promo->stages.resize(2);
        promo->stages[0].steps.resize(2);
        promo->stages[0].steps[0].action = static_cast<StepAction>(6);
        promo->stages[0].steps[0].duration = korv::Duration::Days(1);
        promo->stages[1].steps.resize(1);
        promo->stages[1].steps[0].action = StepAction::FailNotCompleted;
        auto comeback = MakeItem<configs::ComebackBonusData>(0x900, "comeback");
        comeback->absenceDuration = korv::Duration::Days(3);
        auto tomorrow = MakeItem<configs::ComeBackTomorrowData>(0x903, "tomorrow");
        tomorrow->giftDelay = korv::Duration::Days(1);
        auto tamrower = MakeItem<configs::TamrowerBonusData>(0x950, "tamrower");
        tamrower->steps = {{10, {}}, {20, {}}};
        tamrower->mapChapterRewards.resize(2);
        loaded = std::make_unique<configs::testing::LoadedConfigs>(
            std::vector<std::shared_ptr<korv::GameItemBase>>{promo, comeback, tomorrow, tamrower});
        profile = std::make_unique<tamrows::TestProfile>(korv::Timestamp(1'700'000'000));
    }
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
    std::unique_ptr<tamrows::TestProfile> profile;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::ComebackBonus comeback;
    if (TryRead(input, comeback)) {
        for (const auto& [cfg, record] : comeback.returnBonuses) {
            if (!cfg || !record || comeback.FindRecord(*cfg) != record.get()) std::abort();
            (void)comeback.IsReturnBonusVisible(cfg.get());
            (void)comeback.CanProceedReturnBonus(cfg.get());
            (void)comeback.GetReturnBonusHideTime(cfg.get(), StepAction::RequestAction);
            (void)record->ToString();
        }
        (void)comeback.GetActiveReturnBonusConfig<configs::YandexPromoReturnBonusData>();
        (void)comeback.CanClaimComeBackTomorrow();
        RequireStableWrite(comeback);
    }
    modules::TamrowerBonus tamrower;
    if (TryRead(input, tamrower)) {
        (void)tamrower.collectedRewards[1];
        if (tamrower.chapterCollectedRewards) (void)(*tamrower.chapterCollectedRewards)[1];
        RequireStableWrite(tamrower);
    }
    return 0;
}
