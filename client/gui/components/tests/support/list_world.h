#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/components/data_view.h"
#include "client/gui/components/dot_scrollbar.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

// An element view of int items that records what it was given; SetData throws for `failOn`.
class IntView : public engine::core::Component, public IDataView<int> {
public:
    int data = -1;
    int index = -1;
    int binds = 0;
    static inline int failOn = -1000;
    void SetData(int value) override { SetData(value, -1); }
    void SetData(int value, int at) override {
        if (value == failOn) throw std::runtime_error("view broke");
        data = value;
        index = at;
        ++binds;
    }
};

// A layout input of a fixed size that copies with its object (the engine's hints do not).
class FixedSize : public engine::core::Component, public engine::ui::LayoutInput {
public:
    engine::math::Vector2 size{100, 100};
    engine::ui::LayoutSizes Sizes(engine::ui::Axis axis) const override {
        const float v = axis == engine::ui::Axis::Horizontal ? size.x : size.y;
        return {v, v, 0};
    }
};

// A GUI world with an overlay canvas, the game's input module and, under the canvas, an object
// "List" of 100 × 100 in the middle of the 1920 × 1080 screen with one child "Item" (a rect that
// prefers 100 × 100, an IntView). Lists are added to the list object by the test.
struct ListWorld {
    GuiWorld world;
    engine::host::Host& host = world.host();
    engine::core::SceneObject& canvas = world.Object("Canvas");
    engine::core::SceneObject* list = nullptr;
    engine::core::SceneObject* item = nullptr;
    static constexpr engine::math::Vector2 kMiddle{960, 540};

    ListWorld() {
        canvas.Add<engine::ui::UiRect>();
        canvas.Add<engine::ui::Canvas>();
        canvas.Add<engine::ui::GraphicHitTester>();
        list = &NewList("List");
        item = list->Children().front();
        engine::core::SceneObject& events = world.Object("Events");
        events.Add<engine::ui::PointerEvents>();
        events.Add<InputModuleWithTutorial>();
    }
    ~ListWorld() { IntView::failOn = -1000; }
    // A 100 × 100 object under the canvas with its "Item" child.
    engine::core::SceneObject& NewList(std::string name) {
        engine::core::SceneObject& made = world.Object(std::move(name), &canvas);
        made.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        engine::core::SceneObject& child = world.Object("Item", &made);
        child.Add<engine::ui::UiRect>();
        child.Add<FixedSize>();
        child.Add<IntView>();
        return made;
    }
    void Run(engine::host::testing::InputScript& script) {
        script.Run();
        world.Frames();
    }
    // Runs frames of 1/60 s for `seconds`.
    void Seconds(float seconds) { world.Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    bool Logged(const std::string& text) const { return world.engine.logger->Contains(text); }
};

// A dot row on `dotsObject`: one template dot (a rect, an image and an icon view) showing `on` for
// the current page and `off` for the others.
inline DotScrollbar& AddDots(ListWorld& lw, engine::core::SceneObject& dotsObject, engine::render::Sprite& on,
                             engine::render::Sprite& off) {
    engine::core::SceneObject& dot = lw.world.Object("Dot", &dotsObject);
    dot.Add<engine::ui::UiRect>();
    dot.Add<engine::ui::SpriteImage>();
    auto& icon = dot.Add<SimpleIconView>();
    auto& dots = dotsObject.Add<DotScrollbar>();
    dots.list.view = &icon;
    dots.activeView = BorrowedSprite(on);
    dots.inactiveView = BorrowedSprite(off);
    return dots;
}

}  // namespace tamrows::client::testing
