#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shared/contracts/message_box.h"

namespace tamrows::client {

// Local play's player message box: every player finds the start mail in it (an operator's award
// to kStartAwardAwardee, the sample's welcome gift of 25 coins and 3 gems) until a mail check has
// marked it processed; then it is empty, as the stub's. The mark is kept beside the profiles as
// "<player>.startmail" at once (local play runs no after-save steps, so Flush has nothing to
// send), so a later process never hands the gift out twice; a player id that names no file of its
// own, or a folder that cannot be written, keeps the mark for the process only. Registered for
// the recipient in place of the stub by the local host only. Any thread.
class StartMailbox final : public quarnel::pmb::IPlayerMessageBoxRecipient {
public:
    // The awardee the start award names (the award's transaction user).
    static constexpr const char* kStartAwardAwardee = "start";

    explicit StartMailbox(std::filesystem::path profiles) : profiles_(std::move(profiles)) {}

    // The start mail while the player has not taken it over (the same message until then); else
    // nothing. Only players ("player" identities) have one.
    korv::Task<quarnel::pmb::MessageList> GetAllUnprocessedMessagesAsync(std::shared_ptr<quarnel::pmb::Identifier> recipient,
                                                                         quarnel::CancellationToken cancellationToken) override;
    // A start mail marked processed is taken over (its mark written); other ids do nothing.
    void MarkAsProcessedMessage(korv::Guid messageId) override;
    void MarkAsProcessedMessage(const std::vector<korv::Guid>& messageIds) override;
    // Nothing to send: the marks are written when they are made.
    korv::Task<void> Flush(quarnel::CancellationToken cancellationToken) override;

private:
    std::filesystem::path MarkFile(const std::string& player) const;

    std::filesystem::path profiles_;
    std::mutex lock_;
    // The start mail handed to each player not yet done, and the players done.
    std::map<std::string, std::shared_ptr<quarnel::pmb::PMBMessage>> offered_;
    std::set<std::string> done_;
};

// Registers the start mailbox over the profile folder for the local services' message box
// recipient (the stub stays the sender). Start-up thread.
void RegisterStartMailbox(const std::filesystem::path& profiles);

}  // namespace tamrows::client
