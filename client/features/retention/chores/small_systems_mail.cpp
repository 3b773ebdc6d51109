#include "client/features/retention/chores/small_systems.h"

namespace tamrows::client {

// Stand-ins until the mail chores are written here.
void SmallSystems::CheckLogIn() {}
void SmallSystems::AutoProcessMailbox() {}
korv::Task<void> SmallSystems::RefreshMail() { co_return; }
void SmallSystems::RegisterPopupKeys(korv::TypeRegistrar&) {}

}  // namespace tamrows::client
