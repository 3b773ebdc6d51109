#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object_table.h"

namespace engine::core::test_support {

// Records every hook as "Hook@frame" (after "label." when it has a label) into a shared log, then
// runs `react` with the hook's name, so a case can act inside any hook.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    const int* frame = nullptr;
    std::string label;
    std::function<void(Probe&, const char* hook)> react;

    void Note(const char* hook) {
        log->push_back((label.empty() ? label : label + ".") + hook + "@" + std::to_string(*frame));
        if (react) react(*this, hook);
    }
    void OnAfterRead() override { Note("AfterRead"); }
    void OnCreated() override { Note("Created"); }
    void OnEnabled() override { Note("Enabled"); }
    void OnDisabled() override { Note("Disabled"); }
    void OnStart() override { Note("Start"); }
    void OnFrame() override { Note("Frame"); }
    void OnFrameEnd() override { Note("FrameEnd"); }
    void OnDestroying() override { Note("Destroying"); }
};

// Whether `hook` is the hook named `name`.
inline bool Is(const char* hook, const char* name) { return std::strcmp(hook, name) == 0; }

// A table with a hook log and a frame counter; RunFrame calls the four phases in order.
struct World {
    ObjectTable table;
    std::vector<std::string> log;
    int frame = 0;

    Probe& AddProbe(SceneObject& o, bool enabled = true, std::function<void(Probe&, const char*)> react = {},
                    std::string label = {}) {
        Probe prototype;
        prototype.log = &log;
        prototype.frame = &frame;
        prototype.label = std::move(label);
        prototype.react = std::move(react);
        prototype.SetEnabled(enabled);
        return o.Add<Probe>(prototype);
    }
    void RunFrame() {
        table.RunStartHooks();
        table.RunFrameHooks();
        table.RunFrameEndHooks();
        table.FlushDestroyed();
        ++frame;
    }
};

}  // namespace engine::core::test_support
