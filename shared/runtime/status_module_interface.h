#pragma once

#include <cstdint>

#include "shared/framework/core/timestamp.h"

namespace korv {

// What the server profile needs of the profile's status module (the module registered as
// "Status"): the server's real time, the build stamp, time validation, the disconnect, the
// per-request log reset and the ban.
class IStatusModule {
public:
    virtual ~IStatusModule() = default;

    // The server's real time.
    virtual Timestamp GetRealtime() const = 0;
    // The build number that last initialised this profile (stored with the profile), and its stamp
    // after a re-initialisation. The status module keeps it in its persisted field of that name.
    virtual std::int32_t GetServerVersion() const = 0;
    virtual void SetServerVersion(std::int32_t value) = 0;
    // May correct the time a request runs at.
    virtual void ValidateTime(Timestamp& time) = 0;
    // The player went offline; lastRequestTime is the game time of the last handled request.
    virtual void Disconnected(Timestamp lastRequestTime) = 0;
    // Clears the per-request debug log; called at the start of each handled message.
    virtual void ResetLog() = 0;
    // The account is banned.
    virtual bool hasBan() const = 0;
};

}  // namespace korv
