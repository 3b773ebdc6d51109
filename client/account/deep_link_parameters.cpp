// The process-wide deep-link set: parsing a link, merging links and deferred links, reading keys.
// Apart from the system's life cycle so that the set's code stands alone (its fuzzer links only it).

#include "client/account/deep_link_system.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "client/startup/ingame_actions.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

// The ranges are written out in ASCII, so the locale has no say. A digit, plus, minus or dot is
// accepted only after the first letter.
bool DeepLinkSchemeChar(unsigned char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Why a byte cannot stand unescaped in a URI, or null when it can.
const char* DeepLinkCharProblem(unsigned char c) {
    // The phrase returned completes a sentence: Parse puts "it holds " in front of it.
    if (c < 0x20 || c == 0x7f) return "a control character";
    if (c == ' ') return "a space";
    if (c >= 0x80) return "a byte outside ASCII";
    for (const char bad : std::string_view("<>\"\\^`{|}")) {
        if (c == static_cast<unsigned char>(bad)) return "a character a URI carries only escaped";
    }
    return nullptr;
}

// The runtime's text form of a deferred link's value.
std::string DeepLinkValueText(const boost::json::value& value) {
    // Booleans are capitalised and numbers written without quotes, so true becomes "True" and 5
    // becomes "5". Arrays and objects fall through to their JSON text; the caller has already
    // skipped nulls.
    switch (value.kind()) {
        case boost::json::kind::string: return std::string(value.get_string());
        case boost::json::kind::bool_: return value.get_bool() ? "True" : "False";
        case boost::json::kind::int64: return std::to_string(value.get_int64());
        case boost::json::kind::uint64: return std::to_string(value.get_uint64());
        case boost::json::kind::double_: {
            char buffer[64];
            // Gives the shortest text that reads back as the same double, with a point in any
            // locale: 0.1 becomes "0.1". That never comes near 64 characters. No terminator is
            // written, so the end comes from result.ptr.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get_double());
            return std::string(buffer, result.ptr);
        }
        default: return boost::json::serialize(value);
    }
}

}  // namespace

std::optional<DeepLinkUri> DeepLinkUri::Parse(std::string_view text, std::string& why) {
    why.clear();
    if (text.empty()) {
        why = "it is empty";
        return std::nullopt;
    }
    for (const char c : text) {
        if (const char* problem = DeepLinkCharProblem(static_cast<unsigned char>(c))) {
            why = std::string("it holds ") + problem;
            return std::nullopt;
        }
    }
    const std::size_t colon = text.find(':');
    bool scheme = colon != std::string_view::npos && colon > 0;
    // The loop stops at the first character that does not fit. ":x" already failed because nothing
    // precedes its colon, and "1a:x" fails at the digit.
    for (std::size_t i = 0; scheme && i < colon; ++i) scheme = DeepLinkSchemeChar(static_cast<unsigned char>(text[i]), i == 0);
    if (!scheme) {
        why = "it names no scheme";
        return std::nullopt;
    }
    DeepLinkUri uri;
    uri.scheme = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    // The fragment is cut off before the query is looked for, since a question mark after the hash
    // belongs to the fragment: "a:b#c?d" has no query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        uri.fragment = std::string(rest.substr(hash));
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        uri.query = std::string(rest.substr(question));
        rest = rest.substr(0, question);
    }
    uri.rest = std::string(rest);
    return uri;
}

void DeepLinkSystem::OnDeepLinkReceived(const std::string& link) {
    if (link.empty()) return;
    korv::Logger::Current().Log("Deep link activated: " + link);
    // The raw text is kept even when parsing fails, because DeepLinkValue compares it with the
    // invitation link.
    deepLinkString = link;
    std::string why;
    deepLinkUri = DeepLinkUri::Parse(link, why);
    if (!deepLinkUri) {
        korv::Logger::Current().LogError("[DeepLinkSystem] The link is no absolute URI (" + why + "); no parameter is taken from it");
        return;
    }
    // A bare "?" is an empty query as well.
    if (deepLinkUri->query.size() <= 1) return;
    // "?open=shop&hidden" stores "shop" under open and an empty text under hidden. A key given
    // again takes its later value, and keys of earlier links stay unless this one names them.
    for (const std::string_view piece : SplitPieces(std::string_view(deepLinkUri->query).substr(1), '&')) {
        const std::vector<std::string_view> pair = SplitPieces(piece, '=');
        DeepLinkParameters.insert_or_assign(std::string(pair[0]), std::string(pair.size() > 1 ? pair[1] : std::string_view()));
    }
    // The hook is set by the DeepLinkSystem constructor. A link that arrives earlier is only
    // stored, and Init finds it there.
    if (raiseChanged_ != nullptr) raiseChanged_();
}

void DeepLinkSystem::OnDeferredDeepLinkReceived(const boost::json::object& deepLink) {
    for (const auto& entry : deepLink) {
        // A null leaves a value already stored under that key as it was.
        if (entry.value().is_null()) continue;
        DeepLinkParameters.insert_or_assign(std::string(entry.key()), DeepLinkValueText(entry.value()));
    }
    if (raiseChanged_ != nullptr) raiseChanged_();
}

// An absent key gives nullopt, while a key that came without a value gives an empty string. The
// result is a copy, so later links do not change it.
std::optional<std::string> DeepLinkSystem::GetDeepLinkArgument(const std::string& key) {
    const auto found = DeepLinkParameters.find(key);
    if (found == DeepLinkParameters.end()) return std::nullopt;
    return found->second;
}

bool DeepLinkSystem::TryGetDeepLinkArgument(const std::string& key, std::string& value) {
    const auto found = DeepLinkParameters.find(key);
    if (found == DeepLinkParameters.end()) return false;
    value = found->second;
    return true;
}

std::optional<std::string> DeepLinkSystem::DeepLinkArgument() { return GetDeepLinkArgument("deep_link_sub1"); }

std::optional<std::string> DeepLinkSystem::DeepLinkArgument2() { return GetDeepLinkArgument("deep_link_sub2"); }

// Only the key's presence counts: "hidden=0" allows hidden versions just as "hidden" does.
bool DeepLinkSystem::allowHiddenVersions() { return DeepLinkParameters.contains(std::string("hidden")); }

void DeepLinkSystem::setAllowHiddenVersions(bool allow) {
    if (allow) {
        DeepLinkParameters.insert_or_assign(std::string("hidden"), std::string());
    } else {
        DeepLinkParameters.erase(std::string("hidden"));
    }
}

}  // namespace tamrows::client
