#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/gui/core/ui_screen.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client::testing {

// The tutorial world with what the event tutorials' fake screens are made of: the screen object
// under the screen canvas (so scripted taps reach its parts), recording buttons below it, and
// horizontal lists. Main thread.
class EventScreenWorld : public TutorialWorld {
public:
    ~EventScreenWorld();
    // Names the classes' keys and makes current a locale whose text of each is its source text,
    // with the `extra` keys and texts too (the locale goes with the world).
    void UseTexts(const std::vector<korv::localization::StaticKeyClass>& classes,
                  const std::vector<std::pair<std::string, std::string>>& extra = {});
    // A screen of type T on a new object `name` under the screen canvas, covering it, pushed on
    // the screen controller and opened (five frames run).
    template <class T>
    T& Open(const char* name) {
        engine::core::SceneObject& object = w.table().Create(name, screen);
        auto& rect = object.Add<engine::ui::UiRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        T& opened = object.Add<T>();
        controller->Push(opened, std::function<void(T&)>());
        Frames(5);
        return opened;
    }
    // A 100 × 100 button recording its events ("<name> click 1") under `parent` at `at` from its centre.
    engine::core::SceneObject& ButtonIn(engine::core::SceneObject& parent, const std::string& name, engine::math::Vector2 at);
    // A horizontal list under `parent`: a 200-wide viewport over a content `count` × 100 wide
    // whose elements (100 × 100, left to right) are returned; its scroll view is `scroll`.
    std::vector<engine::core::SceneObject*> List(engine::core::SceneObject& parent, const std::string& name, int count,
                                                 engine::ui::ScrollView*& scroll);
    // A scripted tap on the object at `path` ("Screen/..."), frames run after it.
    void TapOn(const std::string& path);
    // The text in the shown speech box, or empty.
    std::string ShownText() const;
    // Runs frames until `done` holds (at most `frames`); whether it does.
    bool RunUntil(const std::function<bool()>& done, int frames = 600);
    // Runs frames until the arrow points at `target` (at most `frames`); whether it does.
    bool ArrowReaches(const engine::core::SceneObject* target, int frames = 600);
    // Whether the object's button recorded a click.
    bool Clicked(const std::string& name) const;
};

}  // namespace tamrows::client::testing
