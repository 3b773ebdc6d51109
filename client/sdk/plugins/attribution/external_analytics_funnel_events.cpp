/*
 * Turns a JSON funnel description into an asset and, at Init, into waits on node completion and
 * player levels that send analytics events. FromJson checks the shape of the text only and keeps
 * nodes as text ids. Init resolves those ids later and compares them with the current profile, so
 * it needs both GameCallbacks and a profile. The registered decoder feeds bundle records through
 * the same FromJson, so both routes obey the same checks.
 */
#include "client/sdk/plugins/attribution/external_analytics_funnel_events.h"

#include <stdexcept>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "client/bundles/directory_bundle_loader.h"
#include "client/kernel/game_callbacks.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/world/entity/entity_behaviour.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/economy/inventory.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

[[noreturn]] void FailFunnelAsset(const std::string& field, const std::string& problem) {
    throw std::invalid_argument("ExternalAnalyticsFunnelEvents: " + field + " " + problem);
}

// An absent key gives the fallback, while a key that is present with another type throws. A JSON
// null is such a value, so "name": null is rejected rather than treated as missing.
std::string FunnelText(const boost::json::object& record, std::string_view key, const std::string& fallback) {
    const boost::json::value* value = record.if_contains(key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) FailFunnelAsset(std::string(key), "must be a text");
    return std::string(value->get_string());
}

}  // namespace

void ExternalAnalyticsFunnelEvents::Init() {
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (callbacks == nullptr || korv::Profile::current() == nullptr) return;
    // Entries are taken by reference so that a node found by id is stored in the asset, and a
    // later Init skips the lookup.
    for (Entry& entry : entries) {
        if (!entry.node && !entry.nodeId.empty()) {
            entry.node = FindAttachedNode(entry.nodeId, [](const configs::ExpeditionNode&) { return true; });
        }
        // An id that finds no node is passed over without an error. A completed node gets no wait,
        // so a milestone reached earlier is not reported here.
        if (!entry.node || IsExpeditionNodeCompleted(entry.node.get())) continue;
        // The action keeps the node alive while the wait holds its address.
        callbacks->WaitForNodeCompleted(entry.node.get(), Action([node = entry.node, name = entry.name] {
                                            // The analytics instance is looked up when the wait
                                            // fires, not captured at registration. The name is
                                            // copied into the action, so it does not depend on
                                            // this asset.
                                            ExternalAnalytics::WithInstance(
                                                [&](ExternalAnalytics& analytics) { analytics.SendFunnelEventAf(name); });
                                        }));
    }
    const std::int32_t current = Inventory::InstanceReadonly().level;
    // At level 3 with maxLevel 10 this registers level_4 to level_10. At level 10 or above it
    // registers nothing.
    for (std::int32_t level = current + 1; level <= maxLevel; ++level) {
        callbacks->WaitForLevel(level, Action([name = levelPrefixFirebase + std::to_string(level)] {
                                    ExternalAnalytics::WithInstance(
                                        [&](ExternalAnalytics& analytics) { analytics.SendFunnelEventFirebase(name); });
                                }));
    }
}

std::shared_ptr<ExternalAnalyticsFunnelEvents> ExternalAnalyticsFunnelEvents::FromJson(std::string_view text) {
    boost::json::error_code error;
    const boost::json::value root = boost::json::parse(text, error);
    if (error || !root.is_object()) FailFunnelAsset("(file)", "is not a JSON object");
    const boost::json::object& record = root.as_object();
    auto asset = std::make_shared<ExternalAnalyticsFunnelEvents>();
    asset->assetName = FunnelText(record, "name", "");
    asset->levelPrefixFirebase = FunnelText(record, "levelPrefixFirebase", asset->levelPrefixFirebase);
    if (const boost::json::value* maxLevel = record.if_contains("maxLevel")) {
        // The parser stores 10 as int64, but 10.0 as a double and integers beyond int64 as uint64,
        // so those fail is_int64. The range test must come before the narrowing cast.
        if (!maxLevel->is_int64() || maxLevel->get_int64() < INT32_MIN || maxLevel->get_int64() > INT32_MAX) {
            FailFunnelAsset("maxLevel", "must be a whole number");
        }
        asset->maxLevel = static_cast<std::int32_t>(maxLevel->get_int64());
    }
    if (const boost::json::value* entries = record.if_contains("entries")) {
        if (!entries->is_array()) FailFunnelAsset("entries", "must be a list");
        for (const boost::json::value& item : entries->get_array()) {
            if (!item.is_object()) FailFunnelAsset("entries", "must hold objects");
            Entry entry;
            entry.nodeId = FunnelText(item.get_object(), "node", "");
            entry.name = FunnelText(item.get_object(), "name", "");
            // FunnelText returns an empty text for a missing key, so this one check rejects both
            // missing and empty values.
            if (entry.nodeId.empty() || entry.name.empty()) FailFunnelAsset("entries", "need a node and a name");
            asset->entries.push_back(std::move(entry));
        }
    }
    return asset;
}

void RegisterAttributionAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders) {
    // The loader hands over a parsed object. It is serialised back to text because FromJson takes
    // text, and keys FromJson does not read are ignored.
    decoders.RegisterType(std::string(ExternalAnalyticsFunnelEvents::AssetKind), [](const boost::json::object& record) {
        return quarnel::bundler::Asset::Of(ExternalAnalyticsFunnelEvents::FromJson(boost::json::serialize(record)));
    });
}

}  // namespace tamrows::client
