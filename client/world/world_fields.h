#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "engine/content/field_codec.h"
#include "engine/math/shapes.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/config_ids.h"

// Field kinds of the world's authored components and their file forms.
namespace tamrows::client {

// A float range (min, max).
struct FloatRange {
    float min = 0;
    float max = 0;
};
BOOST_DESCRIBE_STRUCT(FloatRange, (), (min, max))

// A scene config named by its item id in a scene file (a number; 0 or null: none). The config is
// looked up when first asked for, since scenes may be read before the configs load; code may also
// set it directly. Main thread.
class SceneDataRef {
public:
    SceneDataRef() = default;
    SceneDataRef(std::shared_ptr<configs::SceneData> data);

    korv::ItemId itemId() const { return itemId_; }
    void SetItemId(korv::ItemId id) {
        itemId_ = id;
        data_.reset();
    }
    // The config, or null (no id, or no loaded config of that id that is a scene).
    const std::shared_ptr<configs::SceneData>& Get() const;
    configs::SceneData* operator->() const { return Get().get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    korv::ItemId itemId_ = korv::ItemId::None;
    mutable std::shared_ptr<configs::SceneData> data_;
};

// A component of a container config (an expedition's node, say) named in a scene file by its
// text id: the owner's key text, "." and the decimal file id ("00003008.1"; null or "": none). As
// with SceneDataRef the component is looked up when first asked for; code may set it directly.
// Main thread.
class ConfigComponentRef {
public:
    ConfigComponentRef() = default;
    template <class T>
        requires std::is_base_of_v<configs::GameItemComponent, T>
    ConfigComponentRef(std::shared_ptr<T> component) : component_(std::move(component)) {}

    const std::string& id() const { return id_; }
    void SetId(std::string id) {
        id_ = std::move(id);
        component_.reset();
    }
    // The component, or null (no id, or no loaded component of that id).
    const std::shared_ptr<configs::GameItemComponent>& Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::string id_;
    mutable std::shared_ptr<configs::GameItemComponent> component_;
};

}  // namespace tamrows::client

namespace engine::content {
// A rectangle as {"x", "y", "width", "height"} (a missing key keeps its value).
template <>
struct FieldCodec<engine::math::Rect> {
    static bool Read(const boost::json::value& json, engine::math::Rect& out);
};
// A grid point as {"x", "y"} (whole numbers; a missing key keeps its value).
template <>
struct FieldCodec<engine::math::Vector2Int> {
    static bool Read(const boost::json::value& json, engine::math::Vector2Int& out);
};
// A whole-number rectangle as {"x", "y", "width", "height"} (a missing key keeps its value).
template <>
struct FieldCodec<engine::math::RectInt> {
    static bool Read(const boost::json::value& json, engine::math::RectInt& out);
};
template <>
struct FieldCodec<tamrows::client::SceneDataRef> {
    static bool Read(const boost::json::value& json, tamrows::client::SceneDataRef& out);
};
template <>
struct FieldCodec<tamrows::client::ConfigComponentRef> {
    static bool Read(const boost::json::value& json, tamrows::client::ConfigComponentRef& out);
};
}  // namespace engine::content
