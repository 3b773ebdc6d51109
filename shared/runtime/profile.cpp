/*
 * Keeps one current profile per thread and routes the static accessors through it. SetCurrent
 * writes the calling thread's slot, then the game clock's source, and last calls the process-wide
 * listener, which therefore already sees the new profile as current. Lookup by name resolves to a
 * registered type and goes on to the virtual GetModule.
 */
#include "shared/runtime/profile.h"

#include <atomic>
#include <string>

#include "shared/framework/core/system_errors.h"
#include "shared/runtime/current_profile_listener.h"

namespace korv {
namespace {

// One per thread: the client's main thread and each in-process server session's worker run their
// own profile's requests at the same time, and neither may see the other's.
Profile*& CurrentSlot() {
    thread_local Profile* current = nullptr;
    return current;
}

std::atomic<CurrentProfileListener> currentListener{nullptr};

}  // namespace

void SetCurrentProfileListener(CurrentProfileListener listener) noexcept {
    // Pairs with the acquire load in SetCurrent, so what was written before registration is
    // visible to a listener called on another thread.
    currentListener.store(listener, std::memory_order_release);
}

Profile::~Profile() {
    // Compares only the destroying thread's slot, so destroy a current profile on the thread where
    // it is current.
    if (CurrentSlot() == this) SetCurrent(nullptr);
}

Profile* Profile::current() noexcept { return CurrentSlot(); }

void Profile::SetCurrent(Profile* profile) noexcept {
    CurrentSlot() = profile;
    GameClock::SetSource(profile);
    if (const CurrentProfileListener listener = currentListener.load(std::memory_order_acquire)) listener(profile);
}

ClientProfile& Profile::clientProfile() {
    AssertClient();
    // The assertion has ruled out null and a wrong role, which the dereference and the unchecked
    // cast rely on.
    return static_cast<ClientProfile&>(*current());
}

void Profile::AssertClient() {
    if (!current() || !current()->IsClient()) throw InvalidOperationException("This is not a client thread");
}

void Profile::AssertServer() {
    if (!current() || !current()->IsServer()) throw InvalidOperationException("This is not a server thread");
}

ModuleBase& Profile::GetModule(std::string_view name, bool readOnly) {
    const ModuleTypeInfo* info = ModuleBase::GetModuleType(name);
    if (!info) throw KeyNotFoundException("No module is registered under the name '" + std::string(name) + "'");
    return GetModule(info->type, readOnly);
}

void Profile::MarkAllAsDirty() {
    for (const auto& info : ModuleBase::allModules()) {
        MarkAsDirty(GetModule(info.type, false));
    }
}

}  // namespace korv
