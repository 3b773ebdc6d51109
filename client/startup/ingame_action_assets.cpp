/*
 * Keeps one table that pairs each action class's kind name with a decoder making a new object of
 * that class. Both the list of names and the registration with a loader are derived from it, so
 * they agree in content and order, and a new action class needs only a new row.
 */
#include "client/startup/ingame_action_assets.h"

#include <memory>
#include <string>
#include <utility>

#include "client/startup/ingame_action_kinds.h"

namespace tamrows::client {

namespace {

using quarnel::bundler::Asset;
using quarnel::bundler::DirectoryBundleLoader;

// T must be default constructible. Each decode makes a separate object, so two assets of one kind
// do not share the values an action keeps.
template <class T>
std::pair<std::string_view, DirectoryBundleLoader::Decoder> Kind(std::string_view name) {
    // The loader sets the asset's name from the file; the classes have no fields of their own to read.
    return {name, [](const boost::json::object&) { return Asset::Of(std::make_shared<T>()); }};
}

const std::vector<std::pair<std::string_view, DirectoryBundleLoader::Decoder>>& Kinds() {
    // Built on first use and kept for the whole run. The names are views of string literals, which
    // live as long.
    static const std::vector<std::pair<std::string_view, DirectoryBundleLoader::Decoder>> kinds{
        Kind<IngameActionBattlePassScreen>("IngameActionBattlePassScreen"),
        Kind<IngameActionCartEventScreen>("IngameActionCartEventScreen"),
        Kind<IngameActionExpeditionScreen>("IngameActionExpeditionScreen"),
        Kind<IngameActionGotoEventLocation>("IngameActionGotoEventLocation"),
        Kind<IngameActionGotoXsolla>("IngameActionGotoXsolla"),
        Kind<IngameActionPointAtTimerGift>("IngameActionPointAtTimerGift"),
        Kind<IngameActionRunTutorial>("IngameActionRunTutorial"),
        Kind<IngameActionShowUpdate>("IngameActionShowUpdate"),
    };
    return kinds;
}

}  // namespace

const std::vector<std::string_view>& IngameActionKinds() {
    // Copies only the views out of the table, once; callers get a reference to the same list each
    // time.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> result;
        for (const auto& kind : Kinds()) result.push_back(kind.first);
        return result;
    }();
    return names;
}

void RegisterIngameActionKinds(DirectoryBundleLoader& loader) {
    for (const auto& [name, decoder] : Kinds()) loader.RegisterType(std::string(name), decoder);
}

}  // namespace tamrows::client
