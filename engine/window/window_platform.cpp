/*
 * Opens an SDL window with a GL context and stands between SDL and the frame loop. A frame starts
 * with BeginFrame, which drains SDL's queue through Map and then advances a capped clock; it ends
 * with Present, which paces and swaps. Map turns window units into pixels with the size held in
 * display_, so ReadDisplay has to run whenever that size may have changed. The minimised_ flag
 * links the two: it stops a second Pause from being sent and makes ReadDisplay report a zero size.
 */
#include "engine/window/window_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/window/detail/driver_pin.h"

namespace engine::window {
namespace {

// The longest real step one frame counts, in seconds.
constexpr double kMaxRealStep = 0.1;

// Key codes follow the keyboard layout, so P is the key that types p, wherever it sits. None marks
// a key without a mapping, which Map drops; a new key needs a case here to get through.
platform::Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return platform::Key::Escape;
        case SDLK_p: return platform::Key::P;
        case SDLK_LSHIFT: return platform::Key::LeftShift;
        case SDLK_LCTRL: return platform::Key::LeftControl;
        case SDLK_RETURN: return platform::Key::Return;
        case SDLK_BACKSPACE: return platform::Key::Backspace;
        default: return platform::Key::None;
    }
}

platform::RawInput Raw(platform::RawInput::Kind kind, int id, float x, float y) {
    platform::RawInput raw;
    raw.kind = kind;
    raw.id = id;
    raw.x = x;
    raw.y = y;
    return raw;
}

// Why the video system just initialised shows no window (empty: it does). Without a display SDL
// falls back to drivers that draw nowhere; those count only when asked for by SDL_VIDEODRIVER.
std::string NoDisplay() {
    if (SDL_GetNumVideoDisplays() <= 0) return "no display";
    // The null test matters because building a std::string from a null pointer is undefined.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset and the driver "dummy" this gives a reason; with it set to
    // exactly "dummy" the same driver counts as a display.
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked))
        return "no display (only the " + driver + " video driver is available; is DISPLAY set?)";
    return {};
}

}  // namespace

bool WindowPlatform::DisplayAvailable(std::string* why) {
    // The first check that finds a display keeps video (and its connection to the display) for
    // the life of the process, so the windows opened after it connect through it. A virtual
    // display server resets when its last client leaves and drops a client that connected in the
    // meantime: a check that closed its connection just before the window opened another lost
    // that race whenever the server was slow to see the close (a loaded machine).
    static bool held = false;
    // SDL counts initialisations of a subsystem, so this succeeds when video is already up and
    // then needs its own matching quit below. A failed call adds nothing to undo.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why != nullptr) *why = SDL_GetError();
        return false;
    }
    detail::KeepGraphicsLibrariesLoaded();
    const std::string reason = NoDisplay();
    if (why != nullptr) *why = reason;
    // Only the first success keeps its count. Later checks, and checks that find no display, give
    // theirs back, so the count does not grow with repeated calls, and a failed check leaves a
    // later one free to succeed.
    if (reason.empty() && !held) {
        held = true;
    } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return reason.empty();
}

// A constructor that throws never runs its destructor, so each failure below undoes by hand
// exactly what was set up before it.
WindowPlatform::WindowPlatform(WindowOptions options) : options_(std::move(options)) {
    const std::string asked = "a " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
                              " window with a GL 3.3 core context";
    // Both hints turn off SDL's copying between mouse and touch; otherwise one action could reach
    // Map twice, once as each kind.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError("[Window] Cannot open " + asked + ": " + SDL_GetError());
    if (const std::string reason = NoDisplay(); !reason.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("[Window] Cannot open " + asked + ": " + reason);
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               std::max(1, options_.width), std::max(1, options_.height),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        // The text is copied before the cleanup, because further SDL calls may replace the stored
        // error.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("[Window] Cannot open " + asked + ": " + error);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("[Window] Cannot make " + asked + ": " + error);
    }
    detail::KeepGraphicsLibrariesLoaded();
    // Creating the context also made it current, which setting the swap interval needs. vsync_
    // records what was granted, not what was asked: if the driver refuses, it stays false and
    // Present falls back to its own pacing.
    vsync_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options_.vsync) SDL_GL_SetSwapInterval(0);
    start_ = SDL_GetPerformanceCounter();
    ReadDisplay();
}

// Runs in reverse order of creation: the context goes before its window, and the video count is
// released last.
WindowPlatform::~WindowPlatform() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

double WindowPlatform::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Rebuilds the facts from the live window and raises the version even if nothing changed. A
// minimised window reports 0 by 0, which counts as landscape because the test is width >= height.
// The refresh rate keeps its default when SDL does not know it.
void WindowPlatform::ReadDisplay() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (minimised_) width = height = 0;
    platform::DisplayFacts facts;
    facts.width = width;
    facts.height = height;
    facts.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    facts.orientation = width >= height ? platform::DisplayOrientation::LandscapeLeft : platform::DisplayOrientation::Portrait;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) facts.refreshRate = mode.refresh_rate;
    display_ = facts;
    ++displayVersion_;
}

void WindowPlatform::Map(const SDL_Event& event, std::vector<loop::PlatformEvent>& events,
                         std::vector<platform::RawInput>& input) {
    using Kind = platform::RawInput::Kind;
    // SDL measures y downwards from the top, so it is flipped here. With a 1280x720 window and a
    // 2560x1440 drawable both scales are 2, and the point (100, 100) becomes (200, 1240). While
    // display_ is 0 by 0, mouse positions come out as 0.
    const float height = static_cast<float>(display_.height);
    // The drawable's pixels per window unit (1 without high-density scaling).
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const float scaleX = windowWidth > 0 ? static_cast<float>(display_.width) / static_cast<float>(windowWidth) : 1;
    const float scaleY = windowHeight > 0 ? height / static_cast<float>(windowHeight) : 1;
    const auto x = [&](int px) { return static_cast<float>(px) * scaleX; };
    const auto y = [&](int py) { return height - static_cast<float>(py) * scaleY; };
    switch (event.type) {
        case SDL_QUIT:
            // As a closing application on a phone: paused first (its state saved), then quitting.
            if (!minimised_) events.push_back({loop::PlatformEvent::Kind::Pause});
            // Set so that a repeated quit, or a minimise that follows, does not send Pause again.
            minimised_ = true;
            events.push_back({loop::PlatformEvent::Kind::Quit});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL_QUIT follows for the last window; one quit is enough.
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: events.push_back({loop::PlatformEvent::Kind::FocusGained}); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: events.push_back({loop::PlatformEvent::Kind::FocusLost}); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimised_) events.push_back({loop::PlatformEvent::Kind::Pause});
                    minimised_ = true;
                    ReadDisplay();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // A window can be shown or maximised without having been minimised; the flag
                    // keeps Resume for one that was paused.
                    if (minimised_) events.push_back({loop::PlatformEvent::Kind::Resume});
                    minimised_ = false;
                    ReadDisplay();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: ReadDisplay(); break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            if (pinching_) {
                const float px = x(event.motion.x), py = y(event.motion.y);
                input.push_back(Raw(Kind::TouchMove, 0, px, py));
                // The second touch is the pointer reflected through the press point: pressed at
                // (100, 100) and moved to (130, 110), it lies at (70, 90).
                input.push_back(Raw(Kind::TouchMove, 1, 2 * pinchX_ - px, 2 * pinchY_ - py));
                break;
            }
            input.push_back(Raw(Kind::MouseMove, 0, x(event.motion.x), y(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const float px = x(event.button.x), py = y(event.button.y);
            // Control is tested only at the press, so letting go of it during the drag does not
            // end the pinch. Both touches begin at the same point and part as the pointer moves.
            if (event.button.button == SDL_BUTTON_LEFT && down && (SDL_GetModState() & KMOD_CTRL) != 0) {
                pinching_ = true;
                pinchX_ = px;
                pinchY_ = py;
                input.push_back(Raw(Kind::TouchBegin, 0, px, py));
                input.push_back(Raw(Kind::TouchBegin, 1, px, py));
                break;
            }
            // The press was sent as touches, so its release must end those touches; a MouseUp here
            // would have no MouseDown before it.
            if (pinching_ && event.button.button == SDL_BUTTON_LEFT && !down) {
                pinching_ = false;
                input.push_back(Raw(Kind::TouchEnd, 0, px, py));
                input.push_back(Raw(Kind::TouchEnd, 1, 2 * pinchX_ - px, 2 * pinchY_ - py));
                break;
            }
            // The numbering is left 0, right 1, middle 2, unlike SDL's order; other buttons stay
            // at -1 and are dropped.
            int button = -1;
            if (event.button.button == SDL_BUTTON_LEFT) button = 0;
            if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) break;
            // The move goes first, so the pointer is already at the click's position when the
            // button changes.
            input.push_back(Raw(Kind::MouseMove, 0, px, py));
            input.push_back(Raw(down ? Kind::MouseDown : Kind::MouseUp, button, px, py));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            platform::RawInput raw;
            raw.kind = Kind::Wheel;
            // A flipped direction means SDL reports the opposite sign, so negating it gives the
            // same meaning on either setting.
            raw.wheel = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            input.push_back(raw);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Kind kind = event.type == SDL_FINGERDOWN   ? Kind::TouchBegin
                              : event.type == SDL_FINGERUP   ? Kind::TouchEnd
                                                             : Kind::TouchMove;
            // Finger positions are fractions of the window, so they scale by the drawable's size
            // rather than by scaleX and scaleY. On 1280x720, (0.25, 0.25) becomes (320, 540).
            input.push_back(Raw(kind, static_cast<int>(event.tfinger.fingerId),
                                event.tfinger.x * static_cast<float>(display_.width),
                                (1 - event.tfinger.y) * height));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is skipped, so a held key gives a single KeyDown.
            if (event.key.repeat != 0) break;
            const platform::Key key = KeyOf(event.key.keysym.sym);
            if (key == platform::Key::None) break;
            platform::RawInput raw;
            raw.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            raw.key = key;
            input.push_back(raw);
            break;
        }
        case SDL_TEXTINPUT: {
            platform::RawInput raw;
            raw.kind = Kind::Text;
            raw.text = event.text.text;
            input.push_back(std::move(raw));
            break;
        }
        default: break;
    }
}

// Appends to both lists without clearing them, so the caller must empty them between frames.
platform::HostFrame WindowPlatform::BeginFrame(std::vector<loop::PlatformEvent>& events,
                                               std::vector<platform::RawInput>& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Map(event, events, input);
    const std::uint64_t counter = SDL_GetPerformanceCounter();
    // The first frame has no earlier one to measure from, so it leaves the real time at 0.
    if (!first_) {
        const double gap = static_cast<double>(counter - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
        realTime_ += std::min(gap, kMaxRealStep);
    }
    first_ = false;
    // Stores the true counter even when the step was capped, so lost time is not made up later: a
    // 2.5 s stall adds 0.1 s, and the next frame is measured normally.
    lastCounter_ = counter;
    // The frame points at this object's own display_, so it must not outlive the platform, and a
    // later ReadDisplay changes what it shows.
    return {realTime_, &display_, displayVersion_};
}

void WindowPlatform::Present() {
    // The test for a positive rate also guards the division below.
    if (!vsync_ && options_.targetFrameRate > 0) {
        const double frame = 1.0 / options_.targetFrameRate;
        // At 50 frames per second a frame lasts 0.02 s: if the last present ended at 1.000 and it
        // is now 1.012, this waits 0.008 s. A late frame gives a negative wait and does not sleep.
        const double wait = lastPresent_ + frame - Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    SDL_GL_SwapWindow(window_);
    // Taken after the swap, so the next wait counts from when this frame was handed over, and a
    // late frame is not followed by shorter ones to catch up.
    lastPresent_ = Now();
}

}  // namespace engine::window
