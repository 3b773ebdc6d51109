#pragma once

#include <functional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/ui/controls.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// A button of the settings screen's social links that opens one of the game's pages on a social
// network: in the network's own app when it is installed, else in the browser; an in-app link
// that fails to open falls back to the web page. It can be limited to, or hidden for, certain
// languages. The pages and app identifiers are the scene's (the deployment's data). Main thread.
class CommunityLinkButton : public engine::ui::Button {
public:
    // Authored: the app tests (empty: never use the app), the web page, the in-app pages, and the
    // languages (by English name) that hide the button, or with `inverseFilter` the only ones
    // that show it.
    std::string appSchemeAndroid, appSchemeIos;
    std::string url, googleUrl, iosUrl;
    std::vector<std::string> excludeLocales;
    bool inverseFilter = false;

    // Whether the app named by the scheme or package is installed (default: the native helper's
    // AppChecker); a port or a test may replace it.
    static std::function<bool(const std::string& scheme)>& AppInstalled();

    // googleUrl on Android, iosUrl on any other platform.
    const std::string& AppLink() const;
    // Opens the page: the app's link when the platform's scheme is set and the app is installed,
    // else the web page; the web page when the link does not open.
    void Open();
    // Shows the button when the current language being listed and inverseFilter agree; a locale
    // whose name is no language counts as not listed.
    void RefreshVisible();
    // A left click while the button takes input runs onClick, then Open.
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(CommunityLinkButton, (engine::ui::Button),
                         (appSchemeAndroid, appSchemeIos, url, googleUrl, iosUrl, excludeLocales, inverseFilter), (), ())
};

// The social page link button's component type.
void RegisterCommunityLinkTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
