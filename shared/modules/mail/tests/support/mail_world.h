#pragma once

// The world of the mailbox tests: the commerce world (the whole shared logic, payments, two cash
// purchases, a scripted billing service) with a message box that keeps what it is given, a typed
// backend message serializer answering the typed messages the test posts, a build of version
// "1.2.7", and global documents a test fills (they are emptied afterwards).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/contracts/message_box.h"
#include "shared/runtime/build_version.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/tests/support/commerce_world.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mailbox.h"

namespace tamrows::modules::testing {

// The player message box: answers the unprocessed messages it holds and records marks, flushes
// and sent messages.
class RecordingMessageBox final : public quarnel::pmb::IPlayerMessageBoxRecipient, public quarnel::pmb::IPlayerMessageBoxSender {
public:
    quarnel::pmb::MessageList unprocessed;
    std::vector<std::string> askedFor;
    std::vector<korv::Guid> marked;
    std::int32_t flushes = 0;
    quarnel::pmb::MessageList sent;

    korv::Task<quarnel::pmb::MessageList> GetAllUnprocessedMessagesAsync(std::shared_ptr<quarnel::pmb::Identifier> recipient,
                                                                         korv::CancellationToken) override {
        askedFor.push_back(recipient ? recipient->ToString() : std::string());
        return korv::Task<quarnel::pmb::MessageList>::FromResult(unprocessed);
    }
    void MarkAsProcessedMessage(korv::Guid id) override { marked.push_back(id); }
    void MarkAsProcessedMessage(const std::vector<korv::Guid>& ids) override { marked.insert(marked.end(), ids.begin(), ids.end()); }
    korv::Task<void> Flush(korv::CancellationToken) override {
        ++flushes;
        return korv::Task<void>::Completed();
    }
    korv::Task<void> SendOneMessageAsync(std::shared_ptr<quarnel::pmb::PMBMessage> message, korv::CancellationToken) override {
        sent.push_back(std::move(message));
        return korv::Task<void>::Completed();
    }
    korv::Task<void> SendManyMessageAsync(quarnel::pmb::MessageList messages, korv::CancellationToken) override {
        sent.insert(sent.end(), messages.begin(), messages.end());
        return korv::Task<void>::Completed();
    }
};

// The host's conversion of typed backend messages: the typed message posted under the message id.
class PostedTypedMessages final : public quarnel::pmb::IZEPHMessageSerializer {
public:
    std::map<korv::Guid, std::shared_ptr<quarnel::pmb::ZEPHPMBMessage>> typed;
    std::shared_ptr<quarnel::pmb::ZEPHPMBMessage> ToZEPHPMBMessage(const quarnel::pmb::PMBMessage& message) override {
        const auto found = typed.find(message.Id);
        return found == typed.end() ? nullptr : found->second;
    }
};

class MailWorld : public CommerceWorld {
public:
    MailWorld() {
        korv::BuildVersion build;
        build.version = "1.2.7";
        korv::BuildVersion::Init(build);
        services->Add<quarnel::pmb::IPlayerMessageBoxRecipient>(box);
        services->Add<quarnel::pmb::IPlayerMessageBoxSender>(box);
        services->Add<quarnel::pmb::IZEPHMessageSerializer>(typedMessages);
        korv::SharedLogicBase::Instance()->zephMessageSerializer = typedMessages;
        // Created a day before now, so compensations starting in between reach the player.
        status().created = korv::Timestamp(kStart.value - 86400);
        wood = configs::testing::MakeItem<configs::ItemData>(0x20, "wood");
        extraItems.push_back(wood);
        Load();
    }
    ~MailWorld() {
        korv::SharedLogicBase::Instance()->zephMessageSerializer = nullptr;
        configs::NewsData::SetInstance(nullptr);
        configs::PromoCodesData::SetInstance(nullptr);
        configs::CompensationData::SetInstance(nullptr);
        configs::MetaData::SetInstance(nullptr);
        configs::AdminOffersData::SetInstance(nullptr);
        korv::BuildVersion::Init(korv::BuildVersion());
    }

    Mailbox& mailbox() { return profile->GetModule<Mailbox>(false); }

    // Posts a message of a mail kind (its type name and bytes) from another player.
    std::shared_ptr<quarnel::pmb::PMBMessage> Post(const configs::MailMessage& mail) {
        auto message = Message(mail.type());
        message->Data = korv::Serialization::SerializeDynamic(dynamic_cast<const void*>(&mail), std::type_index(typeid(mail)));
        return message;
    }
    // Posts a typed backend message under its "ZEPH." type.
    std::shared_ptr<quarnel::pmb::PMBMessage> PostTyped(std::shared_ptr<quarnel::pmb::ZEPHPMBMessage> typed, const char* type) {
        auto message = Message(type);
        typedMessages->typed[message->Id] = std::move(typed);
        return message;
    }
    // A message of the type with no bytes, from "player:friend-1", in the message box.
    std::shared_ptr<quarnel::pmb::PMBMessage> Message(std::string type) {
        auto message = std::make_shared<quarnel::pmb::PMBMessage>();
        message->Id = korv::Guid::NewGuid();
        message->Sender = std::make_shared<quarnel::pmb::Identifier>("friend-1", "player");
        message->Type = std::move(type);
        box->unprocessed.push_back(message);
        return message;
    }
    // Runs the mailbox's check inside a request.
    void CheckMail() {
        InRequest([&] { mailbox().CheckMail().GetResult(); });
    }
    // Accepts the mail of the guids as the request does; answers the awarded stacks.
    std::vector<configs::ItemStack> Accept(std::vector<std::string> guids) {
        Mailbox::AcceptMail request;
        request.guids = std::move(guids);
        return Answer<Inventory::RewardsResponse>(request, mailbox()).rewards;
    }
    // Installs a document after its Init, as an update does.
    template <class T>
    static void Install(std::shared_ptr<T> document) {
        document->Init();
        T::SetInstance(std::move(document));
    }
    // An entry valid for the running build until far in the future, for every platform.
    template <class Entry>
    static std::shared_ptr<Entry> MakeEntry(korv::ObjectId id = korv::ObjectId::GenerateNewId()) {
        auto entry = std::make_shared<Entry>();
        entry->id = id;
        entry->ttl = korv::Timestamp(2'000'000'000);
        return entry;
    }
    std::int32_t Count(const configs::ItemData& item) { return inventory().ItemCount(item.itemId); }

    std::shared_ptr<RecordingMessageBox> box = std::make_shared<RecordingMessageBox>();
    std::shared_ptr<PostedTypedMessages> typedMessages = std::make_shared<PostedTypedMessages>();
    std::shared_ptr<configs::ItemData> wood;
};

}  // namespace tamrows::modules::testing
