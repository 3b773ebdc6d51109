#include "engine/host/frame_record.h"

#include <boost/json.hpp>

namespace engine::host {

namespace {

boost::json::array Triple(const math::Vector3& v) { return {v.x, v.y, v.z}; }

boost::json::object ObjectJson(const RecordedObject& object) {
    boost::json::array children;
    for (const RecordedObject& child : object.children) children.push_back(ObjectJson(child));
    return {{"name", object.name},
            {"active", object.active},
            {"position", Triple(object.position)},
            {"rotation", boost::json::array{object.rotation.x, object.rotation.y, object.rotation.z, object.rotation.w}},
            {"scale", Triple(object.scale)},
            {"children", std::move(children)}};
}

}  // namespace

const char* LogTypeName(core::LogType type) {
    switch (type) {
        case core::LogType::Error: return "Error";
        case core::LogType::Assert: return "Assert";
        case core::LogType::Warning: return "Warning";
        case core::LogType::Info: return "Info";
        case core::LogType::Exception: return "Exception";
    }
    return "Info";
}

std::string FrameRecord::ToJson() const {
    boost::json::array sceneList;
    for (const RecordedScene& scene : scenes) {
        boost::json::array objects;
        for (const RecordedObject& root : scene.roots) objects.push_back(ObjectJson(root));
        sceneList.push_back({{"name", scene.name}, {"path", scene.path}, {"objects", std::move(objects)}});
    }
    boost::json::array lines;
    for (const RecordedLog& line : log) lines.push_back({{"type", LogTypeName(line.type)}, {"text", line.text}});
    boost::json::array sent;
    for (const RecordedRequest& request : requests) sent.push_back({{"method", request.method}, {"url", request.url}});
    const boost::json::object record{{"frame", frame},
                                     {"time", time},
                                     {"unscaledTime", unscaledTime},
                                     {"frameDuration", frameDuration},
                                     {"realTime", realTime},
                                     {"scenes", std::move(sceneList)},
                                     {"log", std::move(lines)},
                                     {"requests", std::move(sent)}};
    return boost::json::serialize(record);
}

}  // namespace engine::host
