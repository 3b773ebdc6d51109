#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/clip.h"
#include "engine/assets/scenes.h"
#include "engine/content/asset_reference.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/loop/frame_clock.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/routine_runner.h"

namespace engine::audio {
class Audio;
}
namespace engine::host {
class Host;
}
namespace engine::input {
class InputState;
}
namespace engine::view {
class Quality;
}

namespace tamrows::client {

// The one context of client GUI code over the engine: the frame loop (its clocks and routine
// runner), the scene module and the object table, from the client program's host or a test's
// world. Installing a context also installs the tween engine's step in the frame schedule. Main
// thread.
class GuiContext {
public:
    GuiContext(engine::loop::FrameLoop& loop, engine::core::ObjectTable& table, engine::assets::Scenes& scenes)
        : loop_(loop), table_(table), scenes_(scenes) {}
    // The context of a host's parts.
    static std::shared_ptr<GuiContext> Of(engine::host::Host& host);

    engine::loop::FrameLoop& loop() const { return loop_; }
    const engine::loop::FrameClock& clock() const { return loop_.clock; }
    engine::loop::RoutineRunner& routines() const { return loop_.routines; }
    engine::core::ObjectTable& table() const { return table_; }
    engine::assets::Scenes& scenes() const { return scenes_; }
    // The frame's input (the host's; empty when the context has none).
    std::function<const engine::input::InputState&()> input;
    // The asset store (the host's; null when the context has none).
    engine::assets::AssetStore* store = nullptr;
    // The process's sound (the host's; none when the context has none).
    std::function<engine::audio::Audio*()> audio = [] { return static_cast<engine::audio::Audio*>(nullptr); };
    // The clip asset a content reference names, loaded from the open bundles (null when none
    // holds it, or when the context has no bundles).
    std::function<std::shared_ptr<const engine::anim::Clip>(const engine::content::AssetReference&)> clip;
    // The engine's quality levels and the level in use (the host's; none when the context has
    // none). The start-up chores set the level for the device.
    std::function<engine::view::Quality*()> quality = [] { return static_cast<engine::view::Quality*>(nullptr); };

    // The installed context; std::logic_error when none is.
    static GuiContext& Current();
    // The installed context, or null.
    static GuiContext* Existing();
    // Installs `context` (null: none) and points the frame schedule's tween step at the tween
    // engine; the tweens, the screen cache and the screen controller of the previous one are forgotten.
    static void Install(std::shared_ptr<GuiContext> context);
    // The number of installations so far: what a static reference to an object of one context
    // keeps, so that it never reads a later context's table through it.
    static std::uint64_t generation();

private:
    engine::loop::FrameLoop& loop_;
    engine::core::ObjectTable& table_;
    engine::assets::Scenes& scenes_;
};

// Registers the GUI's component types and the static state it resets; the client's start-up
// registration calls it.
void RegisterGuiTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
