// The payment requests: the announcement of a store purchase, the processing of a store payment
// with the billing service, and the web-token payment.

#include <charconv>
#include <exception>
#include <string>
#include <system_error>

#include "shared/configs/catalog/core/request_settings.h"
#include "shared/contracts/billing_service.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/detail/invariant_number.h"
#include "shared/economy/transaction_extra.h"
#include "shared/profile/stat_event_old.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using quarnel::billing::PaymentStatus;

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// A purchase config held by the loaded configuration, as the transaction extra takes it (not
// owned).
std::shared_ptr<const IPurchaseData> Unowned(const IPurchaseData* purchase) {
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // deletes nothing. It is valid just as long as the configuration object it points to stays
    // loaded.
    return std::shared_ptr<const IPurchaseData>(std::shared_ptr<const IPurchaseData>(), purchase);
}

// The store's price text as a number (invariant form); 0 when it is none.
double ParseCost(const std::optional<std::string>& text) {
    double value = 0;
    if (!text) return value;
    const char* end = text->data() + text->size();
    // from_chars ignores the locale and stops at the first character that does not belong to the
    // number, so "4.99 USD" gives 4.99, while text that starts with a currency sign gives 0.
    if (std::from_chars(text->data(), end, value).ec != std::errc()) value = 0;
    return value;
}

// Reports the completed payment to the billing service after the profile was saved.
korv::Task<void> CompletePaymentLater(std::shared_ptr<quarnel::billing::IBillingService> billing,
                                      quarnel::billing::CompletePaymentRequest request) {
    // Both parameters are taken by value, so the coroutine frame owns them while the call is
    // suspended, after the caller has returned.
    co_await billing->CompletePayment(std::move(request), korv::CancellationToken());
}

// The completion report of an accepted payment carries the payment's statistics record in both
// forms and the attribution ids; it runs once the profile is saved, on the server only.
void QueueCompletion(std::shared_ptr<quarnel::billing::IBillingService> billing, StatEvent record,
                     quarnel::billing::CompletePaymentRequest complete) {
    std::shared_ptr<StatEventOld> oldFormat;
    std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> newFormat;
    // Built before the server check, so the record is built even where no ServerProfile is current
    // and no report is queued.
    record.Build(oldFormat, newFormat);
    auto* server = dynamic_cast<korv::ServerProfile*>(korv::Profile::current());
    if (server == nullptr) return;
    auto attribution = std::make_shared<quarnel::billing::AppsflyerData>();
    attribution->AppsflyerId = complete.AppsflyerId;
    // Without a session the attribution carries just the AppsflyerId copied from the request.
    if (const Status::SessionInfo* session = Status::InstanceReadonly().GetSessionInfo()) {
        attribution->Idfa = session->idfa;
        attribution->Idfv = session->idfv;
        attribution->AdvertisingId = session->advertisingId;
    }
    complete.AnalyticEvent = newFormat;
    complete.Stat = std::make_shared<quarnel::billing::CommonStatisticRequest>();
    complete.Stat->Appsflyer = attribution;
    complete.Stat->Project = oldFormat;
    // The lambda holds its own copies of the service pointer and the request, because it runs
    // after this function and the payment request that called it have moved on.
    server->AddAfterProfileSaved([billing, complete] { return CompletePaymentLater(billing, complete); }, true);
}

std::shared_ptr<quarnel::billing::MarketingInfo> Marketing(const std::optional<std::string>& appsflyerId, bool gdprApplies,
                                                           bool adPersonalizationEnabled, bool adUserDataEnabled) {
    // The callers put this one object into both the create and the complete request, so the two
    // calls report the same consent flags.
    auto marketing = std::make_shared<quarnel::billing::MarketingInfo>();
    marketing->AppsflyerId = appsflyerId;
    marketing->GdprApplies = gdprApplies;
    marketing->AdPersonalizationEnabled = adPersonalizationEnabled;
    marketing->AdUserDataEnabled = adUserDataEnabled;
    return marketing;
}

}  // namespace

void Payments::PreProcessPayment::Process(Payments& module) {
    // Fail has to end the request here, since the lines below dereference purchase.
    if (purchase == nullptr) Fail("Purchase cannot be purchased");
    auto info = std::make_shared<configs::PaymentPreProcessInfo>();
    info->created = korv::Timestamp::Now();
    info->purchase = purchase;
    const bool accepted = purchase->CalculatePreProcessInfo(*info);
    const std::shared_ptr<configs::Pricepoint> pricepoint = purchase->GetPricepoint();
    // A price point is required even when the purchase accepts, because its store id is the key
    // the announcement is stored under.
    if (!accepted || !pricepoint) Fail("Purchase cannot be purchased");
    StatEvent event("IAP", "TransactionPrePurchase", false, 1);
    event.PaymentPackage(purchase, nullptr);
    if (info->purchasable) event.SetItemOrComponent(info->purchasable.get());
    event.Send();
    // Stored last, after the event has read info, which is moved away here. ProcessPayment later
    // looks the entry up by the same store id to learn which purchase a store transaction pays
    // for.
    module.pendingPayments.Set(pricepoint->storeId, std::move(info));
}

korv::Task<void> Payments::ProcessPayment::Process(Payments& module, PaymentResponse& response) {
    korv::Profile& profile = *korv::Profile::current();
    const std::string playerId = profile.id();
    // Checked before the billing service is called, so a repeat of the last one-time transaction
    // neither records nor awards anything. Subscription payments do not store their id in this
    // field, so a repeated one passes this check and is left to the billing service's answer.
    if (module.lastTransactionId == transactionId) {
        response.result = PaymentStatus::Completed;
        co_return;
    }
    const bool subscription = pricepoint && pricepoint->isSubscription;
    const std::string storeId = pricepoint ? pricepoint->storeId : std::string();
    std::shared_ptr<configs::PaymentPreProcessInfo> pending;
    const IPurchaseData* purchase = nullptr;
    // A subscription needs no announcement and goes on with a null purchase, which is why the code
    // after this point tests purchase before reading it. A one-time payment needs a price point,
    // an announcement and its purchase; without them it ends as Errored before billing is
    // contacted.
    if (!subscription) {
        if (pricepoint) module.pendingPayments.TryGetValue(storeId, pending);
        purchase = pending ? pending->purchase : nullptr;
        if (!pricepoint || !pending || !purchase) {
            response.result = PaymentStatus::Errored;
            Status::DebugLogError("[PAYMENT] Payment for player " + playerId + " process error: pricepoint is null " +
                                  BoolText(!pricepoint) + ", store id " + storeId + "," + " pending payment found " +
                                  BoolText(pending != nullptr) + ", purchase found " + BoolText(purchase != nullptr));
            co_return;
        }
    }
    response.purchase = purchase;
    Status::DebugLog("[PAYMENT] Process player id : " + playerId + ", package id : " + storeId +
                     ", transactionId: " + transactionId.value_or(""));

    std::optional<std::string> failure;
    try {
        // Settle gets a raw pointer to the announcement; the shared pointer held here keeps it
        // alive through the suspension and after Settle removes it from pendingPayments.
        co_await Settle(module, response, purchase, pending.get(), playerId);
    } catch (const std::exception& error) {
        // An exception from Settle stops here, so the caller gets a normal response with the
        // result Errored instead of a failed request.
        failure = error.what();
    }
    if (!failure) co_return;
    StatEvent("IAP", "TransactionException", false, 1)
        .PaymentPackage(purchase, pricepoint.get())
        .TransactionId(transactionId)
        .PaymentProvider(platform)
        .Send();
    response.result = PaymentStatus::Errored;
    Status::DebugLogError(*failure);
    // The awards given before the error stay with the player: the transaction counts as processed,
    // so a retry of the same store transaction answers 2 instead of awarding again.
    const auto& collected = Inventory::InstanceReadonly().collectedAwards;
    // When nothing was collected the id stays as it was. The announcement also remains unless
    // Settle had already removed it, so the same transaction can be tried again.
    if (!subscription && collected && !collected->empty()) module.lastTransactionId = transactionId;
}

korv::Task<void> Payments::ProcessPayment::Settle(Payments& module, PaymentResponse& response, const IPurchaseData* purchase,
                                                  configs::PaymentPreProcessInfo* pending, const std::string& playerId) {
    const bool subscription = pricepoint && pricepoint->isSubscription;
    const std::string storeId = pricepoint ? pricepoint->storeId : std::string();
    auto billing = korv::SharedLogicBase::ContextService<quarnel::billing::IBillingService>();
    auto marketing = Marketing(appsflyerId, gdprApplies, adPersonalizationEnabled, adUserDataEnabled);
    quarnel::billing::CreatePaymentRequest create;
    create.Platform = platform;
    create.PlayerId = playerId;
    // This is the client's reported price, 0 when it cannot be read. The amounts booked below come
    // from the billing service's answer instead.
    create.Cost = ParseCost(cost);
    create.Currency = currency;
    create.Receipt = transactionId;
    create.PackageId = storeId;
    create.MarketingInfo = marketing;
    create.AppsflyerId = appsflyerId;
    const std::shared_ptr<quarnel::billing::CreatePaymentResponse> answer =
        co_await billing->CreatePayment(std::move(create), korv::CancellationToken());
    if (!answer) throw korv::NullReferenceException("The billing service gave no answer to the payment");

    const PaymentStatus status = answer->Status;
    // The billing service's id is preferred, and an absent or empty one falls back to the store's
    // id. The two are kept apart: the repeat guard compares the store's id, while the
    // subscription, the transaction extra and the completion report use this one.
    const std::optional<std::string> billingId =
        answer->TransactionId && !answer->TransactionId->empty() ? answer->TransactionId : transactionId;
    const double costUsd = answer->CostUsd.value_or(0);
    Status::DebugLog("[PAYMENT] Payment for player " + playerId + " created with cost " +
                     detail::InvariantNumberText(answer->Cost.value_or(0)) + " and status " +
                     std::to_string(static_cast<std::int32_t>(status)));
    response.result = status;

    // Completed is accepted here but not for awards further down, so a subscription payment that
    // billing had already completed still restores the subscription state without being counted
    // again in ltv or history.
    if (subscription && (status == PaymentStatus::Validated || status == PaymentStatus::Completed)) {
        // Brings the energy up to date under the old state even when the activity does not change,
        // as in a renewal from Active to Active, where SetSubscriptionStatus would skip it.
        Inventory::Instance().Energy(configs::EnergyType::Normal).Collapse();
        // Set before SetSubscriptionStatus, which clears the field on a terminal state. In the
        // opposite order an ended subscription would keep its id.
        module.subTransactionId = billingId;
        module.SetSubscriptionStatus(answer->SubscriptionStatus.value_or(quarnel::billing::SubscriptionStatus::Active), billingId);
        response.isTrial = answer->TrialConsumed.value_or(false);
    }

    const auto failedLine = [&](const char* ending) {
        return "[PAYMENT] Purchase for player " + playerId + " with id " +
               (purchase ? purchase->purchaseId().value_or("No purchaseId") : std::string("No purchaseId")) + ending;
    };
    // The announcement is left in pendingPayments on this path, so a later attempt can still find
    // its purchase.
    if (status == PaymentStatus::Errored) {
        StatEvent("IAP", "TransactionFailed", false, 1)
            .PaymentPackage(purchase, pricepoint.get())
            .TransactionId(transactionId)
            .PaymentProvider(platform)
            .Send();
        Status::DebugLogError(failedLine(" failed"));
        co_return;
    }
    // Any other status ends here without awards; the caller sees it in response.result, which was
    // set above.
    if (status != PaymentStatus::Validated) co_return;

    // The response shows the price in the payment's currency, while ltv and the statistics amount
    // use costUsd.
    response.cost = static_cast<float>(answer->Cost.value_or(0));
    TransactionInfo transaction(&TransactionSource::RealMoneyPurchase);
    transaction.extra = std::make_shared<TransactionExtra>(static_cast<float>(costUsd), Unowned(purchase), billingId);
    bool valid = true;
    if (!subscription) {
        // Purchase and pending are non-null here, because Process turned away one-time payments
        // that lack either. When the purchase returns false, the rewards fixed at the announcement
        // are awarded; if there are none, the payment is not valid.
        if (!purchase->Purchase(transaction, *pending)) {
            if (pending->rewards.empty()) {
                valid = false;
            } else {
                transaction.Award(pending->rewards);
            }
        }
    }
    if (!valid) {
        StatEvent("IAP", "TransactionNotValid", false, 1)
            .PaymentPackage(purchase, pricepoint.get())
            .TransactionId(transactionId)
            .Field("vorn_transaction_id", transactionId)
            .PaymentProvider(platform)
            .Send();
        const auto& collected = Inventory::InstanceReadonly().collectedAwards;
        // An invalid payment must not have given anything. If awards were collected, the throw
        // takes the error path of Process, which stores the transaction id so that a retry does
        // not award again.
        if (collected && !collected->empty())
            throw korv::NotSupportedException("Transaction marked as not valid, but awarded some awards");
        response.result = PaymentStatus::Errored;
        Status::DebugLogError(failedLine(" is invalid"));
        co_return;
    }

    // Removed only once the payment is accepted; the earlier exits keep the announcement.
    module.pendingPayments.Remove(storeId);
    if (!subscription) module.lastTransactionId = transactionId;
    module.ltv += costUsd;
    // The entry takes the price point's list price in cents, not the converted costUsd, so the
    // payment group does not move with exchange rates. A subscription is entered without a
    // purchase id. The price point is non-null on both paths: Process checks it for one-time
    // payments, and a subscription is recognised by it.
    module.history.push_back(configs::PaymentHistoryEntry{purchase ? purchase->purchaseId() : std::nullopt,
                                                           korv::Timestamp::Now(), pricepoint->priceCents});
    // Must follow the push_back, as the group is computed from the history. The event below is
    // then dispatched with the new group already in place.
    module.UpdatePaymentGroup();
    DispatchServerEvent(configs::PaymentEvent{purchase, transaction, pricepoint->priceCents});
    // From here on the transaction id is the billing one, with the store's id in its own field;
    // the failure events above carry the store's id as the transaction id.
    StatEvent("IAP", "TransactionAccept", false, 1)
        .PaymentPackage(purchase, pricepoint.get())
        .TransactionId(billingId)
        .PaymentProvider(platform)
        .Amount(static_cast<float>(costUsd))
        .PaymentInfo(answer->Currency, static_cast<float>(answer->TaxUsd.value_or(0)))
        .Field("vorn_transaction_id", transactionId)
        .Send();

    // This record is not sent from here. QueueCompletion builds it and hands it to the billing
    // service with the completion report.
    StatEvent record("IAP", "", false, 1);
    record.PaymentPackage(purchase, pricepoint.get()).TransactionId(billingId).PaymentProvider(platform);
    quarnel::billing::CompletePaymentRequest complete;
    complete.TransactionId = billingId;
    complete.Platform = platform;
    complete.AppsflyerId = appsflyerId;
    complete.MarketingInfo = marketing;
    QueueCompletion(std::move(billing), std::move(record), std::move(complete));
}

void Payments::WebTokenPayment::Process(Payments& module, Inventory::RewardsResponse&) {
    if (purchase == nullptr) throw korv::NullReferenceException("No purchase to pay with web tokens");
    const configs::WebTokensConfig* settings = configs::WebTokensConfig::Instance();
    if (settings == nullptr) throw korv::NullReferenceException("No web-token settings are loaded");
    const std::shared_ptr<configs::Pricepoint> pricepoint = purchase->GetPricepoint();
    if (!pricepoint) throw korv::NullReferenceException("The purchase has no price point");
    TransactionInfo transaction(&TransactionSource::WebTokenPurchase);
    // The extra names the purchase but sets no dollar cost or transaction id, since no real money
    // moves in this payment.
    auto extra = std::make_shared<TransactionExtra>();
    extra->purchase = Unowned(purchase);
    transaction.extra = extra;
    // The tokens are spent before anything is awarded. At 50 cents per token a price of 999 cents
    // is 19.98, so 20 tokens are taken.
    transaction.Spend(configs::ItemStack::WebTokens(WebTokenPrice(pricepoint->priceCents, settings->centsPerToken)));
    StatEvent event("IAP", "WebTokenTransaction", false, 1);
    event.PaymentPackage(purchase, nullptr);
    // The event is prepared here but sent by AwardPurchase once the award has succeeded. That path
    // leaves ltv, history and the payment group alone.
    module.AwardPurchase(*purchase, transaction, std::move(event));
}

korv::Task<void> Payments::XSollaPayment::Process(Payments&, Inventory::RewardsResponse&) {
    const std::vector<XsollaWebPaymentMail*> found = Mailbox::Instance().GetMailOfType<XsollaWebPaymentMail>(mailGuid.value_or(""));
    if (found.empty()) Fail("No web-shop payment mail " + mailGuid.value_or(""));
    // A copy: the mailbox may change while the billing service answers.
    const XsollaWebPaymentMail mail = *found.front();
    const std::string playerId = korv::Profile::current()->id();
    try {
        // Settle takes the mail and the player id by reference; both live in this coroutine's
        // frame, which stays alive while it awaits.
        co_await Settle(mail, playerId);
    } catch (const std::exception& error) {
        // The failure ends here in an event and a log line, and the request completes normally.
        // The response has no status field, so the caller cannot read the failure from a result as
        // with a store payment. A mail that Settle had not yet accepted stays in the mailbox.
        StatEvent("IAP", "TransactionException", false, 1)
            .XsollaPayment(&mail.Purchase)
            .TransactionId(std::to_string(mail.TransactionId))
            .PaymentProvider(std::string(XsollaPaymentProvider))
            .Send();
        Status::DebugLogError(error.what());
    }
}

korv::Task<void> Payments::XSollaPayment::Settle(const XsollaWebPaymentMail& mail, const std::string& playerId) {
    const std::string transactionId = std::to_string(mail.TransactionId);
    const std::optional<std::string> provider = std::string(XsollaPaymentProvider);
    const bool gift = mail.SkipBilling;
    auto marketing = Marketing(appsflyerId, gdprApplies, adPersonalizationEnabled, adUserDataEnabled);
    std::shared_ptr<quarnel::billing::IBillingService> billing;
    // Starts as Validated with the mail's own dollar amount, so a gift passes the status checks
    // below without a billing call.
    PaymentStatus status = PaymentStatus::Validated;
    double costUsd = mail.AmountUsd;
    std::string costText = detail::InvariantNumberText(mail.AmountUsd);
    // A gift has no billing record; a paid payment is recorded as a store payment is.
    if (!gift) {
        // Stays null for a gift, which returns before QueueCompletion would use it.
        billing = korv::SharedLogicBase::ContextService<quarnel::billing::IBillingService>();
        quarnel::billing::CreatePaymentRequest create;
        create.Platform = "XSollaWebMarket";
        create.PlayerId = playerId;
        // Billing receives the amount and currency the player paid in and answers with the dollar
        // cost. That answer replaces the mail's amount, and an absent one counts as 0.
        create.Cost = mail.AmountOriginal;
        create.Currency = mail.CurrencyOriginal;
        create.Receipt = mail.Receipt;
        create.PackageId = mail.PackageId;
        create.MarketingInfo = marketing;
        create.AppsflyerId = appsflyerId;
        const std::shared_ptr<quarnel::billing::CreatePaymentResponse> answer =
            co_await billing->CreatePayment(std::move(create), korv::CancellationToken());
        if (!answer) throw korv::NullReferenceException("The billing service gave no answer to the web-shop payment");
        status = answer->Status;
        costUsd = answer->CostUsd.value_or(0);
        costText = detail::InvariantNumberText(costUsd);
    }
    Status::DebugLog("[PAYMENT][XSolla] Payment for player " + playerId + " created with cost " + costText + " and status " +
                     std::to_string(static_cast<std::int32_t>(status)));
    const auto failedLine = [&](const char* ending) {
        return "[PAYMENT][XSolla] Purchase for player " + playerId + " with transaction id " + transactionId +
               " and package id " + mail.PackageId.value_or("") + ending;
    };
    if (status == PaymentStatus::Errored) {
        StatEvent("IAP", "TransactionFailed", false, 1)
            .XsollaPayment(&mail.Purchase)
            .TransactionId(transactionId)
            .PaymentProvider(provider)
            .Send();
        Status::DebugLogError(failedLine(" failed"));
        co_return;
    }
    // The other statuses give no award and leave the mail where it is.
    if (status != PaymentStatus::Validated) co_return;

    XsollaPaymentMetaInfo meta;
    meta.rewards = ConvertAwards(mail.PurchaseContents);
    // ConvertAwards skips unusable lines, so the payment is invalid only when not a single line
    // yields a stack. With three lines and one bad one, the two good stacks are awarded.
    if (meta.rewards.empty()) {
        StatEvent("IAP", "TransactionNotValid", false, 1)
            .XsollaPayment(&mail.Purchase)
            .TransactionId(transactionId)
            .PaymentProvider(provider)
            .Send();
        const auto& collected = Inventory::InstanceReadonly().collectedAwards;
        if (collected && !collected->empty())
            throw korv::NotSupportedException("Transaction marked as not valid, but awarded some awards");
        Status::DebugLogError(failedLine(" is invalid"));
        co_return;
    }
    TransactionInfo transaction(gift ? &TransactionSource::XsollaWebGift : &TransactionSource::XsollaWebPayment);
    // The purchase is copied into a shared object because the transaction's extra may be held
    // longer than the mail copy in Process.
    transaction.extra = std::make_shared<TransactionExtra>(mail.PackageId, transactionId, static_cast<float>(costUsd),
                                                           std::make_shared<const XsollaPurchase>(mail.Purchase));
    transaction.Award(meta.rewards);
    // Accepted right after the award. Earlier, a failing award would lose the player's mail;
    // later, an error in the bookkeeping below would leave an already awarded mail to be processed
    // again.
    Mailbox::Instance().AcceptMailByGuid(mailGuid.value_or(""));
    Payments& module = Payments::Instance();
    // A gift brought in no money, so it leaves ltv, history and the payment group unchanged and
    // dispatches no payment event.
    if (!gift) {
        // Converts to whole cents by dropping the fraction: 12.345 dollars becomes 1234.
        const auto priceCents = static_cast<std::int32_t>(costUsd * 100);
        module.ltv += costUsd;
        // Entered without a purchase id, as the mail names a package and not a configured
        // purchase. It has to be in the history before UpdatePaymentGroup reads it.
        module.history.push_back(configs::PaymentHistoryEntry{std::nullopt, korv::Timestamp::Now(), priceCents});
        module.UpdatePaymentGroup();
        DispatchServerEvent(configs::PaymentEvent{nullptr, transaction, priceCents});
    }
    // Sent for gifts as well, with the amount stated in the mail.
    StatEvent("IAP", "TransactionAccept", false, 1)
        .XsollaPayment(&mail.Purchase)
        .TransactionId(transactionId)
        .PaymentProvider(provider)
        .Amount(static_cast<float>(costUsd))
        .PaymentInfo(mail.CurrencyOriginal, mail.TaxUsd)
        .Send();
    StatEvent record("IAP", "", false, 1);
    record.XsollaPayment(&mail.Purchase).TransactionId(transactionId).PaymentProvider(provider);
    // A gift was never created at the billing service, so there is no payment to complete. The
    // record is still built, and its two forms are dropped.
    if (gift) {
        std::shared_ptr<StatEventOld> oldFormat;
        std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> newFormat;
        record.Build(oldFormat, newFormat);
        co_return;
    }
    quarnel::billing::CompletePaymentRequest complete;
    complete.TransactionId = transactionId;
    complete.Platform = "XSollaWebMarket";
    complete.AppsflyerId = appsflyerId;
    // Sends the stacks that were actually awarded, after the skipping of bad lines, rather than
    // the mail's raw text.
    complete.Meta = korv::Serialization::SerializeToString(meta, true);
    complete.MarketingInfo = marketing;
    // The report is only queued here and goes out after the profile is saved, so billing does not
    // mark the payment complete before the awards are stored.
    QueueCompletion(std::move(billing), std::move(record), std::move(complete));
}

}  // namespace tamrows::modules
