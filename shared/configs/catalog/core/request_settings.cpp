/*
 * Decides which requests may run speculatively, which offers telemetry watches and whether the
 * player may pay with web tokens. For requests, Init resolves the configured class names into a
 * map from type to entry, and IsSpeculativeAllowed later only looks up that map, so Init has to
 * run first. The telemetry and web token checks build nothing beforehand and read their configs,
 * or the current player's state, at each call.
 */
#include "shared/configs/catalog/core/request_settings.h"

#include <algorithm>
#include <typeinfo>

#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/economy/inventory.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

namespace {

// The simple class name of a registered type ("Buy" of "Inventory.Buy").
std::string SimpleName(const korv::ReflectedType& type) {
    const std::size_t dot = type.name.rfind('.');
    return dot == std::string::npos ? type.name : type.name.substr(dot + 1);
}

}  // namespace

bool SpeculativeRequestConfig::Entry::IsException(const korv::GameItemOrComponent* target) const {
    // A target named by neither list is no exception; one named by the object list is one whatever
    // the class list holds, so an entry may mix the two.
    if (!except.empty() &&
        std::any_of(except.begin(), except.end(), [&](const auto& config) { return config.get() == target; })) {
        return true;
    }
    if (!exceptTypes.empty() && target != nullptr) {
        // The lookup uses the target's run-time class, so naming a base class in the list does not
        // cover its subclasses.
        const korv::ReflectedType* type = korv::ReflectionInitialization::Find(typeid(*target));
        if (type == nullptr) return false;
        const std::string name = SimpleName(*type);
        return std::find(exceptTypes.begin(), exceptTypes.end(), name) != exceptTypes.end();
    }
    return false;
}

void SpeculativeRequestConfig::Init() {
    // Starting from an empty map keeps a repeated Init from leaving pointers to earlier entries.
    allowMap.clear();
    const auto& requests = korv::ReflectionInitialization::GetSubTypes(typeid(korv::RequestBase<void>));
    for (const Entry& entry : entries) {
        if (entry.debugOnly && !korv::BuildVersion::Debug) continue;
        for (const std::string& name : entry.list) {
            const auto it = std::find_if(requests.begin(), requests.end(), [&](const auto& pair) {
                // A name matches either the full registered name or its last part, so both
                // "Inventory.Buy" and "Buy" find the same request.
                return pair.first == name || SimpleName(*pair.second) == name;
            });
            if (it == requests.end()) {
                korv::Logger::Current().LogError("Request " + name + " does not exist (in SpeculativeRequestConfig)");
                continue;
            }
            // The map points into `entries`, so that vector must not be resized or reassigned
            // after this without running Init again.
            allowMap[it->second->id] = &entry;
        }
    }
    GameItemSingleton<SpeculativeRequestConfig>::Init();
}

bool SpeculativeRequestConfig::IsSpeculativeAllowed(const korv::RequestBase<void>& request) const {
    const auto it = allowMap.find(typeid(request));
    if (it == allowMap.end()) return false;
    const korv::GameItemOrComponent* target = request.GetTarget();
    // The inequality flips the decision for an exception: allow true with an excepted target gives
    // false, allow false with one gives true.
    return target != nullptr ? it->second->allow != it->second->IsException(target) : it->second->allow;
}

const TelemetryConfig& TelemetryConfig::Instance() {
    if (const auto loaded = detail::LastLoaded<TelemetryConfig>()) return *loaded;
    // Without a loaded one: an empty config, created on first use and kept.
    static const TelemetryConfig empty;
    return empty;
}

void TelemetryConfig::Init() { GameItem::Init(); }

bool TelemetryConfig::IsWatchedOffer(const OfferBase* offer) const {
    return std::any_of(watchedOffers.begin(), watchedOffers.end(), [&](const auto& watched) { return watched.get() == offer; });
}

bool WebTokensConfig::IsAvailable() const {
    if (ProfileExtra::InstanceReadonly().HasFlag(ProfileFlag::WebTokensDisabled)) return false;
    const Inventory& inventory = Inventory::InstanceReadonly();
    // Tokens already held can be spent whatever the store, country or level, so this comes before
    // those checks.
    if (inventory.webTokens() > 0) return true;
    const Status& status = Status::InstanceReadonly();
    // One shared flag is enough; with `platforms` left at its zero default no store passes.
    if ((static_cast<std::int32_t>(status.pstore) & static_cast<std::int32_t>(platforms)) == 0) return false;
    if (!countries.empty() && std::find(countries.begin(), countries.end(), status.loginCountry) == countries.end()) {
        return false;
    }
    return inventory.level >= minLevel;
}

}  // namespace tamrows::configs
