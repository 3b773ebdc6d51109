#pragma once

#include <string>

#include "client/localhost/local_script.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client::detail {

// A step that moves the test account's clock on to a minute past the stored time `until` reads, so
// the next request is surely after it; it applies while that time is set and still ahead.
ScriptCommand SkipClockTo(std::string name, korv::Timestamp (*until)(const korv::ProfileData&));

}  // namespace tamrows::client::detail
