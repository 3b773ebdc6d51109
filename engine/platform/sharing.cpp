/*
 * Checks a text or an address before handing it to the virtual Put or Launch of a derived class. A
 * refusal is logged and returns false before that call, so a refused value reaches neither.
 * ShareSheet goes through Clipboard::Set and records a text only once the clipboard has taken it.
 */
#include "engine/platform/sharing.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/detail/json_text.h"

namespace engine::platform {
namespace {

bool Utf8OrLogged(std::string_view text, std::string_view who) {
    if (detail::IsValidUtf8(text)) return true;
    core::Log::Warning("[" + std::string(who) + "] refused a text that is not valid UTF-8 (" +
                       std::to_string(text.size()) + " bytes)");
    return false;
}

}  // namespace

bool Clipboard::Set(std::string_view text) {
    if (!Utf8OrLogged(text, "Clipboard")) return false;
    return Put(std::string(text));
}

bool ShareSheet::Share(std::string_view text) {
    if (!Utf8OrLogged(text, "Share")) return false;
    if (!clipboard_.Set(text)) return false;
    shared_.emplace_back(text);
    return true;
}

bool Browser::Openable(std::string_view url) {
    // Something must follow the colon: in "https:" it is at 5 and the size is 6, so 5 + 1 >= 6
    // refuses it.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
    std::string scheme;
    for (const char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto") return true;
    if (scheme != "http" && scheme != "https") return false;
    return rest.size() > 2 && rest.substr(0, 2) == "//";
}

bool Browser::Open(std::string_view url) {
    if (!detail::IsValidUtf8(url) || !Openable(url)) {
        core::Log::Warning("[Browser] refused to open \"" + std::string(detail::IsValidUtf8(url) ? url : "(not UTF-8)") + "\"");
        return false;
    }
    for (const char c : url) {
        // The cast keeps UTF-8 bytes above 0x7f from turning negative where char is signed, which
        // would refuse them as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            core::Log::Warning("[Browser] refused an address with control characters");
            return false;
        }
    }
    return Launch(std::string(url));
}

}  // namespace engine::platform
