#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_table.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace engine::ui::testing {

// A table, a display the canvases span, and the engine log's lines, for UI trees built by hand.
struct UiStage {
    core::ObjectTable table;
    platform::DisplayFacts display = platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    std::vector<std::string> log;
    core::Subscription listening = core::Log::Listen(
        [this](core::LogType, const std::string& text, const std::string&) { log.push_back(text); });

    UiStage() { view::Cameras::UseDisplay(&display); }
    ~UiStage() { view::Cameras::UseDisplay(nullptr); }

    // A root overlay canvas (with a rect of its own).
    Canvas& AddCanvas(const std::string& name = "Canvas", core::SceneObject* parent = nullptr) {
        core::SceneObject& object = table.Create(name, parent);
        object.Add<UiRect>();
        return object.Add<Canvas>();
    }
    // A child object with a rect of `size` at `position` from its anchors' point (the parent's middle).
    UiRect& AddRect(core::SceneObject& parent, const std::string& name, math::Vector2 size = {100, 100},
                    math::Vector2 position = {}) {
        core::SceneObject& object = table.Create(name, &parent);
        UiRect& rect = object.Add<UiRect>();
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }
    // A child with a rect and a graphic of type T.
    template <class T = UiGraphic>
    T& AddGraphic(core::SceneObject& parent, const std::string& name, math::Vector2 size = {100, 100},
                  math::Vector2 position = {}) {
        return AddRect(parent, name, size, position).Owner().template Add<T>();
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// The total area the triangles of `mesh` cover (x and y).
inline double MeshArea(const UiMeshBuilder& mesh) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const math::Vector3 a = mesh.vertices[mesh.triangles[i]].position;
        const math::Vector3 b = mesh.vertices[mesh.triangles[i + 1]].position;
        const math::Vector3 c = mesh.vertices[mesh.triangles[i + 2]].position;
        area += std::abs((double{b.x} - a.x) * (double{c.y} - a.y) - (double{c.x} - a.x) * (double{b.y} - a.y)) / 2;
    }
    return area;
}

}  // namespace engine::ui::testing
