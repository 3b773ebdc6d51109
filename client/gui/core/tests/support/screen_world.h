#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/gui_world.h"

namespace tamrows::client::testing {

// A screen that logs its steps ("open", "activate push", ...) into a shared list and whose open,
// activate and close steps can be held open by a pending task.
class StepScreen : public UIScreen<> {
public:
    std::shared_ptr<std::vector<std::string>> steps = std::make_shared<std::vector<std::string>>();
    std::optional<korv::TaskCompletionSource<void>> holdOpen, holdClose;
    bool fade = false;

    bool fadeOnActivate() const override { return fade; }
    korv::Task<void> OnOpen() override {
        steps->push_back("open");
        (void)UIScreen<>::OnOpen();
        return holdOpen ? holdOpen->GetTask() : korv::Task<void>();
    }
    korv::Task<void> OnActivate(bool push) override {
        steps->push_back(push ? "activate push" : "activate");
        return UIScreen<>::OnActivate(push);
    }
    korv::Task<void> OnDeactivate(bool pop) override {
        steps->push_back(pop ? "deactivate pop" : "deactivate");
        return UIScreen<>::OnDeactivate(pop);
    }
    korv::Task<void> OnClose() override {
        steps->push_back("close");
        (void)UIScreen<>::OnClose();
        return holdClose ? holdClose->GetTask() : korv::Task<void>();
    }
};
class ScreenA : public StepScreen {};
class ScreenB : public StepScreen {};
class ScreenC : public StepScreen {};
class BoolScreen : public UIScreen<bool> {};

// Puts a bare screen T named `name` into a table scene of its own and registers the scene with the
// provider as a loaded screen scene, as the GUI loads screen templates; `sceneOut` (when given)
// receives the scene.
template <class T>
T& LoadBareScreen(engine::core::ObjectTable& table, std::string name, engine::core::SceneHandle* sceneOut = nullptr) {
    const engine::core::SceneHandle scene = table.CreateScene();
    if (sceneOut != nullptr) *sceneOut = scene;
    const engine::core::SceneHandle previous = table.RootScene();
    table.SetRootScene(scene);
    T& screen = table.Create(std::move(name)).template Add<T>();
    table.SetRootScene(previous);
    GUIProvider::HandleLoadedScene<T>(scene);
    return screen;
}

// A GUI world with a screen controller in the default scene and a helper that puts a screen of
// type T into a table scene of its own, registered with the provider as a loaded screen scene.
class ScreenWorld {
public:
    ScreenWorld();
    // Over a package of `resources` (built-in scenes and assets).
    explicit ScreenWorld(engine::assets::BundleContents resources);
    ~ScreenWorld();

    template <class T>
    T& LoadedScreen(std::string name) {
        engine::core::SceneHandle scene;
        T& screen = LoadBareScreen<T>(gui.host().Table(), std::move(name), &scene);
        GUIProvider::RecordUsage(scene, typeid(T));
        return screen;
    }
    // Runs `frames` frames of `seconds` each.
    void Frames(int frames = 1, float seconds = 1.0f / 60);
    bool Logged(const std::string& text) const { return gui.engine.logger->Contains(text); }
    int Count(const std::string& text) const;

    GuiWorld gui;
    ScreenController* controller = nullptr;

private:
    void SetUp();
};

}  // namespace tamrows::client::testing
