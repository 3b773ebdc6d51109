#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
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

    // The record as one compact JSON object: {"frame", "time", "unscaledTime", "frameDuration",
    // "realTime", "scenes": [{"name", "path", "objects": [{"name", "active", "position": [x, y, z],
    // "rotation": [x, y, z, w], "scale": [x, y, z], "children": [...]}]}], "log": [{"type", "text"}],
    // "requests": [{"method", "url"}]}; numbers in their shortest exact form.
    std::string ToJson() const;
};

// The name a record gives a log type ("Error", "Assert", "Warning", "Info", "Exception").
const char* LogTypeName(core::LogType type);

}  // namespace engine::host
