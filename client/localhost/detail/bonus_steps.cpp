#include "client/localhost/detail/bonus_steps.h"

#include <memory>
#include <string>

#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/profile/cheat.h"
#include "shared/profile/status.h"

namespace tamrows::client::detail {

namespace {

// The sample promotion of two stages, whose first step asks for a code and gives the gift.
constexpr korv::ItemId kPromoReturnBonus = static_cast<korv::ItemId>(26553);
// A code the local promo-code service accepts: exactly nine characters.
constexpr const char* kPromoCode = "LOCAL2345";

modules::TamrowerBonus Tamrower(const korv::ProfileData& profile) {
    return ReadModule<modules::TamrowerBonus>(profile, "TamrowerBonus");
}
modules::ComebackBonus Comeback(const korv::ProfileData& profile) {
    return ReadModule<modules::ComebackBonus>(profile, "ComebackBonus");
}
std::shared_ptr<configs::BaseReturnBonusData> PromoReturnBonus() {
    return configs::GameData::Get<configs::BaseReturnBonusData>(kPromoReturnBonus, false);
}

}  // namespace

void AddTamrowerSteps(std::vector<ScriptCommand>& script) {
    modules::TamrowerBonus::CollectTamrowerBonus step;
    step.step = 0;
    script.push_back(ScriptCommand::Of("collect the first Tamrower step", step));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::TamrowerBonusData* data = configs::TamrowerBonusData::Instance();
        const modules::TamrowerBonus tamrower = Tamrower(profile);
        return data && !data->steps.empty() && tamrower.points >= data->steps.front().points && !tamrower.collectedRewards[0];
    };

    script.push_back(ScriptCommand::Of("collect the Tamrower gift", modules::TamrowerBonus::CollectTamrowerGift{}));
    // Once: a continued profile does not collect it again.
    script.back().applies = [](const korv::ProfileData& profile) {
        return configs::TamrowerBonusData::Instance() && Tamrower(profile).lastGiftCollected.IsNull();
    };

    script.push_back(ScriptCommand::Of("collect the Tamrower compensation", modules::TamrowerBonus::CollectCompensation{}));
    script.back().applies = [](const korv::ProfileData& profile) { return !Tamrower(profile).compemsationReceived; };
}

void AddComebackSteps(std::vector<ScriptCommand>& script) {
    // The clock moves on to a minute past the absence after the last login (or stays where an
    // earlier wait has taken it beyond), then the session logs in again, whose comeback check
    // makes the reward collectible.
    ScriptCommand away = ScriptCommand::Prepared<Cheat::UpdateTimeDiff>(
        "stay away and log in again", [](const korv::ProfileData& profile, Cheat::UpdateTimeDiff& shift) {
            const configs::ComebackBonusData* data = configs::ComebackBonusData::Instance();
            const korv::Timestamp due = ReadModule<Status>(profile, "Status").lastAuth + data->absenceDuration;
            const korv::Duration ahead = due - StoredNow(profile);
            shift.diff = StoredTimeDiff(&profile) + (ahead > korv::Duration::Zero ? ahead : korv::Duration::Zero) +
                         korv::Duration::Seconds(60);
        });
    away.movesClock = true;
    away.relogin = true;
    away.applies = [](const korv::ProfileData& profile) {
        const configs::ComebackBonusData* data = configs::ComebackBonusData::Instance();
        const modules::ComebackBonus comeback = Comeback(profile);
        return data && data->rewardEnabled && !comeback.CanCollectBonus && comeback.CollectedRewardsCount == 0;
    };
    script.push_back(std::move(away));

    script.push_back(ScriptCommand::Of("collect the comeback bonus", modules::ComebackBonus::CollectComebackBonus{}));
    script.back().applies = [](const korv::ProfileData& profile) { return Comeback(profile).CanCollectBonus; };
}

// The partner campaign is offered only to accounts a day old or more, so its steps come after the
// absence of the comeback steps has aged a fresh account.
void AddReturnBonusSteps(std::vector<ScriptCommand>& script) {
    modules::ComebackBonus::ActivateReturnBonus activate;
    activate.cfg = PromoReturnBonus();
    script.push_back(ScriptCommand::Of("activate the return bonus", activate));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto promo = PromoReturnBonus();
        return promo && !Comeback(profile).HasRecord(*promo);
    };

    modules::ComebackBonus::ProceedReturnBonus proceed;
    proceed.cfg = PromoReturnBonus();
    proceed.promoCode = kPromoCode;
    script.push_back(ScriptCommand::Of("proceed the return bonus with a code", proceed));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto promo = PromoReturnBonus();
        if (!promo) return false;
        const modules::ComebackBonus comeback = Comeback(profile);
        const modules::ReturnBonusData* record = comeback.FindRecord(*promo);
        return record && record->stageNum == 0 && comeback.IsReturnBonusVisible(promo.get());
    };
}

}  // namespace tamrows::client::detail
