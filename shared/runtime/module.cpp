#include "shared/runtime/module.h"

#include <unordered_map>

#include <unordered_map>

#include "shared/framework/core/service_provider.h"

namespace korv {
namespace {

struct Registry {
    std::vector<ModuleTypeInfo> modules;
    std::vector<std::type_index> allEvents;
    std::unordered_map<std::type_index, std::vector<std::type_index>> byEvent;
    std::vector<std::function<void()>> clearCalls;
    Event<> anyModuleChange;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void ModuleBase::AddModuleType(ModuleTypeInfo info, bool allEvents, std::vector<std::type_index> events) {
    Registry& registry = GetRegistry();
    if (GetModuleType(info.type) != nullptr) return;
    if (allEvents) registry.allEvents.push_back(info.type);
    for (const auto& event : events) registry.byEvent[event].push_back(info.type);
    registry.modules.push_back(std::move(info));
}

// A name the game registers once. When a second class takes a name already registered (a rule
// test's stand-in registered after the start-up pass, standing in for the real module), the name
// finds the class registered last, so the rules that find a module by name reach the stand-in.
const ModuleTypeInfo* ModuleBase::GetModuleType(std::string_view name) {
    const auto& modules = GetRegistry().modules;
    for (auto info = modules.rbegin(); info != modules.rend(); ++info) {
        if (info->name == name) return &*info;
    }
    return nullptr;
}

const ModuleTypeInfo* ModuleBase::GetModuleType(std::type_index type) {
    for (const auto& info : GetRegistry().modules) {
        if (info.type == type) return &info;
    }
    return nullptr;
}

const std::vector<ModuleTypeInfo>& ModuleBase::allModules() { return GetRegistry().modules; }

std::string ModuleBase::GetModuleName(std::type_index type) {
    // Asked for on every request (its module's and its own name): each thread keeps the short
    // names it has made, so a call costs one lookup and a copy of a short string.
    thread_local std::unordered_map<std::type_index, std::string> cache;
    if (const auto found = cache.find(type); found != cache.end()) return found->second;
    std::string full = TypeName(type);
    const auto at = full.rfind("::");
    if (at != std::string::npos) full.erase(0, at + 2);
    return cache.emplace(type, std::move(full)).first->second;
}

const std::vector<std::type_index>& ModuleBase::ModulesHandlingAllEvents() { return GetRegistry().allEvents; }

const std::vector<std::type_index>& ModuleBase::GetModulesHandlingEvent(std::type_index eventType) {
    static const std::vector<std::type_index> none;
    const auto& byEvent = GetRegistry().byEvent;
    auto it = byEvent.find(eventType);
    return it == byEvent.end() ? none : it->second;
}

void ModuleBase::AddClearCall(std::function<void()> clear) { GetRegistry().clearCalls.push_back(std::move(clear)); }

void ModuleBase::ClearAllEventListeners() {
    Registry& registry = GetRegistry();
    for (const auto& clear : registry.clearCalls) clear();
    registry.anyModuleChange.Clear();
}

void ModuleBase::ProfileChanged() { GetRegistry().anyModuleChange.Invoke(); }

Subscription ModuleBase::AnyModuleChange(std::function<void()> callback) {
    return GetRegistry().anyModuleChange.Subscribe(std::move(callback));
}

void ModuleBase::ResetRegistry() {
    Registry& registry = GetRegistry();
    registry.modules.clear();
    registry.allEvents.clear();
    registry.byEvent.clear();
}

}  // namespace korv
