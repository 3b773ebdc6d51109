#include "client/world/world_fields.h"

#include <initializer_list>
#include <limits>
#include <utility>

#include "shared/configs/catalog/game_data.h"

namespace tamrows::client {

SceneDataRef::SceneDataRef(std::shared_ptr<configs::SceneData> data) : data_(std::move(data)) {
    if (data_) itemId_ = data_->itemId;
}

const std::shared_ptr<configs::SceneData>& SceneDataRef::Get() const {
    if (!data_ && itemId_ != korv::ItemId::None) data_ = configs::GameData::Get<configs::SceneData>(itemId_, false);
    return data_;
}

const std::shared_ptr<configs::GameItemComponent>& ConfigComponentRef::Get() const {
    if (!component_ && !id_.empty()) component_ = configs::GameData::Get<configs::GameItemComponent>(id_, false);
    return component_;
}

}  // namespace tamrows::client

namespace engine::content {

bool FieldCodec<engine::math::Rect>::Read(const boost::json::value& json, engine::math::Rect& out) {
    if (!json.is_object()) return false;
    const boost::json::object& object = json.get_object();
    engine::math::Rect read = out;
    const auto take = [&](const char* key, float& value) {
        const boost::json::value* found = object.if_contains(key);
        if (found == nullptr) return true;
        if (!found->is_number()) return false;
        value = static_cast<float>(found->to_number<double>());
        return true;
    };
    if (!take("x", read.x) || !take("y", read.y) || !take("width", read.width) || !take("height", read.height)) return false;
    out = read;
    return true;
}

namespace {

// Reads the whole-number members named in `targets` (a missing key keeps its value); false for a
// member that is not a 32-bit whole number.
bool ReadWholeNumbers(const boost::json::value& json, std::initializer_list<std::pair<const char*, int*>> targets) {
    if (!json.is_object()) return false;
    for (const auto& [key, target] : targets) {
        const boost::json::value* found = json.get_object().if_contains(key);
        if (found == nullptr) continue;
        if (!found->is_int64() || found->get_int64() < std::numeric_limits<std::int32_t>::min() ||
            found->get_int64() > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        *target = static_cast<int>(found->get_int64());
    }
    return true;
}

}  // namespace

bool FieldCodec<engine::math::Vector2Int>::Read(const boost::json::value& json, engine::math::Vector2Int& out) {
    engine::math::Vector2Int read = out;
    if (!ReadWholeNumbers(json, {{"x", &read.x}, {"y", &read.y}})) return false;
    out = read;
    return true;
}

bool FieldCodec<engine::math::RectInt>::Read(const boost::json::value& json, engine::math::RectInt& out) {
    engine::math::RectInt read = out;
    if (!ReadWholeNumbers(json, {{"x", &read.x}, {"y", &read.y}, {"width", &read.width}, {"height", &read.height}})) return false;
    out = read;
    return true;
}

bool FieldCodec<tamrows::client::SceneDataRef>::Read(const boost::json::value& json, tamrows::client::SceneDataRef& out) {
    if (json.is_null()) {
        out = {};
        return true;
    }
    if (!json.is_int64()) return false;
    const std::int64_t id = json.get_int64();
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) return false;
    out.SetItemId(static_cast<korv::ItemId>(id));
    return true;
}

bool FieldCodec<tamrows::client::ConfigComponentRef>::Read(const boost::json::value& json,
                                                         tamrows::client::ConfigComponentRef& out) {
    if (json.is_null()) {
        out = {};
        return true;
    }
    if (!json.is_string()) return false;
    out.SetId(std::string(json.get_string()));
    return true;
}

}  // namespace engine::content
