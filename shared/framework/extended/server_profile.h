#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/extended/profile.h"

namespace korv {

// The server role of a profile, as the request scopes use it: activation at a request's time,
// saving the changed modules into a patch, the force-update flag, the real time, and the two
// statistics receivers. The full server profile (message handling, storage, after-save queue)
// builds on this.
class ServerProfile : public Profile {
public:
    bool IsServer() const noexcept override { return true; }

    // Called when a request scope opens on the profile, with the request's time.
    virtual void Activated(Timestamp time) = 0;
    // Saves the modules marked changed under the new hash (a fresh one when none is given) and
    // returns the patch of what changed.
    virtual std::shared_ptr<ProfileData> SaveChanged(const std::optional<std::string>& newHash) = 0;
    // True when an operation run after the save asked for an immediate save.
    virtual bool NeedForceUpdate() const { return false; }
    // The server's real time.
    virtual Timestamp realtime() const = 0;

    // Hands one request's statistics to the event receiver (flat records) or the statistics
    // receiver (event-service records) as one batch with priority Normal, then flushes it.
    virtual void SendEventStatistics(const std::vector<std::shared_ptr<const void>>& events) = 0;
    virtual void SendAnalyticsStatistics(const std::vector<std::shared_ptr<const void>>& events) = 0;
};

}  // namespace korv
