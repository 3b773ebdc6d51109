#pragma once

#include <memory>
#include <vector>

#include "shared/contracts/message_box.h"

namespace quarnel::zeph {

// The player message box of local play: no player ever has mail, sent mail is dropped, and
// typed backend messages cannot be read. Stateless, any thread; answers are completed tasks.
class PMBInstanceStub final : public pmb::IPlayerMessageBoxRecipient,
                              public pmb::IPlayerMessageBoxSender,
                              public pmb::IZEPHMessageSerializer {
public:
    // An empty list.
    korv::Task<pmb::MessageList> GetAllUnprocessedMessagesAsync(std::shared_ptr<pmb::Identifier> recipient,
                                                                CancellationToken cancellationToken) override;
    void MarkAsProcessedMessage(korv::Guid) override {}
    void MarkAsProcessedMessage(const std::vector<korv::Guid>&) override {}
    korv::Task<void> Flush(CancellationToken cancellationToken) override;
    // Done; the messages are dropped.
    korv::Task<void> SendOneMessageAsync(std::shared_ptr<pmb::PMBMessage> message, CancellationToken cancellationToken) override;
    korv::Task<void> SendManyMessageAsync(pmb::MessageList messages, CancellationToken cancellationToken) override;
    // Throws korv::NotImplementedException.
    std::shared_ptr<pmb::ZEPHPMBMessage> ToZEPHPMBMessage(const pmb::PMBMessage& message) override;
};

}  // namespace quarnel::zeph
