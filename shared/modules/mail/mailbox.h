#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/core/mail_message.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/response.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/collection.h"
#include "shared/economy/inventory.h"
#include "shared/profile/platform_store.h"

namespace tamrows::modules {

// The result of entering a promo code.
enum class ClaimPromoCodeResult : std::int32_t {
    Success = 0,
    NotFound = 1,
    ConditionsNotMet = 2,
    NoMoreActivations = 3,
    Overdue = 4,
    AlreadyClaimed = 5,
};
BOOST_DESCRIBE_ENUM(ClaimPromoCodeResult, Success, NotFound, ConditionsNotMet, NoMoreActivations, Overdue, AlreadyClaimed)

// The player's mail: what waits to be accepted, and which news gifts, promo codes and mass
// compensations the player already received. At session start (and on request) the server fetches
// the player's messages from the message box, wraps each into an envelope and lets the message
// decide whether it enters the mailbox; accepting mail applies it and removes it. A profile module:
// changed inside its requests, the login and the rules that add mail, on the profile's thread.
class Mailbox : public korv::Module<Mailbox>, public configs::IMailboxFacts {
public:
    // Mail waiting to be accepted, by envelope guid.
    StringCollection<std::shared_ptr<configs::MailEnvelope>> mailbox;
    // News whose gift the player took.
    std::vector<korv::ObjectId> newsRewarded;
    // Promo codes the player redeemed.
    std::vector<korv::ObjectId> promoCodesRewarded;
    // Mass compensations already delivered.
    std::vector<korv::ObjectId> compensationsAccepted;
    // The event id of the last offer-wall reward received.
    std::optional<std::string> lastOfferWallId;

    // Mail --------------------------------------------------------------------------------------
    // Stores the envelope under its guid, replacing any mail with that guid.
    void AddToMailbox(std::shared_ptr<configs::MailEnvelope> envelope) override;
    // Wraps a message made on the server into an envelope {time now, sender type "generated",
    // sender id and guid `id`} and stores it.
    void AddToMailboxGeneratedMessage(std::shared_ptr<configs::MailMessage> message, const std::string& id) override;
    // The same with sender type "player", sender id `fromPlayerId` and guid `messageId`.
    void AddToMailboxGeneratedMessage(std::shared_ptr<configs::MailMessage> message, const std::string& messageId,
                                      const std::string& fromPlayerId);
    // The messages of kind T (or derived) in the mailbox whose type name is registered, in the
    // mailbox's order; only the one whose envelope guid equals `guid` when one is given.
    template <class T>
    std::vector<T*> GetMailOfType(const std::optional<std::string>& guid = std::nullopt) {
        std::vector<T*> found;
        for (const auto& [key, envelope] : mailbox) {
            if (!envelope || !envelope->HasRegisteredType()) continue;
            if (guid && envelope->guid != *guid) continue;
            if (T* message = dynamic_cast<T*>(envelope->message())) found.push_back(message);
        }
        return found;
    }
    // When the mailbox holds the guid: the message's OnAccepted, then the envelope is removed
    // (unless the message asks to stay, see AdminIAPAwardMail); an unknown guid does nothing.
    void AcceptMailByGuid(const std::string& guid);
    // The message's OnReceived.
    void ProcessIncomingMail(configs::MailEnvelope& envelope, bool& processed);
    // Server: fetches the player's unprocessed messages from the message box, receives each in
    // order, marks those received as processed and queues the message box's flush after the save.
    korv::Task<void> CheckMail();

    // Global data -------------------------------------------------------------------------------
    // Login: the client forms of the news that pass their filter for the store; then the taken news
    // gifts of news that no longer exist are forgotten.
    void CheckAndFilterNews(PlatformStore store, std::vector<configs::ClientNews>& list);
    // Login: forgets delivered compensations that no longer exist, then stores every compensation
    // not yet delivered that passes its filter for the store as generated mail (a mass
    // compensation AdminAwardMail under the id's 24-hex-digit text).
    void AcceptCompensations(PlatformStore store);
    bool IsNewsRewarded(const korv::ObjectId& id) const override;
    bool IsNewsRewarded(const configs::ClientNews& news) const { return IsNewsRewarded(news.id); }

    // Requests -----------------------------------------------------------------------------------
    // Accepts the mail of each guid in order.
    class AcceptMail : public Request<Inventory::RewardsResponse> {
    public:
        std::vector<std::string> guids;
        void Process(Mailbox& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(AcceptMail, (Request<Inventory::RewardsResponse>), (guids), (), ())
    };
    // Takes the gift of a news item once: "Unable to give reward for this news" for a news item
    // that is not in the document, has no gift or whose gift was taken.
    class ClaimNewsReward : public Request<Inventory::RewardsResponse> {
    public:
        korv::ObjectId id;
        void Process(Mailbox& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(ClaimNewsReward, (Request<Inventory::RewardsResponse>), (id), (), ())
    };
    // Server: CheckMail on request.
    class RefreshMail : public AsyncRequest<korv::VoidResponse> {
    public:
        korv::Task<void> Process(Mailbox& module, korv::VoidResponse& response) override;
        BOOST_DESCRIBE_CLASS(RefreshMail, (AsyncRequest<korv::VoidResponse>), (), (), ())
    };
    class ClaimPromoCodeResponse : public Inventory::RewardsResponse {
    public:
        ClaimPromoCodeResult result = ClaimPromoCodeResult::Success;
        BOOST_DESCRIBE_CLASS(ClaimPromoCodeResponse, (Inventory::RewardsResponse), (result), (), ())
    };
    // Redeems a promo code (matched exactly, letter case included); "PromoCodeEntered" reports
    // every attempt with its result.
    class ClaimPromoCode : public Request<ClaimPromoCodeResponse> {
    public:
        std::optional<std::string> code;
        void Process(Mailbox& module, ClaimPromoCodeResponse& response) override;
        BOOST_DESCRIBE_CLASS(ClaimPromoCode, (Request<ClaimPromoCodeResponse>), (code), (), ())
    };

    // An AcceptMail request for the envelope guids of the messages (those in an envelope).
    static std::shared_ptr<AcceptMail> GenerateAcceptMailRequest(const std::vector<const configs::MailMessage*>& messages);

    BOOST_DESCRIBE_CLASS(Mailbox, (), (mailbox, newsRewarded, promoCodesRewarded, compensationsAccepted, lastOfferWallId),
                         (), ())
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Mailbox)
#define TAMROWS_MAILBOX_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Mailbox::Name)
TAMROWS_MAILBOX_TRAITS(AcceptMail)
TAMROWS_MAILBOX_TRAITS(ClaimNewsReward)
TAMROWS_MAILBOX_TRAITS(RefreshMail)
TAMROWS_MAILBOX_TRAITS(ClaimPromoCodeResponse)
TAMROWS_MAILBOX_TRAITS(ClaimPromoCode)
#undef TAMROWS_MAILBOX_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Mailbox)
KORV_EXTERN_SERIALIZER(tamrows::modules::Mailbox::AcceptMail)
KORV_EXTERN_SERIALIZER(tamrows::modules::Mailbox::ClaimNewsReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::Mailbox::ClaimPromoCode)
KORV_EXTERN_SERIALIZER(tamrows::modules::Mailbox::ClaimPromoCodeResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::Mailbox::RefreshMail)
