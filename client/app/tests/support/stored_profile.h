#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "client/network/contract/profile_files.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status.h"

// Changes to the local player's stored profile between two runs of the client, for tests of what a
// returning player sees.
namespace tamrows::client::testing {

// Makes the stored profile of `player` in the run folder's "profiles" one from before the current
// update: no update action is listed as run, so the next login may claim the update rewards.
inline void ForgetUpdateActions(const std::filesystem::path& runFolder, const char* player = "local-player") {
    const quarnel::zeph::ProfileFiles files(runFolder / "profiles");
    const std::shared_ptr<korv::ProfileData> stored = files.Load(player);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE((*stored)["Status"], nullptr);
    // Known to the serializer also in a process that has run no client yet.
    korv::Serialization::RegisterType<Status>();
    Status status;
    korv::Serialization::Populate(*(*stored)["Status"], typeid(Status), &status);
    status.updateAppActions.clear();
    stored->Set("Status", korv::Serialization::Serialize(status));
    files.Save(*stored);
}

}  // namespace tamrows::client::testing
