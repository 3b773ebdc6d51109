#pragma once

#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/gui/core/ui_screen.h"
#include "client/startup/loading_progress_source.h"
#include "engine/core/object_ref.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

template <class T>
struct GUIPromise;

// The full-screen cover shown while the client starts, re-initialises or loads a world scene. It
// follows a progress source and closes itself once the source reports finished; meanwhile its bar
// eases towards the source's progress (towards full without a source) and never goes back. At most
// one is open: a second Show reuses it. The very first appearance is instant, later ones fade in;
// it always fades out. The back key does nothing while it is open. Main thread.
class LoadingScreen final : public UIScreen<> {
public:
    // Seconds of one fade in or out.
    static constexpr float kFadeSeconds = 0.3f;

    // The screen's root group, whose alpha the fades drive (added to the screen's object when the
    // scene gives none).
    engine::core::ObjectRef<engine::ui::UiGroup> rootGroup;
    // The progress followed; may be null.
    std::shared_ptr<ILoadingProgressSource> source;
    // The bar's fill: its right anchor is the shown progress.
    engine::core::ObjectRef<engine::ui::UiRect> loadingBar;
    // The shown progress, 0 to 1.
    float prevProgress = 0;
    // True until the screen has closed once.
    bool firstOpen = true;
    // The name of the picture shown (the given one, else the loading-screen parameters' active one).
    std::string picture;
    // Where the picture shows over the background: the GUI's global texture of that name (a scene
    // move's picture); hidden while the name names none.
    engine::core::ObjectRef<engine::ui::TextureImage> pictureImage;

    // Logs "LoadingScreen Show". An open screen is reused: without a source it takes `source`, the
    // picture and the warning request are then ignored. Otherwise the screen opens with the source,
    // the picture and a shown progress of 0. The promise gives the screen once it is in the stack.
    static GUIPromise<LoadingScreen> Show(std::shared_ptr<ILoadingProgressSource> source, std::string preloader,
                                          bool displayRknWarning);
    // Closes the open loading screen, if any.
    static void CloseNow();
    // The open loading screen (in the stack and not closing), or null.
    static LoadingScreen* Open();

    void OnBackButtonPress() override {}
    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    void OnCreated() override;
    void OnFrame() override;

    // One frame's step of the bar: closes on a finished source, else eases the shown progress
    // towards the target by `seconds` (clamped to [0, 1]) and places the bar.
    void Step(float seconds);

private:
    // Puts the picture's texture into pictureImage and shows it, or hides it when there is none.
    void ShowPicture();
    // Drives the root group's alpha towards `target` over kFadeSeconds (at once with 0 seconds);
    // the task completes when it is there.
    korv::Task<void> FadeGroup(float target, float seconds);

    float fadeFrom_ = 1, fadeTo_ = 1, fadeSeconds_ = 0, fadeElapsed_ = 0;
};
BOOST_DESCRIBE_STRUCT(LoadingScreen, (), (loadingBar, pictureImage))

// Registers the account screens' component types; the client's start-up registration calls it.
void RegisterAccountTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
