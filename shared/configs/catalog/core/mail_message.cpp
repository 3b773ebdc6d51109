#include "shared/configs/catalog/core/mail_message.h"

#include "shared/framework/extended/profile.h"

namespace tamrows::configs {

IMailboxFacts* IMailboxFacts::Current() {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("Mailbox")) return nullptr;
    return dynamic_cast<IMailboxFacts*>(&profile->GetModule("Mailbox", false));
}

}  // namespace tamrows::configs
