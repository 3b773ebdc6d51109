#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace engine::host {

// One object of a scene tree as a frame record shows it: its name, its own active flag, its local
// pose and its children in order.
struct RecordedObject {
    std::string name;
    bool active = true;
    math::Vector3 position{};
    math::Quaternion rotation{};
    math::Vector3 scale{1, 1, 1};
    std::vector<RecordedObject> children;
};

// One scene of a frame record: its name and path ("" for the table's default and kept scenes,
// named "(default)" and "(kept)") and its root objects.
struct RecordedScene {
    std::string name;
    std::string path;
    std::vector<RecordedObject> roots;
};

// One engine log message written during the frame.
struct RecordedLog {
    core::LogType type = core::LogType::Info;
    std::string text;
};

// One web request started during the frame, as it reached the transport.
struct RecordedRequest {
    std::string method;
    std::string url;
};

// One shader property value of a recorded draw: its name and its numbers (a float's one, a colour's
// or vector's four, a vector list's all), or the texture it names with scale and offset.
struct RecordedProperty {
    std::string name;
    std::vector<float> numbers;
    std::string texture;
};

// One piece of what a frame drew, in drawing order. `kind` says which fields hold:
// - "camera": a camera's turn: `camera` (its object's path), `depth`, `pixels` (width, height),
//   `target` ("" for the display);
// - "list": a command list executed: `name`, `camera` ("" outside a camera); its commands follow as
//   "target" (`target`), "clear" (`clearColor`/`clearDepth`/`clearStencil`, `color`, `depthValue`,
//   `stencilValue`), "viewProjection", "draw", "blit" (`name`: the source, `target`, `material`,
//   `rect`: the offset as x, y and the scale as width, height), "scissor" (`rect`, and `clearColor`
//   true when it restricts; false: unrestricted), "mips" (`target`) and "copy" (`name`: the source
//   target, `texture`: the destination);
// - "draw": `camera`, `pass`, `sorting` ("opaque", "transparent", "" in a list), `object` (the
//   display's path, "" for an immediate or list draw), `mesh`, `subMesh`, `topology`, `material`,
//   `shader`, `keywords`, `block`, `queue`, `sortingLayer`, `sortingOrder`, `matrix`, `instances`,
//   `stencil` (the pass's: reference, compare and operation, "" when it has none), `target`;
// - "submit": the context's work handed over (`camera`);
// - "ui": a UI graphic: `camera` ("" for an overlay canvas), `name` (the canvas's path), `object`,
//   `rect`, `color`, `text`, `material`, `texture`.
struct RecordedDraw {
    std::string kind;
    std::string camera;
    std::string name;
    std::string target;
    float depth = 0;
    int pixelWidth = 0, pixelHeight = 0;
    bool clearColor = false, clearDepth = false, clearStencil = false;
    math::Color color{};
    float depthValue = 1;
    int stencilValue = 0;
    std::string pass;
    std::string sorting;
    std::string object;
    std::string mesh;
    int subMesh = 0;
    std::string topology;
    std::string material;
    std::string shader;
    std::vector<std::string> keywords;
    std::vector<RecordedProperty> block;
    int queue = 0;
    std::string sortingLayer;
    int sortingOrder = 0;
    std::vector<float> matrix;
    int instances = 1;
    std::string stencil;
    math::Rect rect{};
    std::string text;
    std::string texture;
    // A skinned display's draw: the box of its deformed vertices in its object's space.
    std::optional<math::Box> bounds;

    // The block value of property `name`, or null.
    const RecordedProperty* Property(const std::string& property) const {
        for (const RecordedProperty& p : block) {
            if (p.name == property) return &p;
        }
        return nullptr;
    }
};

// What one headless frame did, for comparing runs: the frame counter and clocks after the frame,
// each scene's tree, the log lines and the web requests of the frame. Two runs with the same
// options and the same scripted inputs give equal records (the same ToJson text).
struct FrameRecord {
    std::uint64_t frame = 0;
    double time = 0;
    double unscaledTime = 0;
    double frameDuration = 0;
    double realTime = 0;
    std::vector<RecordedScene> scenes;
    std::vector<RecordedLog> log;
    std::vector<RecordedRequest> requests;
    // What the render device was given in the frame (a NullRenderDevice's record).
    std::vector<RecordedDraw> draws;

    // The record as one compact JSON object: {"frame", "time", "unscaledTime", "frameDuration",
    // "realTime", "scenes": [{"name", "path", "objects": [{"name", "active", "position": [x, y, z],
    // "rotation": [x, y, z, w], "scale": [x, y, z], "children": [...]}]}], "log": [{"type", "text"}],
    // "requests": [{"method", "url"}], "draws": [{"kind", then the fields of the kind, see
    // RecordedDraw}]}; numbers in their shortest exact form.
    std::string ToJson() const;
};

// The name a record gives a log type ("Error", "Assert", "Warning", "Info", "Exception").
const char* LogTypeName(core::LogType type);

}  // namespace engine::host
