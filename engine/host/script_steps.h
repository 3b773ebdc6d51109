#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host.h"
#include "engine/math/vector.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/raw_input.h"

namespace engine::host {

// One step of an input script file, taken once the host has run `frame` frames: a tap (a press on
// the next frame and a release on the one after) at the centre of the rect of the active object at
// `path`, or at the screen point `point`; or `key` pressed on the next frame and let go on the one
// after. A tap with `ifShown` is passed over when nothing is shown at its path (a screen that has
// closed), where a plain one stops the script.
struct ScriptStep {
    enum class Kind { Tap, TapAt, Key };
    Kind kind = Kind::Tap;
    std::uint64_t frame = 0;
    std::string path;
    bool ifShown = false;
    math::Vector2 point{};
    platform::Key key = platform::Key::None;

    bool operator==(const ScriptStep&) const = default;
};

// Reads an input script: a JSON object {"steps": [...]} whose steps each have "frame" (a whole
// number, 0 or more) and exactly one of "tap" (an object path "Root/Child/..."), "tapAt" ([x, y],
// screen pixels from the bottom left) and "key" (a key name: "Escape", "P", "LeftShift",
// "LeftControl", "Return", "Backspace"); a "tap" may add "ifShown": true. The steps come back ordered by frame (steps of one frame
// in the file's order). Throws HostError "[InputScript] ..." naming the step for anything else.
std::vector<ScriptStep> ReadScriptSteps(std::string_view json);
// The script in the file; throws HostError naming the file when it cannot be read.
std::vector<ScriptStep> LoadScriptSteps(const std::filesystem::path& file);

// A platform over another that adds scripted input events to the frames it begins (after the
// other platform's own events of that frame). Main thread.
class ScriptedPlatform final : public platform::PlatformHost {
public:
    explicit ScriptedPlatform(platform::PlatformHost& inner) : inner_(inner) {}

    // Delivers `input` with frame `frame` (0: the first frame begun), after those scripted before.
    void ScriptInput(std::uint64_t frame, platform::RawInput input) { script_[frame].push_back(std::move(input)); }
    // Frames begun so far.
    std::uint64_t Frame() const { return frame_; }

    platform::HostFrame BeginFrame(std::vector<loop::PlatformEvent>& events, std::vector<platform::RawInput>& input) override;
    const platform::DisplayFacts& Display() const override { return inner_.Display(); }
    std::string LaunchUrl() const override { return inner_.LaunchUrl(); }
    bool BatchMode() const override { return inner_.BatchMode(); }

private:
    platform::PlatformHost& inner_;
    std::map<std::uint64_t, std::vector<platform::RawInput>> script_;
    std::uint64_t frame_ = 0;
};

// Takes a script's steps on a host, in the frame-hooks phase of the frame each is due in: `feed`
// gets each input event with how many frames after the next one it belongs to (0: the next frame).
// A tap names no object that is active and has a rect: a tap marked `ifShown` is passed over;
// any other stops the player, which keeps the failure (the
// path and the frame) and quits the application. Touch 0 taps. Main thread; attached for the
// host's life.
class ScriptPlayer {
public:
    using Feed = std::function<void(std::uint64_t framesAfterNext, platform::RawInput input)>;
    ScriptPlayer(Host& host, std::vector<ScriptStep> steps, Feed feed);

    // Why the script stopped, or empty.
    const std::string& Failure() const { return failure_; }
    // Steps taken so far.
    std::size_t Taken() const { return next_; }

private:
    void Take(const ScriptStep& step);

    Host& host_;
    std::vector<ScriptStep> steps_;
    Feed feed_;
    std::size_t next_ = 0;
    std::string failure_;
};

// The screen point of the centre of the rect of the active object at `path` ("Root/Child/...",
// looked up among the roots of every scene), seen through its canvas's camera. Throws HostError
// "[InputScript] TapOn: no active object with a rect at "<path>" (frame <n>)" when there is none.
math::Vector2 ScreenCentreOf(Host& host, std::string_view path);
// The same point, or nothing when no such object is shown.
std::optional<math::Vector2> ShownCentreOf(Host& host, std::string_view path);

}  // namespace engine::host
