#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/runtime/game_item_base.h"
#include "shared/runtime/request_base.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

namespace tamrows::configs {

// Which requests the client may apply to its local profile before the server confirms them.
// Exactly one is loaded.
class SpeculativeRequestConfig : public GameItemSingleton<SpeculativeRequestConfig> {
public:
    // One rule: the request classes it governs, whether they run speculatively, and the configs
    // (or config classes) for which the decision is inverted.
    struct Entry {
        // A label for the editor.
        std::string name;
        // Request class names.
        std::vector<std::string> list;
        bool debugOnly = false;
        bool allow = true;
        std::vector<std::shared_ptr<korv::GameItemOrComponent>> except;
        // Config class names.
        std::vector<std::string> exceptTypes;

        // True when `except` holds the target, else when `exceptTypes` holds its class name.
        bool IsException(const korv::GameItemOrComponent* target) const;
        BOOST_DESCRIBE_CLASS(Entry, (), (name, list, debugOnly, allow, except, exceptTypes), (), ())
    };

    std::vector<Entry> entries;

    // Maps every registered request class listed by an entry to it (a later entry wins), skipping
    // debug-only entries outside debug builds and logging names that are not request classes;
    // then publishes Instance. Configuration initialisation.
    void Init() override;
    // The decision of the entry for the request's exact class (false without one), inverted for a
    // target the entry excepts.
    bool IsSpeculativeAllowed(const korv::RequestBase<void>& request) const;

private:
    // Run time: request class to its entry; filled by Init.
    std::unordered_map<std::type_index, const Entry*> allowMap;

public:
    BOOST_DESCRIBE_CLASS(SpeculativeRequestConfig, (GameItemSingleton<SpeculativeRequestConfig>), (entries), (), ())
};

// The slow-response threshold and the offers whose life cycle is reported to telemetry.
class TelemetryConfig : public GameItem {
public:
    // A server answer slower than this many seconds is reported.
    float slowResponse_TimeoutSeconds = 0.3f;
    std::vector<std::shared_ptr<OfferBase>> watchedOffers;

    // The last telemetry config of the loaded config set; an empty one (defaults) when the set holds
    // none. Read at once: a reload replaces the object.
    static const TelemetryConfig& Instance();
    void Init() override;
    bool IsWatchedOffer(const OfferBase* offer) const;

    BOOST_DESCRIBE_CLASS(TelemetryConfig, (GameItem), (slowResponse_TimeoutSeconds, watchedOffers), (), ())
};

// Who may pay with web tokens and what a token is worth. Exactly one is loaded.
class WebTokensConfig : public GameItemSingleton<WebTokensConfig> {
public:
    // A price point's web-token price is its price in cents divided by this.
    std::int32_t centsPerToken = 10;
    // The stores whose players may use web tokens (flags).
    PlatformStore platforms{};
    // When non-empty, only these login countries.
    std::vector<Country> countries;
    std::int32_t minLevel = 0;

    // Whether the current profile's player may pay with web tokens: never with the profile flag
    // WebTokensDisabled; always while holding any; else when the player's store is one of
    // `platforms`, the login country is listed (or `countries` is empty) and the level is at
    // least `minLevel`. Inside requests or display, with a current profile.
    bool IsAvailable() const;

    BOOST_DESCRIBE_CLASS(WebTokensConfig, (GameItemSingleton<WebTokensConfig>), (centsPerToken, platforms, countries, minLevel), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::SpeculativeRequestConfig>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::WebTokensConfig>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpeculativeRequestConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpeculativeRequestConfig::Entry)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TelemetryConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::WebTokensConfig)
