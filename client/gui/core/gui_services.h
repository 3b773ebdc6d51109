#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"

namespace engine::render {
class Texture;
}
namespace engine::view {
class Camera;
}

namespace tamrows::client {

// The sounds the screen framework plays as UI sounds.
enum class UiSound { ButtonClick, PanelSlideIn, PanelSlideOut };

// The main audio object's modes.
enum class AudioMode : std::int32_t { World = 0, FullscreenUi = 1, Loading = 2 };

// The native dialog's buttons: the first answers 0, the second 1.
struct NativeDialog {
    std::string title;
    std::string message;
    std::string firstButton;
    std::string secondButton;  // empty: none
};

// A sound started on the UI channel: muted, unmuted and stopped by whoever started it.
class UiSoundPlayback {
public:
    virtual ~UiSoundPlayback() = default;
    virtual void SetMuted(bool muted) = 0;
    virtual void Stop() = 0;
};

// What later subsystems give the screen framework: function slots with neutral defaults, so the
// framework runs before they exist. Replace members to install them. Main thread.
struct GuiServices {
    // The tutorial system: it exists, runs no tutorial, points at nothing, and has no report
    // callback (empty).
    std::function<bool()> tutorialSystemExists = [] { return true; };
    std::function<bool()> tutorialRunning = [] { return false; };
    std::function<engine::core::SceneObject*()> tutorialArrowTarget = [] { return nullptr; };
    std::function<void(const std::string& header)> reportBugCallback;

    // The world: a scene is open and not closing, no high-priority camera move runs, there is no
    // main camera.
    std::function<bool()> worldSceneOpen = [] { return true; };
    std::function<bool()> worldSceneClosing = [] { return false; };
    std::function<bool()> highPriorityCameraMove = [] { return false; };
    std::function<engine::view::Camera*()> mainCamera = [] { return nullptr; };

    // UI sounds and the main audio object: silent, no main audio object.
    std::function<void(UiSound)> playUiSound = [](UiSound) {};
    // A sound clip of the content, by name, played as a UI sound: silent.
    std::function<void(const std::string& clip)> playUiClip = [](const std::string&) {};
    // A sound clip of the content started on the UI channel (looping when asked), answering its
    // playback to mute and stop: none (silent).
    std::function<std::shared_ptr<UiSoundPlayback>(const std::string& clip, bool loop)> startUiSound =
        [](const std::string&, bool) { return std::shared_ptr<UiSoundPlayback>(); };
    std::function<bool()> mainAudioExists = [] { return false; };
    std::function<void(AudioMode)> setAudioMode = [](AudioMode) {};
    std::function<void(const std::string& loop)> setScreenSounds = [](const std::string&) {};
    std::function<void(const std::string& music)> setMusicOverride = [](const std::string&) {};

    // The native dialog: answers its first button at once; dismissing does nothing.
    std::function<korv::Task<std::int32_t>(const NativeDialog&)> showDialog = [](const NativeDialog&) {
        return korv::Task<std::int32_t>::FromResult(0);
    };
    std::function<void()> dismissDialog = [] {};

    // Icons, and the global content's sounds and textures by name: none.
    std::function<const engine::render::Texture*(const std::string& name)> icon = [](const std::string&) {
        return nullptr;
    };
    std::function<std::string(const std::string& name)> globalSound = [](const std::string&) { return std::string(); };
    std::function<const engine::render::Texture*(const std::string& name)> globalTexture = [](const std::string&) {
        return nullptr;
    };
    // The global content's world UI template, copied under the world-UI canvas: none.
    std::function<engine::core::SceneObject*()> worldUiTemplate = [] { return nullptr; };

    // Fills the item-stack list of a container (a message box's items) with one view per stack:
    // none (the container stays empty). The widgets library installs it.
    std::function<void(engine::core::SceneObject& container, const std::vector<configs::ItemStack>& stacks)> showItemStacks;

    // The installed services (one per process; reset puts the defaults back).
    static GuiServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
