#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "shared/framework/configloader/config_type_table.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/config_ids.h"
#include "shared/runtime/game_item_base.h"

namespace korv {

// A loaded object rejected its own data (IValidateConfig). objectIndex is the object's position
// in the loader's reference list.
class ObjectValidationException : public std::runtime_error {
public:
    ObjectValidationException(const std::string& message, std::int32_t index, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), objectIndex(index), innerException(std::move(inner)) {}

    std::int32_t objectIndex;
    std::exception_ptr innerException;
};

// Every loaded config item of the shared game logic, indexed by item id and by each class of its
// class chain (up to, not including, DataAsset). Filled once on the start-up thread (the server's
// configure step or the client's start-up), read without locks afterwards.
class SharedLogicConfigProvider {
public:
    SharedLogicConfigProvider() = default;
    SharedLogicConfigProvider(const SharedLogicConfigProvider&) = delete;
    SharedLogicConfigProvider& operator=(const SharedLogicConfigProvider&) = delete;
    virtual ~SharedLogicConfigProvider();

    // Reads the file and loads it as LoadConfigsFromPackedStorage. A missing file raises
    // std::filesystem::filesystem_error; a load failure leaves the maps as they were.
    std::vector<std::shared_ptr<DataAsset>> LoadConfigsFromFile(const std::filesystem::path& fileName,
                                                                 const ConfigTypeTable& types = ConfigTypeTable::Global());
    // Builds every object of the packed stream, validates each and runs its after-load hook (in
    // reference-list order), then indexes the config items found in the root array. Returns the
    // other data assets of the root (the locales). Failures: the loader's errors,
    // ObjectValidationException ("Object validation failed. " and the object's text), and
    // InvalidCastException when the root is not an array of data assets; nothing is indexed then.
    std::vector<std::shared_ptr<DataAsset>> LoadConfigsFromPackedStorage(std::span<const std::uint8_t> data,
                                                                          const ConfigTypeTable& types = ConfigTypeTable::Global());
    // Replaces both maps with the items (a later item replaces an earlier one of the same id in the
    // id map; both stay in the class lists), installs the item key-text lookup, and initialises.
    void LoadConfigsFromFixedList(const std::vector<std::shared_ptr<GameItemBase>>& configs);
    // Runs InitGameItem for every item of the id map; a failing one is logged and skipped. Counts
    // one initialisation pass first.
    virtual void InitConfigs();
    // The number of initialisation passes begun in the process (any provider). State that an
    // item's Init publishes beyond the item (Instance holders, registries) remembers the pass it
    // was built in and is void in a later one, so a reload never sees the old configuration's.
    static std::uint64_t InitPass() noexcept { return initPass_.load(std::memory_order_acquire); }
    // The item with that id, or null.
    virtual std::shared_ptr<GameItemBase> GetGameItem(ItemId id) const;
    // The items of the id map, in the order their ids were first added (a live view).
    const std::vector<std::shared_ptr<GameItemBase>>& AllConfigs() const noexcept { return guidList_; }

    // The stored list of items of class T (and classes derived from it), in load order; an empty
    // list when none was loaded.
    template <class T>
    const std::vector<std::shared_ptr<T>>& All() const {
        static const std::vector<std::shared_ptr<T>> empty;
        const auto it = precomputedTypeMap.find(std::type_index(typeid(T)));
        return it == precomputedTypeMap.end() ? empty : *static_cast<const std::vector<std::shared_ptr<T>>*>(it->second.get());
    }
    // The first item of class T, or null.
    template <class T>
    std::shared_ptr<T> First() const {
        const auto& all = All<T>();
        return all.empty() ? nullptr : all.front();
    }
    // The first item of class T for which pred holds, or null.
    template <class T, class Pred>
    std::shared_ptr<T> First(Pred&& pred) const {
        for (const auto& item : All<T>()) {
            if (pred(*item)) return item;
        }
        return nullptr;
    }

    // False when the id already maps to this very item; otherwise maps it, initialises it and
    // returns true. The class lists are not touched.
    bool EditorOnlyUpdateGuid(const std::shared_ptr<GameItemBase>& gameItem);
    // Clears both maps.
    virtual void Dispose();

private:
    void MapId(const std::shared_ptr<GameItemBase>& item);

    std::vector<std::shared_ptr<GameItemBase>> guidList_;
    std::unordered_map<ItemId, std::size_t> guidMap;
    // Class to std::vector<std::shared_ptr<Class>>.
    std::unordered_map<std::type_index, std::shared_ptr<void>> precomputedTypeMap;
    bool lookupInstalled_ = false;
    static inline std::atomic<std::uint64_t> initPass_{0};
};

}  // namespace korv
