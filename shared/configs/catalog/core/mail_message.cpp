#include "shared/configs/catalog/core/mail_message.h"

#include "shared/framework/extended/profile.h"

namespace tamrows::configs {

namespace {

IMailboxFacts* Mailbox(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("Mailbox")) return nullptr;
    return dynamic_cast<IMailboxFacts*>(&profile->GetModule("Mailbox", readOnly));
}

}  // namespace

IMailboxFacts* IMailboxFacts::Current() { return Mailbox(false); }

const IMailboxFacts* IMailboxFacts::CurrentReadonly() { return Mailbox(true); }

}  // namespace tamrows::configs
