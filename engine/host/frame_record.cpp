/*
 * Turns the record of one frame into a single line of JSON text. ToJson builds an array for each
 * part of the record, with the scene trees written recursively and each draw written by its kind,
 * then joins them in one object and serializes it once. Boost.JSON keeps keys in the order of
 * insertion, so the order of the statements here is part of the text, and changing it makes new
 * records differ from stored ones.
 */
#include "engine/host/frame_record.h"

#include <boost/json.hpp>

namespace engine::host {

namespace {

boost::json::array Triple(const math::Vector3& v) { return {v.x, v.y, v.z}; }

// Calls itself for each child before building its own object, so the call depth follows the depth
// of the tree. An object without children still gets an empty array.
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

boost::json::array Numbers(const std::vector<float>& numbers) {
    boost::json::array list;
    // The float is widened to a double without rounding, so 0.1f is written with the digits of
    // 0.10000000149011612 and not as 0.1.
    for (const float n : numbers) list.push_back(n);
    return list;
}

boost::json::array ColorJson(const math::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Writes the fields that belong to the draw's kind, since a RecordedDraw holds the fields of all
// kinds together. A kind that matches no branch yields an object with only its kind.
boost::json::object DrawJson(const RecordedDraw& d) {
    boost::json::object o{{"kind", d.kind}};
    if (d.kind == "camera") {
        o["camera"] = d.camera;
        o["depth"] = d.depth;
        o["pixels"] = boost::json::array{d.pixelWidth, d.pixelHeight};
        o["target"] = d.target;
    } else if (d.kind == "list") {
        o["name"] = d.name;
        o["camera"] = d.camera;
    } else if (d.kind == "target") {
        o["target"] = d.target;
    } else if (d.kind == "clear") {
        // The three flags tell which of the values below took part in the clear. The values are
        // written whatever the flags say.
        o["clearColor"] = d.clearColor;
        o["clearDepth"] = d.clearDepth;
        o["clearStencil"] = d.clearStencil;
        o["color"] = ColorJson(d.color);
        // The same key holds another field here than in a camera entry: the clear value, not the
        // camera's depth.
        o["depth"] = d.depthValue;
        o["stencil"] = d.stencilValue;
    } else if (d.kind == "viewProjection") {
        o["matrix"] = Numbers(d.matrix);
    } else if (d.kind == "draw") {
        boost::json::array keywords;
        for (const std::string& k : d.keywords) keywords.push_back(boost::json::string(k));
        boost::json::array block;
        for (const RecordedProperty& p : d.block) {
            boost::json::object value{{"name", p.name}, {"numbers", Numbers(p.numbers)}};
            // The key is left out when no texture is named, while the numbers are always written,
            // if need be as an empty array.
            if (!p.texture.empty()) value["texture"] = p.texture;
            block.push_back(std::move(value));
        }
        o["camera"] = d.camera;
        o["pass"] = d.pass;
        o["sorting"] = d.sorting;
        o["object"] = d.object;
        o["mesh"] = d.mesh;
        o["subMesh"] = d.subMesh;
        o["topology"] = d.topology;
        o["material"] = d.material;
        o["shader"] = d.shader;
        o["keywords"] = std::move(keywords);
        o["block"] = std::move(block);
        o["queue"] = d.queue;
        o["sortingLayer"] = d.sortingLayer;
        o["sortingOrder"] = d.sortingOrder;
        o["matrix"] = Numbers(d.matrix);
        o["instances"] = d.instances;
        o["stencil"] = d.stencil;
        o["target"] = d.target;
        // Without a box the key is missing altogether, unlike the scissor's rect, which is written
        // as null.
        if (d.bounds) {
            const math::Vector3 c = d.bounds->centre, e = d.bounds->extents;
            o["bounds"] = boost::json::object{{"centre", Numbers({c.x, c.y, c.z})}, {"extents", Numbers({e.x, e.y, e.z})}};
        }
    } else if (d.kind == "blit") {
        o["source"] = d.name;
        o["target"] = d.target;
        o["material"] = d.material;
        // The rectangle carries two pairs here: x 0, y 0.5, width 1 and height 0.5 give an offset
        // of [0, 0.5] and a scale of [1, 0.5].
        o["offset"] = boost::json::array{d.rect.x, d.rect.y};
        o["scale"] = boost::json::array{d.rect.width, d.rect.height};
    } else if (d.kind == "scissor") {
        // The clearColor flag is reused to say whether the scissor restricts drawing. Null keeps
        // an unrestricted scissor apart from a rectangle of zeros.
        if (d.clearColor) o["rect"] = boost::json::array{d.rect.x, d.rect.y, d.rect.width, d.rect.height};
        else o["rect"] = nullptr;
    } else if (d.kind == "mips") {
        o["target"] = d.target;
    } else if (d.kind == "copy") {
        o["source"] = d.name;
        o["texture"] = d.texture;
    } else if (d.kind == "submit") {
        o["camera"] = d.camera;
    } else if (d.kind == "ui") {
        o["camera"] = d.camera;
        o["canvas"] = d.name;
        o["object"] = d.object;
        o["rect"] = boost::json::array{d.rect.x, d.rect.y, d.rect.width, d.rect.height};
        o["color"] = ColorJson(d.color);
        o["text"] = d.text;
        o["material"] = d.material;
        o["texture"] = d.texture;
    }
    return o;
}

}  // namespace

// Returns string literals, so the pointer stays valid for the whole run and the caller frees
// nothing.
const char* LogTypeName(core::LogType type) {
    switch (type) {
        case core::LogType::Error: return "Error";
        case core::LogType::Assert: return "Assert";
        case core::LogType::Warning: return "Warning";
        case core::LogType::Info: return "Info";
        case core::LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the cases above, which is then reported as Info.
    return "Info";
}

std::string FrameRecord::ToJson() const {
    boost::json::array sceneList;
    for (const RecordedScene& scene : scenes) {
        boost::json::array objects;
        for (const RecordedObject& root : scene.roots) objects.push_back(ObjectJson(root));
        // A braced list made up of pairs that start with a string becomes a JSON object in
        // Boost.JSON, not an array. The same form is used for the log lines and requests below.
        sceneList.push_back({{"name", scene.name}, {"path", scene.path}, {"objects", std::move(objects)}});
    }
    boost::json::array lines;
    for (const RecordedLog& line : log) lines.push_back({{"type", LogTypeName(line.type)}, {"text", line.text}});
    boost::json::array sent;
    for (const RecordedRequest& request : requests) sent.push_back({{"method", request.method}, {"url", request.url}});
    boost::json::array drawn;
    for (const RecordedDraw& draw : draws) drawn.push_back(DrawJson(draw));
    // The finished arrays are moved in to avoid copying whole trees, so they must not be used
    // after this statement.
    const boost::json::object record{{"frame", frame},
                                     {"time", time},
                                     {"unscaledTime", unscaledTime},
                                     {"frameDuration", frameDuration},
                                     {"realTime", realTime},
                                     {"scenes", std::move(sceneList)},
                                     {"log", std::move(lines)},
                                     {"requests", std::move(sent)},
                                     {"draws", std::move(drawn)}};
    return boost::json::serialize(record);
}

}  // namespace engine::host
