/*
 * Passes typed text through the current locale's censoring, and turns an authored list of texts
 * into localization keys numbered by position. The input field form of GetCensoredText wraps the
 * text form and writes the outcome back. In the key list, KeysToLocalize walks GetKeys, builds
 * each entry with GetKey and keeps it in visited_, because the result only carries bare pointers.
 */
#include "client/gui/text/localization_utils.h"

#include <stdexcept>

#include "shared/framework/core/logger.h"
#include "shared/localization/locale.h"

namespace tamrows::client {

korv::localization::Lkey<>& LocalizationUtils::Censored() {
    static korv::localization::Lkey<> key(std::pair<std::string, std::string>("Misc.LocalizationUtils.Censored", "Input is not valid"));
    return key;
}

std::optional<std::string> LocalizationUtils::GetCensoredText(const std::optional<std::string>& text,
                                                              const korv::localization::LString* cannot) {
    if (!text || text->empty()) return text;
    const auto locale = korv::localization::Locale::current();
    if (locale == nullptr) return text;
    if (auto accepted = locale->CensorString(*text)) return accepted;
    korv::Logger::Current().Log("Input " + *text + " is censored");
    if (showCensorMessage) showCensorMessage(cannot != nullptr ? *cannot : Censored(), Censored());
    return std::nullopt;
}

std::optional<std::string> LocalizationUtils::GetCensoredText(engine::ui::TextInput& input,
                                                              const korv::localization::LString* cannot) {
    auto result = GetCensoredText(std::optional<std::string>(input.text()), cannot);
    // A rejected text and an empty one both leave the field empty; only the returned value tells
    // them apart.
    input.SetText(result.value_or(std::string()));
    return result;
}

std::shared_ptr<LTimeLeft> LocalizationUtils::TimeLeftString(korv::Timestamp timestamp, std::function<void()> callback,
                                                             const korv::localization::DurationFormat* format) {
    return std::make_shared<LTimeLeft>(timestamp, std::move(callback), format);
}

std::vector<std::int32_t> LocalizationKeyList::GetKeys() const {
    std::vector<std::int32_t> keys;
    for (std::size_t i = 0; i < values.size(); ++i) keys.push_back(static_cast<std::int32_t>(i));
    return keys;
}

std::unique_ptr<LocalizationKeyList::LocalizationKeyEntry> LocalizationKeyList::GetKey(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
        throw std::out_of_range("LocalizationKeyList index " + std::to_string(index) + " is out of range");
    }
    // With the prefix "Tips" and two values, index 1 gives the key "Tips.1", while index 2 has
    // already thrown above.
    return std::make_unique<LocalizationKeyEntry>(commonPrefix + "." + std::to_string(index),
                                                  values[static_cast<std::size_t>(index)]);
}

std::vector<korv::localization::IndexedKey> LocalizationKeyList::KeysToLocalize() {
    // This destroys the entries of the previous call, so pointers from an earlier result must no
    // longer be used.
    visited_.clear();
    std::vector<korv::localization::IndexedKey> keys;
    for (const std::int32_t index : GetKeys()) {
        visited_.push_back(GetKey(index));
        // The pointer stays good while visited_ grows, since growth moves the owning pointers and
        // not the entries.
        keys.push_back({std::to_string(index), visited_.back().get()});
    }
    return keys;
}

}  // namespace tamrows::client
