/*
 * Implements the client helpers for one-time flags, localization key checks and path length.
 * ShouldDoOnce and ResetRequestedFlags share one process-wide set of requested flags; the other
 * helpers keep no state.
 */
#include "client/kernel/utils.h"

#include <memory>
#include <set>
#include <utility>

#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {
// Pairs the flag with the profile's id, so a request made for one profile doesn't suppress it for
// another.
std::set<std::pair<std::string, ProfileFlag>>& RequestedFlags() {
    static std::set<std::pair<std::string, ProfileFlag>> requested;
    return requested;
}

bool IsAllowedKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// The UTF-8 sequence starting at text[at] (one byte for ASCII or a broken sequence).
std::string CharacterAt(const std::string& text, std::size_t at) {
    // A plain char may be signed, and a negative value would pass as ASCII in the comparisons
    // below.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A lead byte of 0xD0 asks for 2 bytes; the minimum shortens a sequence cut off by the end of
    // the text.
    return text.substr(at, std::min(length, text.size() - at));
}
}  // namespace

bool Utils::ShouldDoOnce(ProfileFlag flag) {
    korv::Profile* profile = korv::Profile::current();
    if (!profile) return false;
    if (profile->GetModule<ProfileExtra>(true).HasFlag(flag)) return false;
    // Tests and records in one step. The entry stays whatever becomes of the request, until
    // ResetRequestedFlags.
    if (!RequestedFlags().emplace(profile->id(), flag).second) return false;
    auto request = std::make_shared<ProfileExtra::SetFlagRequest>();
    request->flag = flag;
    request->value = true;
    korv::RequestClientExtensions::Run(*request);
    return true;
}

void Utils::ResetRequestedFlags() { RequestedFlags().clear(); }

std::optional<std::string> Utils::ValidateLocKey(const korv::localization::ILkey* key) {
    if (!key) return std::nullopt;
    const std::optional<std::string> text = key->key();
    if (!text) return std::nullopt;
    for (std::size_t i = 0; i < text->size(); ++i) {
        // The allowed characters are all single bytes, so the first rejected byte begins a
        // character in valid UTF-8.
        if (!IsAllowedKeyCharacter((*text)[i])) {
            return "Ключ локализации содержит символ '" + CharacterAt(*text, i) + "'";
        }
    }
    return std::nullopt;
}

float Utils::Distance(std::span<const engine::math::Vector3> corners) {
    float total = 0;
    // Corners at 0, 3 and 7 on one line give 3 + 4 = 7.
    for (std::size_t i = 1; i < corners.size(); ++i) total += engine::math::Distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace tamrows::client
