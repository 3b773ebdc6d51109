// Feeds arbitrary bytes as the stored avatar, friends and notification modules and as the avatar
// update's payload, against loaded clothing configs and notification templates: reading never
// crashes and raises only the system's exceptions, the avatar queries answer for any stored body
// (short, long or with pieces in foreign groups), validation repairs any stored avatar, the name
// check takes any text, and a module that was read writes the same bytes again once it has been
// read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/social/detail/user_text.h"
#include "shared/modules/social/friends.h"
#include "shared/modules/social/notifications.h"
#include "shared/modules/social/roleplaying.h"

namespace {

using tamrows::configs::testing::MakeComponent;
using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;

// Clothing ids 0x201-0x203 (hair, a hat hiding the hair, a male-only coat), a customization with
// the hair default, and notification templates with file ids 1 and 2 in container 0x400.
struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        auto hair = MakeItem<configs::ClothingData>(0x201, "hair");
        auto hat = MakeItem<configs::ClothingData>(0x202, "hat");
        hat->clothingType = configs::ClothingGroupType::Hat;
        hat->hideClothings = {configs::ClothingGroupType::Hairs, configs::ClothingGroupType::None,
                              static_cast<configs::ClothingGroupType>(40)};
        auto coat = MakeItem<configs::ClothingData>(0x203, "coat");
        coat->clothingType = configs::ClothingGroupType::Coat;
        coat->genderRestriction = configs::AvatarBody::Gender::Male;
        coat->hideClothings = {configs::ClothingGroupType::Hairs};
        auto look = MakeItem<configs::CharacterCustomization>(0x204, "look");
        look->groups.resize(3);
        look->groups[0].defaults = {hair, hair};
        look->groups[2].defaults = {nullptr};
        auto templates = MakeItem<configs::NotificationConfig>(0x400, "notifications");
        templates->elements = {MakeComponent<configs::LocalNotificationData>(1, "daily"),
                               MakeComponent<configs::LocalNotificationData>(2, "weekly")};
        loaded = std::make_unique<configs::testing::LoadedConfigs>(
            std::vector<std::shared_ptr<korv::GameItemBase>>{hair, hat, coat, look, templates});
    }
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
};

void CheckBody(const configs::AvatarBody& body) {
    for (std::int32_t group = -1; group < configs::ClothingGroupData::Last; ++group) {
        const auto type = static_cast<configs::ClothingGroupType>(group);
        (void)body.GetClothingSuppressor(type);
        (void)body.Worn(type);
    }
    if (body.Clone()->clothes != body.clothes) std::abort();
}

void CheckName(const std::optional<std::string>& name) {
    if (name) (void)modules::detail::IsAcceptableUserText(*name, modules::Roleplaying::kMaxNameLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::Roleplaying avatar;
    if (TryRead(input, avatar)) {
        if (avatar.character) CheckBody(*avatar.character);
        CheckName(avatar.nick);
        CheckName(avatar.manorName);
        RequireStableWrite(avatar);
        avatar.Validate();
        if (!avatar.character) std::abort();
        CheckBody(*avatar.character);
        RequireStableWrite(avatar);
    }
    modules::Friends friends;
    if (TryRead(input, friends)) RequireStableWrite(friends);
    modules::Notifications notifications;
    if (TryRead(input, notifications)) {
        for (const auto& [notification, time] : notifications.lastNotificationRewards) {
            if (!notification) std::abort();
            (void)notifications.CanCollectForNotificationAt(notification, time);
        }
        RequireStableWrite(notifications);
    }
    modules::Roleplaying::UpdateProperties update;
    if (TryRead(input, update)) {
        CheckName(update.nick);
        CheckName(update.manorName);
        if (update.character) CheckBody(*update.character);
    }
    return 0;
}
