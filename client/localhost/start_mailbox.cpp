/*
 * Offers each player one gift mail until it is marked processed. A player moves one way, from not
 * seen to offered_ to done_, and a mark file in the profile folder carries the last state over to
 * later processes. One lock covers both collections and the file work, so a check and a marking
 * never overlap.
 */
#include "client/localhost/start_mailbox.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "client/network/stubs/service_locator_stub.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/timestamp.h"
#include "shared/modules/mail/mail_kinds.h"

namespace tamrows::client {

namespace {

// The sample's welcome gift: 25 coins and 3 gems from the operators.
std::shared_ptr<quarnel::pmb::PMBMessage> MakeStartMail(const std::shared_ptr<quarnel::pmb::Identifier>& recipient) {
    modules::AdminAwardMail award;
    award.awardee = StartMailbox::kStartAwardAwardee;
    award.awardType = modules::AdminAwardMail::Type::PersonalAward;
    award.awards = {configs::ItemStack::Money(25), configs::ItemStack::Cash(3)};
    std::shared_ptr<quarnel::pmb::PMBMessage> message =
        award.GenerateMessage(recipient, std::make_shared<quarnel::pmb::Identifier>("local", "generated"));
    // MarkAsProcessedMessage finds the player by this id alone, so two players' mails must not
    // share one.
    message->Id = korv::Guid::NewGuid();
    message->SendTime = std::chrono::time_point_cast<quarnel::Ticks>(korv::Timestamp::Now().ToDateTime());
    return message;
}

// A player id that names a file of its own in the profile folder.
bool StartMailFileName(const std::string& player) {
    if (player.empty() || player == "." || player == "..") return false;
    // Path separators fall outside this set, so the mark's name cannot lead out of the profile
    // folder.
    return std::all_of(player.begin(), player.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    });
}

}  // namespace

std::filesystem::path StartMailbox::MarkFile(const std::string& player) const {
    // An empty path means that no mark can be kept; both callers test for it before they touch the
    // disk.
    return StartMailFileName(player) ? profiles_ / (player + ".startmail") : std::filesystem::path();
}

korv::Task<quarnel::pmb::MessageList> StartMailbox::GetAllUnprocessedMessagesAsync(std::shared_ptr<quarnel::pmb::Identifier> recipient,
                                                                                   quarnel::CancellationToken) {
    quarnel::pmb::MessageList messages;
    // An identity without a type differs from "player" too, so it gets the empty list.
    if (!recipient || !recipient->Id || recipient->Type != std::optional<std::string>("player")) co_return messages;
    const std::string player = *recipient->Id;
    const std::lock_guard guard(lock_);
    if (done_.contains(player)) co_return messages;
    const std::filesystem::path mark = MarkFile(player);
    std::error_code error;
    // With the error code, a check that fails counts as no mark instead of throwing, and the
    // player is then offered the mail.
    if (!mark.empty() && std::filesystem::exists(mark, error)) {
        done_.insert(player);
        co_return messages;
    }
    // The lookup adds a null entry for a new player, filled just below. Later checks return that
    // same message: a fresh one each time would carry a new id, and marking the id of an earlier
    // check would match nothing.
    std::shared_ptr<quarnel::pmb::PMBMessage>& offered = offered_[player];
    if (!offered) offered = MakeStartMail(recipient);
    messages.push_back(offered);
    co_return messages;
}

// Takes no lock itself, since the overload it calls locks the mutex, which is not recursive.
void StartMailbox::MarkAsProcessedMessage(korv::Guid messageId) { MarkAsProcessedMessage(std::vector<korv::Guid>{messageId}); }

void StartMailbox::MarkAsProcessedMessage(const std::vector<korv::Guid>& messageIds) {
    const std::lock_guard guard(lock_);
    for (auto offered = offered_.begin(); offered != offered_.end();) {
        const auto& [player, message] = *offered;
        if (!message || std::find(messageIds.begin(), messageIds.end(), message->Id) == messageIds.end()) {
            ++offered;
            continue;
        }
        done_.insert(player);
        // A mark that cannot be written leaves the gift taken for this process only.
        if (const std::filesystem::path mark = MarkFile(player); !mark.empty()) std::ofstream(mark) << "taken\n";
        // `player` refers into this entry, so the erase has to follow its last use; it returns the
        // next entry to look at.
        offered = offered_.erase(offered);
    }
}

korv::Task<void> StartMailbox::Flush(quarnel::CancellationToken) { co_return; }

void RegisterStartMailbox(const std::filesystem::path& profiles) {
    quarnel::zeph::ServiceLocatorStub::RegisterStub<StartMailbox, quarnel::pmb::IPlayerMessageBoxRecipient>(
        std::make_shared<StartMailbox>(profiles));
}

}  // namespace tamrows::client
