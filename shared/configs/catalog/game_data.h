#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/string_converter.h"
#include "shared/runtime/shared_logic_config_provider.h"

namespace tamrows::configs {

template <class T>
class GameItemContainer;

// A config lookup found nothing: "<Class> id:<key> not found in configs", or an invalid component
// id text.
class GameDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The static entry point to the loaded configuration: configs by item id, components by text id,
// and all configs of a type. Forwards to the shared-logic object's config provider; before any
// configuration is loaded (or without a shared-logic object) every lookup misses. Lookups by id and
// type do not allocate; callable from any thread once the configuration is initialised.
class GameData {
public:
    // The folder of config assets in the authoring project.
    static constexpr std::string_view ConfigFolderName = "Config";
    // Parses the file-id part of component text ids.
    static const korv::FileIdConverter fileIdConverter;

    // The loaded provider, or null.
    static const korv::SharedLogicConfigProvider* Provider() noexcept;

    // The item with that id when it is a T (a class or an interface). Otherwise null, or with
    // throwOnNotFound a GameDataException "<simple name of T> id:<key text> not found in configs";
    // an item of another class counts as missing.
    template <class T>
    static std::shared_ptr<T> Get(korv::ItemId itemId, bool throwOnNotFound = true) {
        const korv::SharedLogicConfigProvider* provider = Provider();
        std::shared_ptr<T> result;
        if (provider != nullptr) {
            if (auto item = provider->GetGameItem(itemId)) result = std::dynamic_pointer_cast<T>(std::move(item));
        }
        if (!result && throwOnNotFound) ThrowNotFound(typeid(T), itemId);
        return result;
    }
    template <class T>
    static std::shared_ptr<T> As(korv::ItemId itemId, bool throwOnNotFound = true) {
        return Get<T>(itemId, throwOnNotFound);
    }
    template <class T>
    static std::shared_ptr<T> AsInterface(korv::ItemId itemId, bool throwOnNotFound = true) {
        return Get<T>(itemId, throwOnNotFound);
    }

    // A component by its text id ("<owner key>.<decimal file id>") when it is a T, else null. With
    // throwOnNotFound a text without "." or starting with it fails with "Invalid id format: '<text>'",
    // and a malformed file id or a missing container fails with its error; a container without
    // that element gives null either way.
    template <class T>
    static std::shared_ptr<T> Get(std::string_view fullId, bool throwOnNotFound) {
        return std::dynamic_pointer_cast<T>(GetComponentRaw(fullId, throwOnNotFound));
    }

    // Every loaded config of type T in load order (the provider's precomputed list; never null).
    template <class T>
    static const std::vector<std::shared_ptr<T>>& All() {
        static const std::vector<std::shared_ptr<T>> empty;
        const korv::SharedLogicConfigProvider* provider = Provider();
        return provider ? provider->All<T>() : empty;
    }
    // The first of All<T>(), or null.
    template <class T>
    static std::shared_ptr<T> First() {
        const auto& all = All<T>();
        return all.empty() ? nullptr : all.front();
    }
    // The first of All<T>() satisfying the predicate, or null.
    template <class T, class Pred>
    static std::shared_ptr<T> First(Pred&& predicate) {
        for (const auto& item : All<T>()) {
            if (predicate(*item)) return item;
        }
        return nullptr;
    }

    [[noreturn]] static void ThrowNotFound(const std::type_info& type, korv::ItemId itemId);

private:
    static std::shared_ptr<korv::GameItemOrComponent> GetComponentRaw(std::string_view fullId, bool throwOnNotFound);
};

}  // namespace tamrows::configs
