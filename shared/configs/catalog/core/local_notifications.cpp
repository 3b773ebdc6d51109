#include "shared/configs/catalog/core/local_notifications.h"

#include <fmt/format.h>

namespace tamrows::configs {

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

std::optional<std::string> LocalNotificationData::AndroidChannelIdOverride() const {
    if (notificationTrigger == NotificationTrigger::EnergyRestored) return std::string("energy");
    return std::nullopt;
}

}  // namespace tamrows::configs
