#pragma once

#include "shared/runtime/reflection_initialization.h"

namespace tamrows::modules::detail {

// The mail kinds a mailbox holds (register_mail_kinds.cpp; the mailbox's own registration in
// mail_registration.cpp calls it).
void RegisterMailKinds(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules::detail
