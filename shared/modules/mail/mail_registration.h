#pragma once

#include <type_traits>

#include "shared/configs/catalog/core/mail_message.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/reflected_type.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::modules {

// Registers the Mailbox module, its requests and responses and the game's mail kinds; installs
// the mailbox's login steps (the mail check, the compensations, the news and administrator offers
// of the answer, the soft minimum version) and the shared logic's start-up load of the global data
// documents. Start-up thread, once.
void RegisterMailTypes(korv::TypeRegistrar& registrar);

// The shared logic's start-up step of the global data documents: loads news, promo codes,
// compensations, the meta data and the administrator offers, in that order, each awaited.
korv::Task<void> LoadGlobalDataDocuments();

// Declares a mail kind T with its direct base: found by its type name when stored mail is decoded.
// A library that defines another kind registers it with this, from its registration function.
template <class T, class TBase>
void RegisterMailKind(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<T>(name, fullName).template Base<TBase>().template MapSubTypes<configs::MailMessage>();
    if constexpr (!std::is_abstract_v<T>) korv::Serialization::RegisterType<T>();
}

}  // namespace tamrows::modules
