/*
 * Builds the text keys of notification templates, picks one of a template's texts, and fills and
 * orders the notifications made from them. Every key goes through MakeKey, so the list from
 * GetKeys, the lookup in GetKey and the texts from GetRandomText agree on the same names. The
 * choice of a text is left to the caller's pick function, whose answer is checked before it is
 * used.
 */
#include "shared/configs/catalog/core/local_notifications.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "shared/framework/core/system_errors.h"
#include "shared/localization/lkey.h"

namespace tamrows::configs {

namespace {

bool IsNullOrWhiteSpace(const std::optional<std::string>& text) {
    // all_of is true for an empty range, so an empty string counts as blank. The range from tab to
    // carriage return covers the ASCII tab and line characters; other Unicode spaces count as
    // text.
    return !text || std::all_of(text->begin(), text->end(), [](char c) {
               return c == ' ' || (c >= '\t' && c <= '\r');
           });
}

}  // namespace

// idx is the option's zero-based position, so reordering textOptions or renaming the template
// moves texts to other keys. For a template named daily, the header of option 0 is
// push.local.daily.0.header.
std::string LocalNotificationData::MakeKey(std::int32_t idx, bool header) const {
    return fmt::format("push.local.{0}.{1}.{2}", editorName, idx, header ? "header" : "message");
}

std::vector<std::string> LocalNotificationData::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(textOptions.size() * 2);
    for (std::size_t i = 0; i < textOptions.size(); ++i) {
        keys.push_back(MakeKey(static_cast<std::int32_t>(i), true));
        keys.push_back(MakeKey(static_cast<std::int32_t>(i), false));
    }
    return keys;
}

std::optional<korv::localization::Lkey<>> LocalNotificationData::GetKey(const std::string& key) const {
    // Keys are rebuilt and compared rather than parsed, so dots inside editorName do no harm.
    for (std::size_t i = 0; i < textOptions.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (MakeKey(index, true) == key) return korv::localization::Lkey<>(key, textOptions[i].headerPlaceholder);
        if (MakeKey(index, false) == key) return korv::localization::Lkey<>(key, textOptions[i].messagePlaceholder);
    }
    return std::nullopt;
}

void LocalNotificationData::GetRandomText(const std::optional<std::string>& parameter,
                                          korv::localization::LStringPtr& header,
                                          korv::localization::LStringPtr& message, std::string& largeIconName,
                                          const IndexPicker& pick) const {
    if (textOptions.empty()) {
        throw korv::InvalidOperationException("Notification template '" + editorName + "' has no text options");
    }
    // pick runs once, and only with a count of 1 or more. The output arguments are still untouched
    // if its answer is rejected below.
    const std::int32_t index = pick(static_cast<std::int32_t>(textOptions.size()));
    if (index < 0 || static_cast<std::size_t>(index) >= textOptions.size()) {
        throw korv::ArgumentOutOfRangeException("index", "The picked text option is outside the template's options");
    }
    const Text& option = textOptions[static_cast<std::size_t>(index)];
    const std::string headerKey = MakeKey(index, true);
    const std::string messageKey = MakeKey(index, false);
    if (IsNullOrWhiteSpace(parameter)) {
        header = std::make_shared<korv::localization::Lkey<>>(headerKey, option.headerPlaceholder);
        message = std::make_shared<korv::localization::Lkey<>>(messageKey, option.messagePlaceholder);
    } else {
        header = korv::localization::Lkey<std::string>(headerKey, option.headerPlaceholder)[*parameter];
        message = korv::localization::Lkey<std::string>(messageKey, option.messagePlaceholder)[*parameter];
    }
    largeIconName = option.largeIconName;
}

std::optional<std::string> LocalNotificationData::AndroidChannelIdOverride() const {
    if (notificationTrigger == NotificationTrigger::EnergyRestored) return std::string("energy");
    return std::nullopt;
}

std::int32_t Notification::TimeComparer::Compare(const Notification* a, const Notification* b) const noexcept {
    // Two nulls compare equal so that operator() stays a strict ordering, which standard sorts and
    // ordered containers require.
    if (a == nullptr) return b == nullptr ? 0 : 1;
    if (b == nullptr) return -1;
    return a->time.CompareTo(b->time);
}

// Members are initialised in the order the class declares them, so id is set before userdata
// copies it. The copy reads this->id because the parameter of that name has already been moved
// from.
Notification::Notification(std::shared_ptr<const LocalNotificationData> data, korv::localization::LStringPtr text,
                           korv::localization::LStringPtr header, korv::Timestamp time, std::string id,
                           std::string largeIconPath, std::string linkParam, std::optional<std::string> androidChannelId,
                           std::optional<std::string> androidIconName)
    : time(time),
      header(std::move(header)),
      text(std::move(text)),
      id(std::move(id)),
      largeIconPath(std::move(largeIconPath)),
      linkParam(std::move(linkParam)),
      userdata(this->id),
      androidChannelId(androidChannelId.value_or("other")),
      androidIconName(androidIconName.value_or("def")),
      data(std::move(data)) {}

}  // namespace tamrows::configs
