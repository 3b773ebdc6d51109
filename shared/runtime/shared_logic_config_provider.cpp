/*
 * Loads packed configuration in stages: bytes are built into objects, each object is checked and
 * given its after-load call, the root array is split into config items and locales, and the items
 * are indexed and initialised. Indexing comes last, so an exception in an earlier stage leaves the
 * previous maps in use. guidMap holds positions in guidList_, so the two have to change together.
 * The class lists are built separately, and only by LoadConfigsFromFixedList.
 */
#include "shared/runtime/shared_logic_config_provider.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "shared/framework/configloader/config_errors.h"
#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/timing_clock.h"

namespace korv {

SharedLogicConfigProvider::~SharedLogicConfigProvider() {
    // The installed lookup captures this and must not outlive the provider. The flag keeps a
    // provider that never loaded anything from removing a lookup it did not install.
    if (lookupInstalled_) ItemIdExtensions::SetKeyTextLookup({});
}

std::vector<std::shared_ptr<DataAsset>> SharedLogicConfigProvider::LoadConfigsFromFile(const std::filesystem::path& fileName,
                                                                                      const ConfigTypeTable& types) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw std::filesystem::filesystem_error("Could not find file", fileName,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    }
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    return LoadConfigsFromPackedStorage(bytes, types);
}

std::vector<std::shared_ptr<DataAsset>> SharedLogicConfigProvider::LoadConfigsFromPackedStorage(std::span<const std::uint8_t> data,
                                                                                               const ConfigTypeTable& types) {
    Logger::Current().Log("Start loading locales");
    const std::int64_t started = TimingClock::Nanoseconds();
    ConfigLoader loader(data, types);
    ConfigLoadResult loaded = loader.BuildObjects();
    // References between loaded objects do not own them: the whole list is kept alive by every item
    // handed out, so objects referring to each other in a cycle are still freed.
    const auto arena = std::make_shared<ConfigReferenceList>(std::move(loaded.list));
    const ConfigReferenceList& list = *arena;

    // Validation and the hook alternate object by object: if object 5 is rejected, the hooks of
    // objects 0 to 4 have already run. A hook therefore can't rely on later objects having been
    // validated.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* object = std::get_if<ConfigObject>(&list[i]);
        if (object == nullptr) continue;
        if (object->type->asValidator != nullptr) {
            if (auto problem = object->type->asValidator(object->instance.get())->Validate()) {
                throw ObjectValidationException("Object validation failed. " + *problem, static_cast<std::int32_t>(i));
            }
        }
        if (object->type->asDataAsset != nullptr) {
            object->type->asDataAsset(object->instance.get())->AfterLoad();
        }
    }

    const auto* root = std::get_if<ConfigArray>(&list[loaded.root]);
    // The null test on elementType has to come before the IsA call that dereferences it.
    if (root == nullptr || root->primitive || root->elementType == nullptr || !root->elementType->IsA(ConfigType::Of<DataAsset>())) {
        throw InvalidCastException("The root of the packed configuration is not an array of data assets");
    }
    std::vector<std::shared_ptr<GameItemBase>> configs;
    std::vector<std::shared_ptr<DataAsset>> locales;
    const ConfigType& itemBase = ConfigType::Of<GameItemBase>();
    for (const std::int32_t ref : root->refs) {
        const auto* object = std::get_if<ConfigObject>(&list[static_cast<std::size_t>(ref)]);
        if (object == nullptr) continue;
        // CastTo gives null for an object that is not a GameItemBase. The root's element type was
        // checked above, which is why the other branch uses asDataAsset without a null test.
        if (void* item = object->type->CastTo(object->instance.get(), itemBase)) {
            // Aliasing constructor: the pointer addresses the item but shares ownership of arena,
            // so one surviving item keeps the whole list alive.
            configs.emplace_back(arena, static_cast<GameItemBase*>(item));
        } else {
            locales.emplace_back(arena, object->type->asDataAsset(object->instance.get()));
        }
    }
    // Integer division drops the fraction: 2,500,000 ns is logged as 2 ms. Indexing and
    // InitGameItem are not included.
    const std::int64_t elapsed = (TimingClock::Nanoseconds() - started) / 1'000'000;
    Logger::Current().Log(fmt::format("Building objects complete ({} ms) : {} configs, {} locales", elapsed,
                                      configs.size(), locales.size()));
    LoadConfigsFromFixedList(configs);
    return locales;
}

void SharedLogicConfigProvider::MapId(const std::shared_ptr<GameItemBase>& item) {
    // size() is read before the push, so it is the position the new item is about to take. Loading
    // ids 7, 9 and 7 again gives 7 -> 0 and 9 -> 1, with the third item in slot 0; replacing in
    // place keeps the other positions valid.
    const auto [it, added] = guidMap.emplace(item->itemId, guidList_.size());
    if (added) {
        guidList_.push_back(item);
    } else {
        guidList_[it->second] = item;
    }
}

void SharedLogicConfigProvider::LoadConfigsFromFixedList(const std::vector<std::shared_ptr<GameItemBase>>& configs) {
    Logger::Current().Log("Configs reloaded");
    // configs must not be the vector AllConfigs returns, because clearing guidList_ would empty it
    // before the loop.
    guidMap.clear();
    guidList_.clear();
    for (const auto& item : configs) {
        // Kept as loaded (the later item wins the id), but a source that gives one id twice is a fault.
        if (const auto earlier = GetGameItem(item->itemId); earlier && earlier != item) {
            Logger::Current().LogError(fmt::format("Two configs have the item id {}: \"{}\" and \"{}\"; lookups find \"{}\"",
                                                   static_cast<std::int32_t>(item->itemId), earlier->assetName,
                                                   item->assetName, item->assetName));
        }
        // Mapping follows the duplicate check; done first, GetGameItem would return this same item
        // and the earlier one would go unnoticed.
        MapId(item);
    }

    precomputedTypeMap.clear();
    const ConfigType& stop = ConfigType::Of<DataAsset>();
    for (const auto& item : configs) {
        const GameItemBase& object = *item;
        const ConfigType* type = ConfigType::ById(typeid(object));
        // dynamic_cast to void* yields the address of the most derived object, which matches the
        // dynamic type looked up through typeid. The fallback below switches both type and address
        // to GameItemBase, since CastTo needs the two to agree.
        void* exact = dynamic_cast<void*>(item.get());
        if (type == nullptr) {
            // An item class without a description is listed under the item base only.
            type = &ConfigType::Of<GameItemBase>();
            exact = item.get();
        }
        // With Sword derived from Weapon, Weapon from GameItemBase and that from DataAsset, a
        // Sword enters three lists: Sword, Weapon and GameItemBase.
        for (const ConfigType* current = type; current != nullptr && current != &stop; current = current->base) {
            if (current->newList == nullptr) break;
            auto& list = precomputedTypeMap[current->id];
            if (!list) list = current->newList();
            // The list is stored as void, so the class description does the typed append. The
            // address is converted for each class because a base subobject may lie at a different
            // offset.
            current->appendToList(list.get(), item, type->CastTo(exact, *current));
        }
    }

    // Installed before InitConfigs, so key text requested during an item's initialisation already
    // comes from the new maps. A reload replaces the earlier lookup.
    ItemIdExtensions::SetKeyTextLookup([this](ItemId id) -> std::optional<std::string> {
        const auto item = GetGameItem(id);
        if (!item) return std::nullopt;
        return item->itemIdAsString();
    });
    lookupInstalled_ = true;
    // Runs after the id map and class lists are complete, so an item can find any other while
    // initialising, though the other may not be initialised yet.
    InitConfigs();
}

void SharedLogicConfigProvider::InitConfigs() {
    // Counted before the items run, so state they publish during this pass reads this pass's
    // number.
    initPass_.fetch_add(1, std::memory_order_acq_rel);
    // InitGameItem must not lead to a new id being mapped here: growing guidList_ would invalidate
    // the loop's iterators.
    for (const auto& item : guidList_) {
        try {
            item->InitGameItem();
        } catch (const std::exception& error) {
            Logger::Current().LogError("Config initialization failed: " + item->assetName);
            Logger::Current().LogException(error);
        }
    }
}

std::shared_ptr<GameItemBase> SharedLogicConfigProvider::GetGameItem(ItemId id) const {
    const auto it = guidMap.find(id);
    return it == guidMap.end() ? nullptr : guidList_[it->second];
}

bool SharedLogicConfigProvider::EditorOnlyUpdateGuid(const std::shared_ptr<GameItemBase>& gameItem) {
    // Compares object identity, not content. An unknown id yields null and counts as different, so
    // the item is added.
    if (GetGameItem(gameItem->itemId) == gameItem) return false;
    MapId(gameItem);
    // Initialises this one item without counting a new pass; an exception reaches the caller with
    // the item already mapped.
    gameItem->InitGameItem();
    return true;
}

void SharedLogicConfigProvider::Dispose() {
    // The key-text lookup stays installed until destruction and finds no item once the id map is
    // empty. Items still held elsewhere live on through their shared pointers.
    guidMap.clear();
    guidList_.clear();
    precomputedTypeMap.clear();
}

}  // namespace korv
