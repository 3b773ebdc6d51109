#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/server_post_operation.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/collection.h"

namespace quarnel::pmb {
struct Identifier;
struct PMBMessage;
}  // namespace quarnel::pmb

namespace tamrows::configs {

class MailEnvelope;

// The base of the player's mail kinds. The mailbox keeps each message in an envelope under its
// type name; receiving the mail decides whether it enters the mailbox, accepting it runs the
// message's effect. A message sent to another player is queued on the request and goes to the
// message box after the profile was saved. Every kind is registered under its type name (the
// mailbox decodes stored mail by it). Inside requests, on the profile's thread; the send itself
// runs after the save.
class MailMessage : public korv::IServerPostOperation, public std::enable_shared_from_this<MailMessage> {
public:
    ~MailMessage() override = default;

    // The envelope the message came in, which owns it; null for a message not yet in one (not
    // serialized), and again once that envelope is gone (a holder of the message may outlive the
    // mail, e.g. a popup of mail accepted meanwhile).
    MailEnvelope* envelope = nullptr;

    // The message's type name, under which the mailbox stores it (the class's simple name).
    virtual std::string type() const = 0;
    // Time to live in the message box: 30 days.
    virtual korv::Duration ttl() const { return korv::Duration::Days(30); }
    // Before the message is queued for sending; nothing in the base.
    virtual void OnBeforeSend() {}
    // The message arrived in the current profile. `processed` starts true; a kind clears it to
    // leave the message unprocessed in the message box. The base adds the envelope to the current
    // profile's mailbox.
    virtual void OnReceived(bool& processed);
    // The effect of accepting the mail.
    virtual void OnAccepted() = 0;

    // Sends the message to another player: the recipient is kept, OnBeforeSend runs and the message
    // is queued as a delayed operation of the running request (dropped outside a server request).
    // NotSupportedException "Message already sent to another recipient" for a message that has a
    // recipient. The message must be held by a std::shared_ptr.
    void Send(const std::string& recipientId);
    // After the profile was saved: the message goes to the message box service from the sending
    // player to the recipient.
    korv::Task<void> ServerPostOperation() override;
    // The message-box form of the message: type name, the message written by its run-time class,
    // the ttl, the addresses and the build's version text (none without build information).
    std::shared_ptr<quarnel::pmb::PMBMessage> GenerateMessage(std::shared_ptr<quarnel::pmb::Identifier> recipient,
                                                              std::shared_ptr<quarnel::pmb::Identifier> sender) const;

    // The recipient given to Send; none before.
    const std::optional<std::string>& recipientId() const noexcept { return recipient_; }

    BOOST_DESCRIBE_CLASS(MailMessage, (), (), (), ())

private:
    std::shared_ptr<MailMessage> Self();

    std::optional<std::string> recipient_;
    // The sending player, taken when the message is queued.
    std::string sender_;
};

// One piece of mail as the mailbox stores it: the message's type name and BSON bytes with the
// sender and time; `guid` is its identity and its key in the mailbox. The decoded message is cached
// (not stored). Made with std::make_shared (the message's envelope pointer hands it back).
class MailEnvelope : public ICollectionKey<std::string>, public std::enable_shared_from_this<MailEnvelope> {
public:
    MailEnvelope() = default;
    // An envelope of a message made on the server: the given values, `type` the message's type
    // name and `data` the message written by its run-time class (which must be registered). The
    // message becomes the cached one.
    MailEnvelope(std::shared_ptr<MailMessage> message, std::optional<std::string> senderType,
                 std::optional<std::string> senderId, korv::Timestamp time, std::string guid);
    MailEnvelope(const MailEnvelope&) = default;
    MailEnvelope& operator=(const MailEnvelope&) = delete;
    // The cached message no longer names this envelope as its own.
    ~MailEnvelope() override;

    korv::Timestamp time;
    // "player", "generated", or as the message box gives it.
    std::optional<std::string> senderType;
    std::optional<std::string> senderId;
    std::optional<std::string> type;
    std::optional<std::vector<std::uint8_t>> data;
    std::string guid;

    // The decoded message, once: `data` read as the registered mail kind of `type`, or a new
    // UnknownMessage when the type name is not registered or no UnknownMessage kind is either
    // (then null). Its envelope is this envelope.
    MailMessage* message();
    // Replaces the cached message (an envelope made from a typed backend message); the one replaced
    // no longer names this envelope.
    void SetMessage(std::shared_ptr<MailMessage> message);
    // Whether `type` names a registered mail kind.
    bool HasRegisteredType() const;

    // The collection hands the key back: it becomes `guid`.
    void SetKey(const std::string& key, bool& valid) override;

    BOOST_DESCRIBE_CLASS(MailEnvelope, (), (time, senderType, senderId, type, data, guid), (), ())

private:
    std::shared_ptr<MailMessage> message_;
};

// The mail kinds known by type name (the framework's subtypes of MailMessage), for decoding.
struct MailKinds {
    // A new message of the registered kind of that type name; null when none is registered.
    static std::shared_ptr<MailMessage> Create(const std::string& typeName);
    // The type name of the kind an unregistered type decodes as.
    static constexpr const char* kUnknown = "UnknownMessage";
};

// What the rules ask of the player's "Mailbox" module: adding mail and which news gifts were
// taken. The module sits above the configuration model and implements this interface; rules find
// it through the profile by the module's name. Inside requests, on the profile's thread.
class IMailboxFacts {
public:
    virtual ~IMailboxFacts() = default;

    // Wraps the message into an envelope {time now, sender type "generated", sender id and guid
    // `id`} and stores it under `id`, replacing any mail with that guid.
    virtual void AddToMailboxGeneratedMessage(std::shared_ptr<MailMessage> message, const std::string& id) = 0;
    // Stores the envelope under its guid, replacing any mail with that guid; nothing for a mailbox
    // that keeps no envelopes.
    virtual void AddToMailbox(std::shared_ptr<MailEnvelope> envelope) { (void)envelope; }
    // Whether the gift of the news item was taken; false for a mailbox that keeps no news.
    virtual bool IsNewsRewarded(const korv::ObjectId& id) const {
        (void)id;
        return false;
    }

    // The current profile's "Mailbox" module as these facts, taken for writing (marked changed);
    // null without a current profile, when no module of that name is registered, or when the
    // registered one does not provide them.
    static IMailboxFacts* Current();
    // The same, taken read-only.
    static const IMailboxFacts* CurrentReadonly();
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::MailEnvelope)
