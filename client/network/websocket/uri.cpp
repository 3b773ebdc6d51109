#include "client/network/websocket/uri.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quarnel::zeph {
namespace {

std::uint16_t DefaultPort(std::string_view scheme) {
    if (scheme == "ws" || scheme == "http") return 80;
    if (scheme == "wss" || scheme == "https") return 443;
    return 0;
}

}  // namespace

std::string Uri::Authority() const {
    std::string host = Host.find(':') != std::string::npos ? "[" + Host + "]" : Host;
    if (Port == DefaultPort(Scheme)) return host;
    return host + ":" + std::to_string(Port);
}

Uri Uri::Parse(std::string_view address) {
    auto fail = [&]() -> Uri { throw korv::FormatException("Invalid URI: " + std::string(address)); };
    auto schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) return fail();
    Uri uri;
    uri.Scheme = std::string(address.substr(0, schemeEnd));
    std::transform(uri.Scheme.begin(), uri.Scheme.end(), uri.Scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    uri.Port = DefaultPort(uri.Scheme);
    if (uri.Port == 0) return fail();

    std::string_view rest = address.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find('#'));
    auto authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return fail();

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return fail();
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return fail();
            port = after.substr(1);
        }
    } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return fail();
    if (!port.empty()) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return fail();
        uri.Port = static_cast<std::uint16_t>(value);
    }
    uri.Host = std::string(host);
    uri.Target = target.empty() ? "/" : std::string(target);
    if (uri.Target.front() == '?') uri.Target.insert(uri.Target.begin(), '/');
    return uri;
}

}  // namespace quarnel::zeph
