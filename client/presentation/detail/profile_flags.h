#pragma once

#include "shared/profile/profile_extra.h"
#include "shared/runtime/profile.h"

namespace tamrows::client::detail {

// Whether the current profile's ProfileExtra has the flag; false without a current profile.
inline bool ProfileFlagSet(ProfileFlag flag) {
    korv::Profile* profile = korv::Profile::current();
    return profile != nullptr && profile->GetModule<ProfileExtra>(true).HasFlag(flag);
}

}  // namespace tamrows::client::detail
