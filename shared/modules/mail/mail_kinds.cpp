/*
 * Defines how each kind of mail acts on arrival and on acceptance, and turns message-box messages
 * into envelopes. A message first passes through EnvelopeFrom, which converts typed backend
 * messages to mail and keeps other messages as raw type and bytes. The mailbox then calls
 * OnReceived, where a kind may store itself, act at once or decline, and later OnAccepted, which
 * awards through a TransactionInfo naming the source. The kinds share state with the Mailbox,
 * ProfileExtra and Payments singletons. An exception from OnAccepted reaches the mailbox before it
 * removes the mail.
 */
#include "shared/modules/mail/mail_kinds.h"

#include <chrono>
#include <exception>
#include <limits>

#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/economy/transaction_extra.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

namespace {

// Cap for an item that has no equal stack in the chosen limits list: 250 of such an item is held
// to 100.
constexpr std::int32_t kUnlistedItemLimit = 100;
// The largest int32, so an unlisted stack of another type is in effect uncapped.
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// Callers fill one of the two details and leave the other null: admin awards pass the user,
// offer-wall rewards the event id.
std::shared_ptr<const TransactionExtra> AwardDetailExtra(std::optional<std::string> user, std::optional<std::string> eventId) {
    AwardDetail detail;
    detail.user = std::move(user);
    detail.eventId = std::move(eventId);
    return TransactionExtra::From(detail);
}

korv::Timestamp ToTimestamp(quarnel::DateTime time) {
    // Whole seconds, rounded down: 12:00:05.900 becomes 12:00:05. floor also rounds down for times
    // before the epoch, where a plain duration cast would round towards zero.
    return korv::Timestamp::FromDateTime(std::chrono::floor<std::chrono::seconds>(time));
}

std::shared_ptr<configs::MailMessage> OfferWallMail(const quarnel::pmb::MessageTapJoyOfferWallReward& reward) {
    const std::string currencyType = reward.CurrencyType.value_or("");
    auto mail = std::make_shared<OfferWallAwardMail>();
    // The match is exact: "energy" gives normal energy, while a null, empty or differently spelled
    // type gives cash.
    mail->awards.push_back(currencyType == "energy" ? configs::ItemStack::Energy(configs::EnergyType::Normal, reward.Currency)
                                                    : configs::ItemStack::Cash(reward.Currency));
    mail->eventId = reward.EventId;
    korv::Logger::Current().Log("OfferWall award currency type=" + currencyType + " amount=" +
                                std::to_string(reward.Currency) + " eventId=" + reward.EventId.value_or(""));
    return mail;
}

std::shared_ptr<configs::MailMessage> WebShopMail(const quarnel::pmb::MessageXsollaMarketPayment& payment) {
    auto mail = std::make_shared<XsollaWebPaymentMail>();
    // Tested on the payment's own amount, before the casts to float below: 0 makes a gift, 0.99 a
    // billed payment.
    mail->SkipBilling = payment.AmountOriginal == 0;
    mail->TransactionId = payment.TransactionId;
    mail->Store = payment.Store;
    mail->UserId = payment.UserId;
    mail->PackageId = payment.PackageId;
    mail->Country = payment.Country;
    mail->CurrencyOriginal = payment.CurrencyOriginal;
    mail->Receipt = payment.Receipt;
    mail->OrderId = payment.OrderId;
    mail->AmountUsd = static_cast<float>(payment.AmountUsd);
    mail->AmountOriginal = static_cast<float>(payment.AmountOriginal);
    mail->TaxOriginal = static_cast<float>(payment.TaxOriginal);
    mail->TaxUsd = static_cast<float>(payment.TaxUsd);
    mail->PaymentDate = ToTimestamp(payment.PaymentDate);
    std::vector<configs::XSollaWebData::PurchaseItem> items;
    // Missing contents leave the item list empty, and a missing item name becomes an empty string;
    // the settings still get the list in both cases.
    if (payment.PurchaseContents) {
        for (const quarnel::pmb::Item& item : *payment.PurchaseContents) items.emplace_back(item.Name.value_or(""), item.Quantity);
    }
    // Without web-shop settings the mail keeps no contents: the payment request then finds nothing
    // to award and leaves the mail waiting, instead of guessing the item names.
    if (const configs::XSollaWebData* settings = configs::XSollaWebData::Instance()) {
        mail->PurchaseContents = settings->PreparePurchaseContents(items, true, mail->Purchase);
    }
    return mail;
}

}  // namespace

void AwardFromOutside(const TransactionInfo& transaction, const std::vector<configs::ItemStack>& stacks,
                      std::vector<configs::ItemStack> configs::GlobalConfigs::*limits) {
    // `limits` is a pointer to member, so the caller picks the list and this function finds the
    // configs. Without configs the empty `none` stands in, and every item then falls under the
    // limit of 100. `none` is a named local because the conditional yields a reference that must
    // stay valid during the call.
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    const std::vector<configs::ItemStack> none;
    transaction.AwardUnsafeRewards(stacks, global ? global->*limits : none, kUnlistedItemLimit, kNoLimit);
}

// The derived kind supplies the transaction through the virtual call, so a kind that awards its
// stacks in full needs to override GetTransactionInfo alone.
void AwardMail::OnAccepted() { GetTransactionInfo().Award(awards); }

void AdminAwardMail::OnAccepted() {
    // The whole list is checked before anything is awarded, so one bad stack voids the mail: 50
    // cash with an item of -1 gives nothing. The return is a normal one, so AcceptMailByGuid still
    // removes the mail.
    for (const configs::ItemStack& stack : awards) {
        const bool counted = stack.type == configs::StackType::Item || stack.type == configs::StackType::Special;
        if (counted && stack.amount < 0) return;
    }
    // Built before the branch, so an unknown award type throws before any stack is awarded, and
    // the mail stays in the mailbox.
    const TransactionInfo transaction = GetTransactionInfo();
    if (awardType != Type::MassCompensation) {
        transaction.Award(awards);
        return;
    }
    AwardFromOutside(transaction, awards, &configs::GlobalConfigs::compensationLimits);
}

TransactionInfo AdminAwardMail::GetTransactionInfo() const {
    const TransactionSource* source = nullptr;
    switch (awardType) {
        case Type::PersonalAward:
            source = &TransactionSource::AdminAward;
            break;
        case Type::PersonalCompensation:
            source = &TransactionSource::AdminCompensation;
            break;
        case Type::MassCompensation:
            source = &TransactionSource::ExternalCompensation;
            break;
        // The enum has a fixed int32 base and can hold a number without a name: 7 ends up here,
        // and the message then ends in "7".
        default:
            throw korv::ArgumentOutOfRangeException("awardType", "Unknown admin award type " +
                                                                     std::to_string(static_cast<std::int32_t>(awardType)));
    }
    TransactionInfo transaction(source);
    if (awardee && !awardee->empty()) transaction.extra = AwardDetailExtra(awardee, std::nullopt);
    return transaction;
}

void OfferWallAwardMail::OnReceived(bool& processed) {
    Mailbox& mailbox = Mailbox::Instance();
    // A repeat returns without touching `processed`. CheckMail passes it in as true, so the
    // duplicate is still marked as processed in the message box, though it gets no place in the
    // mailbox.
    if (eventId == mailbox.lastOfferWallId) return;
    mailbox.lastOfferWallId = eventId;
    configs::MailMessage::OnReceived(processed);
}

TransactionInfo OfferWallAwardMail::GetTransactionInfo() const {
    TransactionInfo transaction(&TransactionSource::OfferWall);
    transaction.extra = AwardDetailExtra(std::nullopt, eventId);
    return transaction;
}

void AdminIAPAwardMail::OnAccepted() {
    // Set again on each attempt, since an earlier failure may have left it false on this same
    // object.
    consumed_ = true;
    const IPurchaseData* purchase = configs::PurchasesList::GetPurchaseByPurchaseId(purchaseId);
    // Here consumed_ stays true, so AcceptMailByGuid removes a mail whose purchase cannot be
    // found.
    if (purchase == nullptr) {
        Status::DebugLogError("AdminIAPAwardMail: Purchase with id " + purchaseId.value_or("") + " not found");
        return;
    }
    try {
        TransactionInfo transaction(&TransactionSource::AdminIAPAward);
        auto extra = std::make_shared<TransactionExtra>();
        // The aliasing constructor with an empty owner makes a pointer that owns nothing:
        // releasing the extra does not delete the purchase. The purchase must therefore outlive
        // every holder of this extra.
        extra->purchase = std::shared_ptr<const IPurchaseData>(std::shared_ptr<const IPurchaseData>(), purchase);
        transaction.extra = extra;
        StatEvent event("Admin", "TransactionAdmin", false, 1);
        event.PaymentPackage(purchase, nullptr).Field("awardee", awardee);
        Payments::Instance().AwardPurchase(*purchase, transaction, std::move(event));
    } catch (const std::exception& error) {
        // The grant stays in the mailbox: consuming it here would lose the purchase.
        consumed_ = false;
        Status::DebugLogError(std::string("AdminIAPAwardMail: ") + error.what());
    }
}

// `processed` keeps the true that CheckMail passes in, so the message is marked as handled and the
// flag is not set again at the next check.
void SetProfileFlagMail::OnReceived(bool&) { ProfileExtra::Instance().SetFlag(flag, true); }

void UnknownMessage::OnReceived(bool& processed) { processed = false; }

void UnknownMessage::OnAccepted() { throw korv::NotSupportedException("Unknown mail message cannot be accepted"); }

std::shared_ptr<configs::MailMessage> ExternalMailMessageHandler::GenerateMailMessageFromZephMessage(
    const std::shared_ptr<quarnel::pmb::ZEPHPMBMessage>& message) {
    // A dynamic_cast of a null pointer gives null, so a message that could not be converted passes
    // both tests and becomes an UnknownMessage.
    if (const auto* reward = dynamic_cast<const quarnel::pmb::MessageTapJoyOfferWallReward*>(message.get())) {
        return OfferWallMail(*reward);
    }
    if (const auto* payment = dynamic_cast<const quarnel::pmb::MessageXsollaMarketPayment*>(message.get())) {
        return WebShopMail(*payment);
    }
    return std::make_shared<UnknownMessage>();
}

std::shared_ptr<configs::MailEnvelope> ExternalMailMessageHandler::EnvelopeFrom(const quarnel::pmb::PMBMessage& message) {
    auto envelope = std::make_shared<configs::MailEnvelope>();
    if (message.Sender) {
        envelope->senderType = message.Sender->Type;
        envelope->senderId = message.Sender->Id;
    }
    envelope->time = ToTimestamp(message.SendTime);
    envelope->guid = message.Id.ToString();
    // An ordinary message already has its kind name and bytes, so no mail object is made here;
    // ProcessIncomingMail asks the envelope for it.
    if (!quarnel::pmb::IsZephMessage(message)) {
        envelope->type = message.Type;
        envelope->data = message.Data;
        return envelope;
    }
    korv::Logger::Current().Log("Got ZEPHPMB message of type " + message.Type.value_or(""));
    const korv::SharedLogicBase* shared = korv::SharedLogicBase::Instance();
    std::shared_ptr<quarnel::pmb::ZEPHPMBMessage> typed;
    // Without a shared logic or its serializer `typed` stays null. The mail is then an
    // UnknownMessage, which declines on arrival, so the message stays in the box for a later
    // check.
    if (shared && shared->zephMessageSerializer) typed = shared->zephMessageSerializer->ToZEPHPMBMessage(message);
    std::shared_ptr<configs::MailMessage> mail = GenerateMailMessageFromZephMessage(typed);
    const configs::MailMessage& kind = *mail;
    envelope->type = kind.type();
    // The serializer takes an untyped address and a type, and the two must agree: dynamic_cast to
    // void pointer gives the start of the most derived object, and typeid of the reference gives
    // that same class.
    envelope->data = korv::Serialization::SerializeDynamic(dynamic_cast<const void*>(&kind), std::type_index(typeid(kind)));
    envelope->SetMessage(std::move(mail));
    return envelope;
}

}  // namespace tamrows::modules
