#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "engine/anim/clip.h"
#include "engine/content/asset_reference.h"
#include "engine/content/asset_source.h"
#include "engine/content/content_error.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/math/shapes.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/duration.h"

// Field kinds of the world's authored components and their file forms.
namespace tamrows::client {

// A float range (min, max).
struct FloatRange {
    float min = 0;
    float max = 0;
};
BOOST_DESCRIBE_STRUCT(FloatRange, (), (min, max))

// What a config reference in a content file names when the configuration loads after the file.
// Each read of a reference before the configs are there leaves one check; RunPendingConfigChecks
// runs them once the configs are loaded. Main thread.
class PendingConfigChecks {
public:
    // Keeps a check: `exists` says whether the named config is loaded; `failure` is the text of
    // the refusal ("<file>: <path>: names no loaded <Class> <id>").
    static void Add(std::function<bool()> exists, std::string failure);
    // The checks waiting.
    static std::size_t Count();
    // Runs every waiting check against the loaded configuration and forgets them all: each that
    // fails is logged as an error with the "[WorldFields] " prefix, and its text is returned, in
    // the order the files were read. Nothing runs (and nothing is forgotten) before a
    // configuration is loaded.
    static std::vector<std::string> Run();
};

// A config of class T (a GameItem, or a GameItemComponent of a container config) named in a
// content file: an item by its item id (a number; 0 or null: none), a component by its text id,
// the owner's key text, "." and the decimal file id ("00003008.1"; null or "": none). The config is
// looked up when first asked for, since scenes may be read before the configs load; code may also
// set it directly (from a shared pointer, or null). Reads like the shared pointer it stands for.
// Main thread.
template <class T>
class ConfigRef {
public:
    ConfigRef() = default;
    ConfigRef(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ConfigRef(std::shared_ptr<U> config) : config_(std::move(config)) {
        if constexpr (kItem()) {
            if (config_) itemId_ = config_->itemId;
        }
    }

    // True for item references (a number in files), false for component references (a text).
    static constexpr bool kItem() { return std::is_base_of_v<configs::GameItem, T>; }

    // The item id named (items only).
    korv::ItemId itemId() const { return itemId_; }
    void SetItemId(korv::ItemId id) {
        itemId_ = id;
        config_.reset();
    }
    // The text id named (components only).
    const std::string& id() const { return id_; }
    void SetId(std::string id) {
        id_ = std::move(id);
        config_.reset();
    }
    // Whether the file or code named a config (loaded or not).
    bool Named() const {
        if constexpr (kItem()) {
            return itemId_ != korv::ItemId::None || config_ != nullptr;
        } else {
            return !id_.empty() || config_ != nullptr;
        }
    }
    // The name as written in files: the decimal item id, or the text id.
    std::string NameText() const {
        if constexpr (kItem()) {
            return std::to_string(static_cast<std::int32_t>(itemId_));
        } else {
            return id_;
        }
    }

    // The config, or null (nothing named, or no loaded config of that id that is a T).
    const std::shared_ptr<T>& Get() const {
        if (!config_) {
            if constexpr (kItem()) {
                if (itemId_ != korv::ItemId::None) config_ = configs::GameData::Get<T>(itemId_, false);
            } else {
                if (!id_.empty()) config_ = configs::GameData::Get<T>(id_, false);
            }
        }
        return config_;
    }
    T* get() const { return Get().get(); }
    T* operator->() const { return Get().get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator const std::shared_ptr<T>&() const { return Get(); }
    friend bool operator==(const ConfigRef& ref, std::nullptr_t) { return ref.Get() == nullptr; }

private:
    korv::ItemId itemId_ = korv::ItemId::None;
    std::string id_;
    mutable std::shared_ptr<T> config_;
};

// A scene config named by its item id in a scene file.
using SceneDataRef = ConfigRef<configs::SceneData>;
// A component of any class named by its text id in a scene file (an expedition's node, say).
using ConfigComponentRef = ConfigRef<configs::GameItemComponent>;

// The asset kinds authored components name by GUID and load as they are read.
template <class T>
inline constexpr bool kAuthoredAsset =
    std::is_same_v<T, const engine::anim::Clip> || std::is_same_v<T, engine::render::Sprite>;

namespace detail {
// Reads an asset's GUID text or {"guid", "sub"} object into `out` (null: none); false, with a
// warning, for another kind of value.
bool ReadAssetGuid(const boost::json::value& json, engine::content::AssetReference& out,
                   engine::content::ReadContext& context);
// The asset kind's name in refusals ("animation clip", "sprite").
template <class T>
constexpr const char* AssetKindName() {
    if constexpr (std::is_same_v<T, engine::render::Sprite>) {
        return "sprite";
    } else {
        return "animation clip";
    }
}
// Loads the asset `reference` names into `out` when the read has bundles (false without them);
// refuses one they do not hold as a T or that fails to load.
template <class T>
bool LoadAuthoredAsset(const engine::content::AssetReference& reference, std::shared_ptr<T>& out,
                       engine::content::ReadContext& context) {
    const engine::content::AssetSource* assets = context.Assets();
    if (assets == nullptr) return false;
    std::shared_ptr<const std::shared_ptr<T>> loaded;
    try {
        loaded = assets->Load<std::shared_ptr<T>>(reference);
    } catch (const engine::content::ContentError&) {
        throw;
    } catch (const std::exception& e) {
        context.Fail("the asset " + reference.guid + " could not be loaded: " + e.what());
    }
    if (!loaded || !*loaded) {
        context.Fail("names asset " + reference.guid + ", which no open bundle holds as " + AssetKindName<T>());
    }
    out = *loaded;
    return true;
}
// The refusal of a config reference the loaded configuration does not hold (or, before the
// configs load, a check left for PendingConfigChecks): "names no loaded <Class> <id>".
void CheckConfigNamed(const std::type_info& type, std::string name, std::function<bool()> exists,
                      engine::content::ReadContext& context);
}  // namespace detail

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
// A config reference: the item id (a number) or the text id, null for none. A value of the wrong
// kind warns and keeps the reference; one that names no loaded config of the class is refused
// (ContentError naming the file, the object and the field), or, read before the configs load, is
// checked by PendingConfigChecks::Run.
template <class T>
struct FieldCodec<tamrows::client::ConfigRef<T>> {
    static void Read(const boost::json::value& json, tamrows::client::ConfigRef<T>& out, ReadContext& context) {
        using Ref = tamrows::client::ConfigRef<T>;
        if (json.is_null()) {
            out = Ref();
            return;
        }
        Ref read;
        if constexpr (Ref::kItem()) {
            if (!json.is_int64() || json.get_int64() < std::numeric_limits<std::int32_t>::min() ||
                json.get_int64() > std::numeric_limits<std::int32_t>::max()) {
                return context.Warn("expected an item id; keeping the default");
            }
            read.SetItemId(static_cast<korv::ItemId>(json.get_int64()));
        } else {
            if (!json.is_string()) return context.Warn("expected a component id text; keeping the default");
            context.CheckText(json.get_string());
            read.SetId(std::string(json.get_string()));
        }
        if (read.Named()) {
            tamrows::client::detail::CheckConfigNamed(typeid(T), read.NameText(), [read] { return read.Get() != nullptr; },
                                                      context);
        }
        out = std::move(read);
    }
};

// An authored animation clip or sprite: the asset's GUID text, or {"guid": "...", "sub": "..."};
// null or an empty GUID is none. A scene load takes the asset from the open bundles and refuses a
// GUID that no open bundle holds as that kind, or whose asset fails to load (ContentError naming
// the file, the object and the field); a file read without bundles keeps what was there.
template <class T>
    requires tamrows::client::kAuthoredAsset<T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const boost::json::value& json, std::shared_ptr<T>& out, ReadContext& context) {
        AssetReference reference;
        if (!tamrows::client::detail::ReadAssetGuid(json, reference, context)) return;
        if (reference.guid.empty()) {
            out.reset();
            return;
        }
        std::shared_ptr<T> loaded;
        if (tamrows::client::detail::LoadAuthoredAsset(reference, loaded, context)) out = std::move(loaded);
    }
};

// A cutscene asset by its GUID text, as any asset reference of the configs.
template <>
struct FieldCodec<tamrows::configs::Cutscene> {
    static void Read(const boost::json::value& json, tamrows::configs::Cutscene& out, ReadContext& context);
};

// A duration: whole seconds (a number) or its text form, a number and a unit letter ("2h", "90m").
template <>
struct FieldCodec<korv::Duration> {
    static bool Read(const boost::json::value& json, korv::Duration& out);
};

}  // namespace engine::content
