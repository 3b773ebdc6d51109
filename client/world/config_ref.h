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

#include <boost/json/value.hpp>

#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/config_ids.h"

// Config references of authored components and their file form (see world_fields.h for the
// other field forms).
namespace tamrows::client {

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
    // The same config (or both none).
    friend bool operator==(const ConfigRef& ref, const std::shared_ptr<T>& config) { return ref.Get() == config; }

private:
    korv::ItemId itemId_ = korv::ItemId::None;
    std::string id_;
    mutable std::shared_ptr<T> config_;
};

// A scene config named by its item id in a scene file.
using SceneDataRef = ConfigRef<configs::SceneData>;
// A component of any class named by its text id in a scene file (an expedition's node, say).
using ConfigComponentRef = ConfigRef<configs::GameItemComponent>;

namespace detail {
// The refusal of a config reference the loaded configuration does not hold (or, before the
// configs load, a check left for PendingConfigChecks): "names no loaded <Class> <id>".
void CheckConfigNamed(const std::type_info& type, std::string name, std::function<bool()> exists,
                      engine::content::ReadContext& context);
}  // namespace detail

}  // namespace tamrows::client

namespace engine::content {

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

}  // namespace engine::content
