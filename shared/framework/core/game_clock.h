#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// The clock that the time values read. The shared logic's game time is the current profile's time
// (which follows the server clock on the client), else the device clock; the profile layer sits
// above this library, so it installs itself here as the game-time source.
namespace korv {

class Timestamp;

// A source of game time: the current profile.
class IGameTimeSource {
public:
    virtual ~IGameTimeSource() = default;
    // The source's current game time as Unix seconds.
    virtual Timestamp time() const = 0;
};

class GameClock {
public:
    // The current game time in Unix seconds: the installed source's time, else the device clock.
    static std::int32_t Now();
    // The device clock in Unix seconds (narrowed to 32 bits), or the injected test clock.
    static std::int32_t RealNow();
    // The device clock as a point in time: an installed clock's whole seconds, else the system
    // clock's now (stamps of records that are not game time).
    static std::chrono::system_clock::time_point DeviceTime();

    // Installs the game-time source (null: none). The profile layer calls this when a profile
    // becomes current; the source must stay alive until it is replaced. Main thread / start-up.
    static void SetSource(const IGameTimeSource* source) noexcept;
    static const IGameTimeSource* Source() noexcept;

    // Replaces the device clock (tests); an empty function restores the real one.
    static void SetDeviceClock(std::function<std::int64_t()> clock);
};

}  // namespace korv
