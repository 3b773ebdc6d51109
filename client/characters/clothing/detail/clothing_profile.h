#pragma once

#include <memory>

#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/profile.h"

namespace tamrows::client::clothing_detail {

// The current profile's Roleplaying module, or null without a profile.
inline const modules::Roleplaying* Roleplaying() {
    return korv::Profile::current() != nullptr ? &modules::Roleplaying::InstanceReadonly() : nullptr;
}

// The avatar's gender; Female without a profile or an avatar.
inline configs::AvatarBody::Gender PlayerGender() {
    const modules::Roleplaying* roleplaying = Roleplaying();
    return roleplaying != nullptr && roleplaying->character ? roleplaying->character->type : configs::AvatarBody::Gender::Female;
}

// A static key as a shown text (the copy shares the key).
inline korv::localization::LStringPtr Text(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

}  // namespace tamrows::client::clothing_detail
