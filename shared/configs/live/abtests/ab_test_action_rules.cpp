#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/detail/ab_test_rule_sources.h"
#include "shared/framework/configloader/config_errors.h"
#include "shared/profile/economy/popup_noise.h"

namespace tamrows::configs {

korv::Duration ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(const OfferBase& forOffer) {
    const ABTestActionReplaceScreenShowCd* action = nullptr;
    if (ABTestsData::GetAbTestByType(action, nullptr)) {
        for (const Replacement& replacement : action->replacements) {
            if (GameItem::Equals(replacement.offer.get(), &forOffer)) return replacement.newScreenShowCooldown;
        }
    }
    return forOffer.screenShowCooldown;
}

namespace detail {

void InstallAbTestRuleSources() {
    PopupNoise::SetScreenCooldownSource([](const GameItem& offer) {
        const auto* typed = dynamic_cast<const OfferBase*>(&offer);
        if (typed == nullptr) throw korv::InvalidCastException("'" + offer.name() + "' is not an offer and has no screen cooldown");
        return ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(*typed);
    });
}

}  // namespace detail

}  // namespace tamrows::configs
