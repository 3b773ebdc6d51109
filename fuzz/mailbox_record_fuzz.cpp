// Feeds arbitrary bytes as the stored Mailbox module and as the stored bytes of every mail kind:
// reading and decoding never crash and raise only the system's exceptions, every envelope read
// carries the guid it is stored under, a decoded message points back at its envelope (an unknown
// kind decodes as UnknownMessage), and a module that was read writes the same bytes again once it
// has been read back.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mailbox.h"

namespace {

using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;

// Decodes the envelope's message; false when the stored bytes do not read as its kind.
bool TryDecode(configs::MailEnvelope& envelope) {
    try {
        configs::MailMessage* message = envelope.message();
        if (message == nullptr || message->envelope != &envelope) std::abort();
        if (!envelope.HasRegisteredType() && message->type() != configs::MailKinds::kUnknown) std::abort();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (tamrows::fuzzing::StartSharedLogicQuietly(), true);
    (void)started;
    const std::span<const std::uint8_t> input(data, size);

    modules::Mailbox mailbox;
    if (TryRead(input, mailbox)) {
        for (const auto& [guid, envelope] : mailbox.mailbox) {
            if (!envelope) continue;
            if (envelope->guid != guid) std::abort();
            TryDecode(*envelope);
        }
        try {
            for (const modules::AwardMail* mail : mailbox.GetMailOfType<modules::AwardMail>()) {
                if (mail->envelope == nullptr) std::abort();
            }
        } catch (const std::exception&) {
        }
        RequireStableWrite(mailbox);
    }
    for (const char* kind : {"AdminAwardMail", "AdminIAPAwardMail", "OfferWallAwardMail", "XsollaWebPaymentMail",
                             "SetProfileFlagMail", "FriendInvitedMail", "MigrationCompleteMail", "NoSuchMail"}) {
        auto envelope = std::make_shared<configs::MailEnvelope>();
        envelope->type = kind;
        envelope->data = std::vector<std::uint8_t>(input.begin(), input.end());
        TryDecode(*envelope);
    }
    return 0;
}
