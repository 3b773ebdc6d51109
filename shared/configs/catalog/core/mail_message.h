#pragma once

#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/object_id.h"

namespace tamrows::configs {

// The base of the player's mail kinds. The mailbox keeps each message in an envelope under its
// type name; accepting the mail runs the message's effect. The profile's thread, inside requests.
class MailMessage {
public:
    virtual ~MailMessage() = default;

    // The message's type name, under which the mailbox stores it (the class's simple name).
    virtual std::string type() const = 0;
    // The effect of accepting the mail.
    virtual void OnAccepted() = 0;

    BOOST_DESCRIBE_CLASS(MailMessage, (), (), (), ())
};

// What the rules ask of the player's "Mailbox" module: adding mail made on the server and which
// news gifts were taken. The module
// sits above the configuration model and implements this interface; rules find it through the
// profile by the module's name. Inside requests, on the profile's thread.
class IMailboxFacts {
public:
    virtual ~IMailboxFacts() = default;

    // Wraps the message into an envelope {time now, sender type "generated", sender id and guid
    // `id`} and stores it under `id`, replacing any mail with that guid.
    virtual void AddToMailboxGeneratedMessage(std::shared_ptr<MailMessage> message, const std::string& id) = 0;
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
