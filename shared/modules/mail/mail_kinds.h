#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/mail_message.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/contracts/message_box.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/xsolla_purchase.h"

// The mail kinds of the game: awards and compensations from the operators, purchases granted by
// them, offer-wall rewards, web-shop payments, profile flags, and the stand-in for a kind this
// build does not know. Each is registered under its type name (RegisterMailKind). Inside requests,
// on the profile's thread.
namespace tamrows::modules {

// Awards stacks from outside the game rules (gifts, compensations) with the transaction, each capped
// by the first equal stack of the global configs' list `limits`, else at 100 for an item and
// uncapped for the rest (no list without loaded global configs).
void AwardFromOutside(const TransactionInfo& transaction, const std::vector<configs::ItemStack>& stacks,
                      std::vector<configs::ItemStack> configs::GlobalConfigs::*limits);

// Mail whose acceptance awards its stacks with the kind's transaction.
class AwardMail : public configs::MailMessage {
public:
    std::vector<configs::ItemStack> awards;

    // Awards `awards` with GetTransactionInfo().
    void OnAccepted() override;
    // The transaction the awards are given with.
    virtual TransactionInfo GetTransactionInfo() const = 0;

    BOOST_DESCRIBE_CLASS(AwardMail, (configs::MailMessage), (awards), (), ())
};

// An award or compensation an operator sent to the player, or a mass compensation the login
// delivered.
class AdminAwardMail : public AwardMail {
public:
    enum class Type : std::int32_t { PersonalAward = 0, PersonalCompensation = 1, MassCompensation = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Type, PersonalAward, PersonalCompensation, MassCompensation)

    // Named as the award's user in the transaction; empty or null for none.
    std::optional<std::string> awardee;
    Type awardType = Type::PersonalAward;

    std::string type() const override { return "AdminAwardMail"; }
    // Nothing when an Item or Special stack has a negative amount; otherwise a personal award or
    // compensation awards in full and a mass compensation capped by the compensation limits (100
    // of an unlisted item).
    void OnAccepted() override;
    // Source AdminAward, AdminCompensation or ExternalCompensation by the award type, with the
    // awardee as the award's user; ArgumentOutOfRangeException for another type.
    TransactionInfo GetTransactionInfo() const override;

    BOOST_DESCRIBE_CLASS(AdminAwardMail, (AwardMail), (awardee, awardType), (), ())
};

// A reward earned on the offer wall; a repeated event id is dropped on arrival.
class OfferWallAwardMail : public AwardMail {
public:
    std::optional<std::string> eventId;

    std::string type() const override { return "OfferWallAwardMail"; }
    // Enters the mailbox only when the event id differs from the last one received, which it
    // becomes.
    void OnReceived(bool& processed) override;
    // Source OfferWall with the event id as the award's detail.
    TransactionInfo GetTransactionInfo() const override;

    BOOST_DESCRIBE_CLASS(OfferWallAwardMail, (AwardMail), (eventId), (), ())
};

// A purchase an operator granted the player.
class AdminIAPAwardMail : public configs::MailMessage {
public:
    std::optional<std::string> purchaseId;
    std::optional<std::string> awardee;

    std::string type() const override { return "AdminIAPAwardMail"; }
    // Awards the purchase through Payments::AwardPurchase with source AdminIAPAward and the
    // "Admin"/"TransactionAdmin" statistics event. An unknown purchase id is logged and the mail
    // consumed. A failure of the award is logged ("AdminIAPAwardMail: " + its message) and the
    // mail stays in the mailbox (Consumed answers false), so the granted purchase is not lost.
    void OnAccepted() override;
    // False after an accepting whose award failed.
    bool Consumed() const noexcept { return consumed_; }

    BOOST_DESCRIBE_CLASS(AdminIAPAwardMail, (configs::MailMessage), (purchaseId, awardee), (), ())

private:
    bool consumed_ = true;
};

// A web-shop payment; Payments::XSollaPayment awards it and removes the mail.
class XsollaWebPaymentMail : public configs::MailMessage {
public:
    // A gift: the original amount was 0, so there is no billing record.
    bool SkipBilling = false;
    std::int32_t TransactionId = 0;
    std::optional<std::string> Store;
    std::optional<std::string> UserId;
    std::optional<std::string> PackageId;
    std::optional<std::string> Country;
    float AmountUsd = 0;
    float AmountOriginal = 0;
    std::optional<std::string> CurrencyOriginal;
    float TaxOriginal = 0;
    float TaxUsd = 0;
    korv::Timestamp PaymentDate;
    std::int32_t OrderId = 0;
    std::optional<std::string> Receipt;
    // Admin award lines of what was bought.
    std::optional<std::vector<std::string>> PurchaseContents;
    XsollaPurchase Purchase;

    std::string type() const override { return "XsollaWebPaymentMail"; }
    // Nothing: the web-shop payment request awards the mail.
    void OnAccepted() override {}

    BOOST_DESCRIBE_CLASS(XsollaWebPaymentMail, (configs::MailMessage),
                         (SkipBilling, TransactionId, Store, UserId, PackageId, Country, AmountUsd, AmountOriginal,
                          CurrencyOriginal, TaxOriginal, TaxUsd, PaymentDate, OrderId, Receipt, PurchaseContents, Purchase),
                         (), ())
};

// Sets one of the player's profile flags on arrival; never enters the mailbox.
class SetProfileFlagMail : public configs::MailMessage {
public:
    ProfileFlag flag = ProfileFlag::PushNotificationsRequested;

    std::string type() const override { return "SetProfileFlagMail"; }
    void OnReceived(bool& processed) override;
    void OnAccepted() override {}

    BOOST_DESCRIBE_CLASS(SetProfileFlagMail, (configs::MailMessage), (flag), (), ())
};

// A message of a type name this build does not know: it stays unprocessed in the message box (it
// is offered again at every check) and never enters the mailbox.
class UnknownMessage : public configs::MailMessage {
public:
    std::string type() const override { return "UnknownMessage"; }
    void OnReceived(bool& processed) override;
    // NotSupportedException.
    void OnAccepted() override;

    BOOST_DESCRIBE_CLASS(UnknownMessage, (configs::MailMessage), (), (), ())
};

// Turns the typed messages other backend systems post into mail.
struct ExternalMailMessageHandler {
    // An offer-wall reward becomes an OfferWallAwardMail of normal energy (currency type "energy")
    // or cash; a web-shop payment an XsollaWebPaymentMail with its contents as award lines of the
    // web-shop settings; anything else, or none, an UnknownMessage.
    static std::shared_ptr<configs::MailMessage> GenerateMailMessageFromZephMessage(
        const std::shared_ptr<quarnel::pmb::ZEPHPMBMessage>& message);
    // The envelope of a message-box message: sender, send time and id from the message; a typed
    // backend message ("ZEPH." type) is converted through the shared logic's typed-message
    // serializer and becomes the envelope's message, its type and bytes those of the mail; any
    // other message keeps its type and bytes.
    static std::shared_ptr<configs::MailEnvelope> EnvelopeFrom(const quarnel::pmb::PMBMessage& message);
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::XsollaPurchase)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::AwardMail)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::AdminAwardMail)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::OfferWallAwardMail)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::AdminIAPAwardMail)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::XsollaWebPaymentMail)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::SetProfileFlagMail)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::UnknownMessage)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::AdminAwardMail)
KORV_EXTERN_SERIALIZER(tamrows::modules::AdminIAPAwardMail)
KORV_EXTERN_SERIALIZER(tamrows::modules::OfferWallAwardMail)
KORV_EXTERN_SERIALIZER(tamrows::modules::SetProfileFlagMail)
KORV_EXTERN_SERIALIZER(tamrows::modules::UnknownMessage)
KORV_EXTERN_SERIALIZER(tamrows::modules::XsollaWebPaymentMail)
