#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/slot_map.h"
#include "shared/runtime/any_object_wrapper.h"

namespace tamrows::client {

// Client state kept outside the profile, in one BSON document "localStorage" in the persistent data
// folder: one element per storage key, values without type information. Entries stay raw BSON
// until their first typed access; an entry never accessed is written back exactly as it was read.
// Loaded on the first access, saved whole at the save points (every pause). Main thread only.
class LocalStorage {
public:
    using Storage = korv::SlotMap<std::string, korv::AnyObjectWrapper>;

    // The value under key as TValue, loading the storage first. When absent or unreadable as
    // TValue (logged), a value made by initializer (or default-constructed) replaces the entry. The
    // same object is returned by every later access and stays valid for the whole run.
    template <class TValue>
    static TValue& Get(const std::string& key, const std::function<TValue()>& initializer = {}) {
        try {
            Storage& storage = LoadedForAccess();
            if (auto found = storage.find(key); found != storage.end()) {
                if (TValue* value = found->second.template TryGetPtr<TValue>()) return *value;
            }
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
        korv::AnyObjectWrapper wrapper(initializer ? initializer() : korv::New<TValue>::Create());
        TValue* value = wrapper.TryGetPtr<TValue>();
        Replace(key, std::move(wrapper));
        return *value;
    }

    // Writes the whole storage when it was loaded (nothing otherwise), through a temporary file in
    // the same folder renamed over the old one, and logs the time taken as "LocalStorage Save".
    // A failure reaches the caller; the old file and the storage in memory stay as they were.
    static void Save();
    // Empties the storage in memory (values handed out stay valid); the file changes at the next save.
    static void Clear();
    // Nothing; start-up calls it.
    static void Init() {}
    // Loads the storage now when it is not loaded (as the first access does).
    static void LoadData() { (void)Loaded(); }

    // The file: the persistent data folder followed by "/localStorage".
    static std::string Path();
    // Ends the session's storage: drops the loaded storage and every value handed out, so the next
    // access loads the file again (maybe another session's, in another folder). Values handed out
    // become invalid, so a session ends its storage last, once nothing that may hold or ask for a
    // value is left: its connection, its posted work and its global components gone (tests and
    // fuzzing too).
    static void Unload();

private:
    // The storage, loaded from the file on first use: a missing or unreadable file (logged) gives
    // an empty storage.
    static Storage& Loaded();
    // Loaded(), for an access that may change the storage: the next save encodes it again.
    static Storage& LoadedForAccess();
    // Stores the wrapper under key; the replaced one is kept, so values handed out stay valid.
    static void Replace(const std::string& key, korv::AnyObjectWrapper wrapper);
};

// The base of storage classes: TClass derives from LocalStorageData<TClass, TValue> and names
// itself with `static constexpr std::string_view name` and, when nested in another type, that
// type's name as `static constexpr std::string_view owner`; the storage key is owner "." name.
template <class TClass, class TValue>
class LocalStorageData {
public:
    static std::string Key() {
        if constexpr (requires { TClass::owner; }) {
            return std::string(TClass::owner) + "." + std::string(TClass::name);
        } else {
            return std::string(TClass::name);
        }
    }
    // LocalStorage::Get under the class's key.
    static TValue& Get(const std::function<TValue()>& initializer = {}) {
        return LocalStorage::Get<TValue>(Key(), initializer);
    }
};

}  // namespace tamrows::client
