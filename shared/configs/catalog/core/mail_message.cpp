/*
 * Moves mail between the bytes the mailbox stores, the message objects that rules act on and the
 * message box that carries mail to other players. An outgoing message passes from Send into a
 * delayed operation, and its bytes are written when that operation runs. An incoming envelope
 * starts as a type name and bytes, which message() turns into an object on first use. The envelope
 * shares ownership of its message while the message holds a plain back pointer, which SetMessage
 * and the destructor maintain.
 */
#include "shared/configs/catalog/core/mail_message.h"

#include <typeindex>

#include "shared/contracts/message_box.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {

namespace {

IMailboxFacts* Mailbox(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    // Both checks come before GetModule, so a missing profile or an unregistered module gives null
    // here; a module without the interface gives null through the pointer cast below.
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("Mailbox")) return nullptr;
    return dynamic_cast<IMailboxFacts*>(&profile->GetModule("Mailbox", readOnly));
}

// The message written by the serializer of its run-time class.
std::vector<std::uint8_t> WriteMessage(const MailMessage& message) {
    // The cast to void yields the address of the complete object, which must go together with the
    // run-time type: a base-class address could differ from it under multiple inheritance.
    return korv::Serialization::SerializeDynamic(dynamic_cast<const void*>(&message), std::type_index(typeid(message)));
}

// The operation the request runs after the save: it holds the message alive until then.
class SendOperation final : public korv::IServerPostOperation {
public:
    explicit SendOperation(std::shared_ptr<MailMessage> message) : message_(std::move(message)) {}
    korv::Task<void> ServerPostOperation() override { return message_->ServerPostOperation(); }
    bool Equals(const korv::IServerPostOperation& other) const override {
        // Equality is identity of the message object, so two separate messages with the same
        // content and recipient remain different operations.
        const auto* send = dynamic_cast<const SendOperation*>(&other);
        return send != nullptr && send->message_ == message_;
    }

private:
    std::shared_ptr<MailMessage> message_;
};

}  // namespace

IMailboxFacts* IMailboxFacts::Current() { return Mailbox(false); }

const IMailboxFacts* IMailboxFacts::CurrentReadonly() { return Mailbox(true); }

void MailMessage::OnReceived(bool&) {
    if (envelope == nullptr) return;
    // shared_from_this needs an envelope already owned by a shared pointer; on any other it throws
    // std::bad_weak_ptr.
    if (IMailboxFacts* mailbox = IMailboxFacts::Current()) mailbox->AddToMailbox(envelope->shared_from_this());
}

void MailMessage::Send(const std::string& recipientId) {
    // A second call throws even for the same recipient id, since only the presence of a recipient
    // is tested.
    if (recipient_) throw korv::NotSupportedException("Message already sent to another recipient");
    // Taken before any member changes, so a message without a shared owner throws here and still
    // has no recipient.
    std::shared_ptr<MailMessage> self = Self();
    recipient_ = recipientId;
    const korv::Profile* profile = korv::Profile::current();
    sender_ = profile ? profile->id() : std::string();
    OnBeforeSend();
    korv::ProfileUpdatingScope::AddDelayedOperation(std::make_shared<SendOperation>(std::move(self)));
}

std::shared_ptr<MailMessage> MailMessage::Self() {
    std::shared_ptr<MailMessage> self = weak_from_this().lock();
    if (!self) throw korv::InvalidOperationException("A mail message is sent from a shared pointer (std::make_shared)");
    return self;
}

korv::Task<void> MailMessage::ServerPostOperation() {
    auto sender = korv::SharedLogicBase::ContextService<quarnel::pmb::IPlayerMessageBoxSender>();
    // The message is serialized at this point and not in Send, so changes made to it after
    // queueing still reach the recipient.
    auto message = GenerateMessage(std::make_shared<quarnel::pmb::Identifier>(recipient_, "player"),
                                   std::make_shared<quarnel::pmb::Identifier>(sender_, "player"));
    co_await sender->SendOneMessageAsync(std::move(message), korv::CancellationToken());
}

std::shared_ptr<quarnel::pmb::PMBMessage> MailMessage::GenerateMessage(std::shared_ptr<quarnel::pmb::Identifier> recipient,
                                                                       std::shared_ptr<quarnel::pmb::Identifier> sender) const {
    auto message = std::make_shared<quarnel::pmb::PMBMessage>();
    message->Recipient = std::move(recipient);
    message->Type = type();
    message->Data = WriteMessage(*this);
    message->Ttl = std::chrono::duration_cast<quarnel::TimeSpan>(ttl().ToTimeSpan());
    message->Sender = std::move(sender);
    const std::string& version = korv::BuildVersion::Parameters().version;
    if (!version.empty()) message->SenderVersion = version;
    return message;
}

MailEnvelope::MailEnvelope(std::shared_ptr<MailMessage> message, std::optional<std::string> senderType,
                           std::optional<std::string> senderId, korv::Timestamp time, std::string guid)
    : time(time), senderType(std::move(senderType)), senderId(std::move(senderId)), guid(std::move(guid)) {
    // Type and bytes are read before the pointer is moved away in the last step; the message must
    // not be null.
    type = message->type();
    data = WriteMessage(*message);
    SetMessage(std::move(message));
}

MailMessage* MailEnvelope::message() {
    if (!message_) {
        std::shared_ptr<MailMessage> decoded = type ? MailKinds::Create(*type) : nullptr;
        if (decoded) {
            // With no bytes the new message simply keeps its default values.
            if (data && !data->empty()) {
                MailMessage& kind = *decoded;
                korv::Serialization::Populate(*data, std::type_index(typeid(kind)), dynamic_cast<void*>(&kind));
            }
        } else {
            decoded = MailKinds::Create(MailKinds::kUnknown);
        }
        // If even the fallback kind is unregistered, null is stored and the next call tries to
        // decode again.
        SetMessage(std::move(decoded));
    }
    return message_.get();
}

MailEnvelope::~MailEnvelope() {
    // The message may have been given to another envelope since, and that newer link must stay.
    if (message_ && message_->envelope == this) message_->envelope = nullptr;
}

void MailEnvelope::SetMessage(std::shared_ptr<MailMessage> message) {
    if (message_ && message_ != message && message_->envelope == this) message_->envelope = nullptr;
    message_ = std::move(message);
    if (message_) message_->envelope = this;
}

bool MailEnvelope::HasRegisteredType() const {
    return type && korv::ReflectionInitialization::GetSubType(typeid(MailMessage), *type) != nullptr;
}

void MailEnvelope::SetKey(const std::string& key, bool&) { guid = key; }

std::shared_ptr<MailMessage> MailKinds::Create(const std::string& typeName) {
    const korv::ReflectedType* kind = korv::ReflectionInitialization::GetSubType(typeid(MailMessage), typeName);
    if (kind == nullptr) return nullptr;
    return korv::CreateAs<MailMessage>(*kind, [](std::type_index id) { return korv::ReflectionInitialization::Find(id); });
}

}  // namespace tamrows::configs
