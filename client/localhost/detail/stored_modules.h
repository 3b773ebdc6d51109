#pragma once

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::detail {

// The profile's stored module of that class, or a new one when it has none yet.
template <class TModule>
TModule ReadModule(const korv::ProfileData& profile, const char* name) {
    TModule module{};
    if (const korv::Bytes* bytes = profile[name]) korv::Serialization::Deserialize(*bytes, module);
    return module;
}

// The stored profile's clock: the device clock moved by the test account's time shift.
korv::Timestamp StoredNow(const korv::ProfileData& profile);

}  // namespace tamrows::client::detail
