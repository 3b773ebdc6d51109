#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/cancellation.h"
#include "shared/contracts/errors.h"
#include "shared/contracts/time_types.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/task.h"

// The player message box contract: messages addressed to a player, kept by the backend until the
// player's server-side profile picks them up; typed messages posted by other backend systems; the
// recipient, sender and typed-message serializer interfaces, errors and do-nothing stubs.
namespace quarnel::pmb {

// The address of a sender or recipient.
struct Identifier {
    Identifier(std::optional<std::string> id, std::optional<std::string> type)
        : Id(std::move(id)), Type(std::move(type)) {}

    // For a player: the player id.
    std::optional<std::string> Id;
    // The kind of addressee; the shared logic uses "player".
    std::optional<std::string> Type;

    // Type + ":" + Id, nothing between them.
    std::string ToString() const { return Type.value_or("") + ":" + Id.value_or(""); }
};

// One stored message.
struct PMBMessage {
    // Used to mark the message processed.
    korv::Guid Id;
    std::shared_ptr<Identifier> Recipient;
    std::shared_ptr<Identifier> Sender;
    std::optional<std::string> SenderVersion;
    DateTime SendTime{};
    std::optional<TimeSpan> Ttl;
    // The payload's type name; one beginning with "ZEPH." carries a typed backend message.
    std::optional<std::string> Type;
    std::optional<std::vector<std::uint8_t>> Data;
};

// The prefix of the type names of typed backend messages.
inline constexpr const char* kZephTypePrefix = "ZEPH.";
// True when the message carries a typed backend message (its Type begins with "ZEPH.").
bool IsZephMessage(const PMBMessage& message);

// Base of the typed messages that backend systems post.
class ZEPHPMBMessage {
public:
    virtual ~ZEPHPMBMessage() = default;
};

// One line of a web-shop purchase.
struct Item {
    std::optional<std::string> Name;
    std::int32_t Quantity = 0;
};

// A payment made in the web shop. The decimal amounts are held as doubles: the only reader turns
// them into single precision, which the runtime also does by way of a double.
struct MessageXsollaMarketPayment final : ZEPHPMBMessage {
    static constexpr const char* Type = "ZEPH.XsollaMarketPayment";

    std::int32_t TransactionId = 0;
    std::optional<std::string> Store;
    std::optional<std::string> UserId;
    std::optional<std::string> PackageId;
    std::optional<std::string> Country;
    double AmountUsd = 0;
    double AmountOriginal = 0;
    std::optional<std::string> CurrencyOriginal;
    double TaxOriginal = 0;
    double TaxUsd = 0;
    DateTime PaymentDate{};
    std::int32_t OrderId = 0;
    std::optional<std::string> Receipt;
    std::optional<std::vector<Item>> PurchaseContents;
};

// A reward earned on the offer wall.
struct MessageTapJoyOfferWallReward final : ZEPHPMBMessage {
    static constexpr const char* Type = "ZEPH.TapJoyOfferWallReward";

    std::optional<std::string> EventId;
    std::optional<std::string> CurrencyType;
    std::int32_t Currency = 0;
};

// Common base of the service's errors.
class PMBException : public ApplicationException {
protected:
    PMBException(const std::string& message, std::exception_ptr inner) : ApplicationException(message, std::move(inner)) {}
};

// A message that could not be handled, named by its id text.
class PMBMessageException final : public PMBException {
public:
    PMBMessageException(std::optional<std::string> messageId, const std::string& message,
                        std::exception_ptr inner = nullptr)
        : PMBException(message, std::move(inner)), MessageId(std::move(messageId)) {}

    std::optional<std::string> MessageId;
};

using MessageList = std::vector<std::shared_ptr<PMBMessage>>;

class IPlayerMessageBoxRecipient {
public:
    virtual ~IPlayerMessageBoxRecipient() = default;
    // All unprocessed messages of one addressee.
    virtual korv::Task<MessageList> GetAllUnprocessedMessagesAsync(std::shared_ptr<Identifier> recipient,
                                                                   CancellationToken cancellationToken) = 0;
    // Marks messages taken over as processed; Flush sends the marks to the service.
    virtual void MarkAsProcessedMessage(korv::Guid messageId) = 0;
    virtual void MarkAsProcessedMessage(const std::vector<korv::Guid>& messageIds) = 0;
    virtual korv::Task<void> Flush(CancellationToken cancellationToken) = 0;
};

class IPlayerMessageBoxSender {
public:
    virtual ~IPlayerMessageBoxSender() = default;
    virtual korv::Task<void> SendOneMessageAsync(std::shared_ptr<PMBMessage> message,
                                                 CancellationToken cancellationToken) = 0;
    virtual korv::Task<void> SendManyMessageAsync(MessageList messages, CancellationToken cancellationToken) = 0;
};

class IZEPHMessageSerializer {
public:
    virtual ~IZEPHMessageSerializer() = default;
    // The typed message that a stored message carries.
    virtual std::shared_ptr<ZEPHPMBMessage> ToZEPHPMBMessage(const PMBMessage& message) = 0;
};

// Answers no typed message.
class ZEPHMessageSerializerStub final : public IZEPHMessageSerializer {
public:
    std::shared_ptr<ZEPHPMBMessage> ToZEPHPMBMessage(const PMBMessage&) override { return nullptr; }
};

// A new empty list for every read; marks do nothing; Flush answers a task cancelled with the given
// token, which must be cancelled already (otherwise it throws ArgumentOutOfRangeException at once).
class PlayerMessageBoxRecipientStub final : public IPlayerMessageBoxRecipient {
public:
    korv::Task<MessageList> GetAllUnprocessedMessagesAsync(std::shared_ptr<Identifier>, CancellationToken) override {
        return korv::Task<MessageList>::FromResult(MessageList());
    }
    void MarkAsProcessedMessage(korv::Guid) override {}
    void MarkAsProcessedMessage(const std::vector<korv::Guid>&) override {}
    korv::Task<void> Flush(CancellationToken cancellationToken) override { return CanceledTask<void>(cancellationToken); }
};

// Both sends answer a task cancelled with the given token (which must be cancelled already).
class PlayerMessageBoxSenderStub final : public IPlayerMessageBoxSender {
public:
    korv::Task<void> SendOneMessageAsync(std::shared_ptr<PMBMessage>, CancellationToken cancellationToken) override {
        return CanceledTask<void>(cancellationToken);
    }
    korv::Task<void> SendManyMessageAsync(MessageList, CancellationToken cancellationToken) override {
        return CanceledTask<void>(cancellationToken);
    }
};

}  // namespace quarnel::pmb
