#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/kernel/local_storage.h"
#include "client/kernel/local_storage_set.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/timestamp.h"

// The kernel's three small local stores. Main thread only.
namespace tamrows::client {

// When each screen (by key) was last opened; stored as "LastScreenOpenTimer.Storage".
class LastScreenOpenTimer {
public:
    using Map = korv::SlotMap<std::string, korv::Timestamp>;
    struct Storage : LocalStorageData<Storage, Map> {
        static constexpr std::string_view owner = "LastScreenOpenTimer";
        static constexpr std::string_view name = "Storage";
    };

    static Map& Instance() { return Storage::Get(); }
    // The stored time, Timestamp::Null when absent.
    static korv::Timestamp Get(const std::string& key);
    // Stores Timestamp::Now().
    static void SetCurrent(const std::string& key);
    static void Set(const std::string& key, korv::Timestamp time);
    // False when absent; else whether the stored time's day is not before today's, both in the
    // current profile's time zone (none: UTC).
    static bool IsCurrentDay(const std::string& key);
};

// The last shown progress value of a config item or of one of its components; stored as
// "LastProgress.StorageGIC". A component's key is its packed id (its file id in the upper 32
// bits, its item's id in the lower), an item's key is its id widened, so the two never meet.
class LastProgress {
public:
    using Map = korv::SlotMap<std::int64_t, std::int32_t>;
    struct StorageGIC : LocalStorageData<StorageGIC, Map> {
        static constexpr std::string_view owner = "LastProgress";
        static constexpr std::string_view name = "StorageGIC";
    };

    static Map& InstanceGIC() { return StorageGIC::Get(); }
    static std::int64_t ComponentKey(korv::ItemId item, korv::FileId component) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(component)) << 32) |
                                         static_cast<std::uint32_t>(item));
    }
    static std::int64_t ItemKey(korv::ItemId item) { return static_cast<std::int32_t>(item); }

    // The stored value of the item, or of its component.
    static bool TryGet(korv::ItemId item, std::int32_t& value) { return TryGetKey(ItemKey(item), value); }
    static bool TryGet(korv::ItemId item, korv::FileId component, std::int32_t& value) {
        return TryGetKey(ComponentKey(item, component), value);
    }
    static void Set(korv::ItemId item, std::int32_t value) { InstanceGIC().insert_or_assign(ItemKey(item), value); }
    static void Set(korv::ItemId item, korv::FileId component, std::int32_t value) {
        InstanceGIC().insert_or_assign(ComponentKey(item, component), value);
    }

private:
    static bool TryGetKey(std::int64_t key, std::int32_t& value);
};

// The element file ids last shown for a component, by its packed id; stored as
// "LastProgressElements.StorageGIC".
class LastProgressElements {
public:
    using Set = LocalStorageSet<korv::FileId>;
    using Map = korv::SlotMap<std::int64_t, Set>;
    struct StorageGIC : LocalStorageData<StorageGIC, Map> {
        static constexpr std::string_view owner = "LastProgressElements";
        static constexpr std::string_view name = "StorageGIC";
    };

    static Map& InstanceGIC() { return StorageGIC::Get(); }
    // True only when an entry exists and holds a set (its list is present). The set is valid until
    // the next entry is added.
    static bool TryGet(korv::ItemId item, korv::FileId component, Set*& set);
    // The component's set, created empty when absent; valid until the next entry is added.
    static Set& Get(korv::ItemId item, korv::FileId component);
};

}  // namespace tamrows::client
