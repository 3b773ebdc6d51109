// The mailbox requests: accepting mail, taking a news gift, refreshing the mail from the message
// box and redeeming a promo code.

#include <algorithm>

#include <boost/describe/enum_to_string.hpp>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

namespace {

// In seconds, so 43,200: an offer started at second 1,000,000 ends at 1,043,200.
constexpr korv::Duration kPromoOfferDuration{12 * 3600};

// A gift capped by the news award limits (100 of an unlisted item).
void AwardGift(const TransactionSource& source, const std::vector<configs::ItemStack>& gift) {
    AwardFromOutside(TransactionInfo(&source), gift, &configs::GlobalConfigs::newsAwardLimits);
}

// The result of a promo code for the current player, and the offer it names (null for none).
ClaimPromoCodeResult Check(const configs::PromoCode* promo, const Mailbox& module, std::shared_ptr<configs::OfferBase>& offer) {
    // A request without a code and a code missing from the document both arrive here as null. The
    // order of the checks below decides which result wins: a code already redeemed answers
    // AlreadyClaimed even after its ttl has run out.
    if (promo == nullptr) return ClaimPromoCodeResult::NotFound;
    if (std::ranges::find(module.promoCodesRewarded, promo->id) != module.promoCodesRewarded.end()) {
        return ClaimPromoCodeResult::AlreadyClaimed;
    }
    if (promo->ttl.Passed()) return ClaimPromoCodeResult::Overdue;
    if (!promo->Filter(Status::InstanceReadonly().pstore)) return ClaimPromoCodeResult::ConditionsNotMet;
    if (promo->offerId != korv::ItemId::None) offer = configs::GameData::Get<configs::OfferBase>(promo->offerId, false);
    // `offer` is still null when the code names none or when its id leads to no offer. Such a code
    // succeeds only through its gift; with a gift and an id that finds no offer it still answers
    // Success, and no offer is started.
    if (!offer && promo->gift.empty()) return ClaimPromoCodeResult::ConditionsNotMet;
    return ClaimPromoCodeResult::Success;
}

}  // namespace

void Mailbox::AcceptMail::Process(Mailbox& module, Inventory::RewardsResponse&) {
    for (const std::string& guid : guids) module.AcceptMailByGuid(guid);
}

void Mailbox::ClaimNewsReward::Process(Mailbox& module, Inventory::RewardsResponse&) {
    const std::shared_ptr<const configs::NewsData> news = configs::NewsData::Instance();
    const configs::ServerNews* item = news->GetById(id);
    // Fail has to leave the method here, since `item` may be null and is dereferenced next.
    if (item == nullptr || item->gift.empty() || module.IsNewsRewarded(id)) Fail("Unable to give reward for this news");
    AwardGift(TransactionSource::NewsReward, item->gift);
    module.newsRewarded.push_back(id);
}

korv::Task<void> Mailbox::RefreshMail::Process(Mailbox& module, korv::VoidResponse&) { co_await module.CheckMail(); }

void Mailbox::ClaimPromoCode::Process(Mailbox& module, ClaimPromoCodeResponse& response) {
    const std::shared_ptr<const configs::PromoCodesData> codes = configs::PromoCodesData::Instance();
    const configs::PromoCode* promo = code ? codes->GetByCode(*code) : nullptr;
    std::shared_ptr<configs::OfferBase> offer;
    const ClaimPromoCodeResult result = Check(promo, module, offer);
    // Sent ahead of the early return, so refused attempts are counted too: entering "gift10" for a
    // stored "GIFT10" reports NotFound.
    StatEvent("PromoCodeEntered").Field("code", code).Field("result", boost::describe::enum_to_string(result, "")).Send();
    response.result = result;
    if (result != ClaimPromoCodeResult::Success) return;
    // Success is returned only after the null check, so `promo` is valid from here on. This entry
    // is what turns a second attempt into AlreadyClaimed.
    module.promoCodesRewarded.push_back(promo->id);
    AwardGift(TransactionSource::PromoCodeReward, promo->gift);
    if (offer) Offers::Instance().DoStartOffer(offer, nullptr, std::nullopt, kPromoOfferDuration, 0);
}

}  // namespace tamrows::modules
