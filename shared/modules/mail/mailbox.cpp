/*
 * Keeps the player's mail, keyed by guid, from arrival to acceptance. CheckMail fetches
 * unprocessed messages, lets each kind decide whether it was handled, and marks the handled ones
 * in the message box. AcceptCompensations adds mail made by the game itself. AcceptMailByGuid runs
 * the kind's OnAccepted and removes the mail afterwards, so a failed acceptance leaves it in
 * place. The lists of accepted compensations and rewarded news are trimmed to the ids their
 * documents still hold.
 */
#include "shared/modules/mail/mailbox.h"

#include <algorithm>

#include "shared/contracts/message_box.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/modules/mail/mail_kinds.h"

namespace tamrows::modules {

namespace {

bool Holds(const std::vector<korv::ObjectId>& ids, const korv::ObjectId& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void Mailbox::AddToMailbox(std::shared_ptr<configs::MailEnvelope> envelope) {
    // Copied first because the next call moves the envelope away, and the order in which its
    // arguments are evaluated is not fixed.
    const std::string guid = envelope->guid;
    mailbox.Set(guid, std::move(envelope));
}

void Mailbox::AddToMailboxGeneratedMessage(std::shared_ptr<configs::MailMessage> message, const std::string& id) {
    // The id is used twice, as the sender's id and as the guid the mail is stored under; the
    // overload below keeps the two apart.
    AddToMailbox(std::make_shared<configs::MailEnvelope>(std::move(message), "generated", id, korv::Timestamp::Now(), id));
}

void Mailbox::AddToMailboxGeneratedMessage(std::shared_ptr<configs::MailMessage> message, const std::string& messageId,
                                           const std::string& fromPlayerId) {
    AddToMailbox(
        std::make_shared<configs::MailEnvelope>(std::move(message), "player", fromPlayerId, korv::Timestamp::Now(), messageId));
}

void Mailbox::AcceptMailByGuid(const std::string& guid) {
    std::shared_ptr<configs::MailEnvelope> envelope;
    // An unknown guid is ignored, so a second request for mail already accepted and removed awards
    // nothing.
    if (!mailbox.TryGetValue(guid, envelope) || !envelope) return;
    configs::MailMessage* message = envelope->message();
    if (message == nullptr) throw korv::NotSupportedException("Mail of type " + envelope->type.value_or("") + " cannot be accepted");
    // Comes before the removal: if it throws, the mail stays and can be accepted again.
    message->OnAccepted();
    // An admin purchase grant reports a failed award through Consumed instead of an exception, so
    // it needs its own check before the removal.
    const auto* grant = dynamic_cast<const AdminIAPAwardMail*>(message);
    if (grant && !grant->Consumed()) return;
    mailbox.Remove(guid);
}

void Mailbox::ProcessIncomingMail(configs::MailEnvelope& envelope, bool& processed) {
    configs::MailMessage* message = envelope.message();
    // Without a kind to decode it as, the message stays in the message box for a later build.
    if (message == nullptr) {
        processed = false;
        return;
    }
    // The kind changes `processed` when it has a reason to; otherwise the caller's value stands.
    message->OnReceived(processed);
}

korv::Task<void> Mailbox::CheckMail() {
    auto recipient = korv::SharedLogicBase::ContextService<quarnel::pmb::IPlayerMessageBoxRecipient>();
    const std::string playerId = korv::Profile::current()->id();
    auto fetching = recipient->GetAllUnprocessedMessagesAsync(std::make_shared<quarnel::pmb::Identifier>(playerId, "player"),
                                                              korv::CancellationToken());
    const quarnel::pmb::MessageList messages = co_await std::move(fetching);
    // Looked up again after the wait: the module is taken for writing in the resumed request.
    Mailbox& module = Mailbox::Instance();
    std::vector<korv::Guid> received;
    for (const std::shared_ptr<quarnel::pmb::PMBMessage>& message : messages) {
        if (!message) continue;
        std::shared_ptr<configs::MailEnvelope> envelope = ExternalMailMessageHandler::EnvelopeFrom(*message);
        // Handled is the default. Declined messages are left out of `received` and so are not
        // marked below.
        bool processed = true;
        module.ProcessIncomingMail(*envelope, processed);
        if (processed) received.push_back(message->Id);
    }
    if (received.empty()) co_return;
    recipient->MarkAsProcessedMessage(received);
    if (auto* server = dynamic_cast<korv::ServerProfile*>(korv::Profile::current())) {
        // The flush waits until the profile is saved, so the mail just added is stored first. The
        // recipient is captured by value because this coroutine may have ended by then.
        server->AddAfterProfileSaved([recipient] { return recipient->Flush(korv::CancellationToken()); });
    }
}

std::shared_ptr<Mailbox::AcceptMail> Mailbox::GenerateAcceptMailRequest(const std::vector<const configs::MailMessage*>& messages) {
    auto request = std::make_shared<AcceptMail>();
    for (const configs::MailMessage* message : messages) {
        // Mail without an envelope has no guid to ask for and is skipped, so the request can end
        // up with an empty list.
        if (message && message->envelope) request->guids.push_back(message->envelope->guid);
    }
    return request;
}

void Mailbox::CheckAndFilterNews(PlatformStore store, std::vector<configs::ClientNews>& list) {
    const std::shared_ptr<const configs::NewsData> news = configs::NewsData::Instance();
    for (const auto& item : news->list) {
        if (item && item->Filter(store)) list.push_back(item->GenerateClientNews());
    }
    // Checks the id alone, not the store filter: a rewarded item hidden from this store keeps its
    // mark, and one deleted from the document loses it.
    std::erase_if(newsRewarded, [&](const korv::ObjectId& id) { return news->GetById(id) == nullptr; });
}

void Mailbox::AcceptCompensations(PlatformStore store) {
    const std::shared_ptr<const configs::CompensationData> compensations = configs::CompensationData::Instance();
    std::erase_if(compensationsAccepted, [&](const korv::ObjectId& id) { return compensations->GetById(id) == nullptr; });
    for (const auto& compensation : compensations->list) {
        if (!compensation || Holds(compensationsAccepted, compensation->id)) continue;
        // A compensation refused here is not recorded, so a later login whose store passes the
        // filter can still deliver it.
        if (!compensation->Filter(store)) continue;
        // Recorded on delivery, not on acceptance: once the mail is accepted and gone, this id is
        // what stops the next login from adding it again.
        compensationsAccepted.push_back(compensation->id);
        auto mail = std::make_shared<AdminAwardMail>();
        mail->awardee = "compensation";
        mail->awards = compensation->gift;
        // This type sends the gift through the capped award: 250 of an item without a listed limit
        // is held to 100.
        mail->awardType = AdminAwardMail::Type::MassCompensation;
        AddToMailboxGeneratedMessage(std::move(mail), compensation->id.ToString());
    }
}

bool Mailbox::IsNewsRewarded(const korv::ObjectId& id) const { return Holds(newsRewarded, id); }

}  // namespace tamrows::modules
