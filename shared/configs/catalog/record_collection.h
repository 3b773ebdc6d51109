#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/item_collection.h"
#include "shared/framework/core/logger.h"

namespace tamrows::configs {

// An item collection of records that learn their config from the key: a record stored as null (or
// as anything but a document) is dropped after the read, with a warning naming `owner` and the key,
// so every record held has its config.
template <class TType, class TRecord>
class RecordCollection : public ItemCollection<TType, std::shared_ptr<TRecord>> {
public:
    RecordCollection(std::string_view owner, bool deleteNonExistingItems)
        : ItemCollection<TType, std::shared_ptr<TRecord>>(deleteNonExistingItems), owner_(owner) {}

    void Deserialize(const korv::BsonReader& reader) override {
        ItemCollection<TType, std::shared_ptr<TRecord>>::Deserialize(reader);
        std::vector<std::shared_ptr<TType>> empty;
        for (const auto& [key, record] : *this) {
            if (!record) empty.push_back(key);
        }
        for (const std::shared_ptr<TType>& key : empty) {
            korv::Logger::Current().LogWarning("[" + std::string(owner_) + "] The record of " + key->itemIdAsString() +
                                               " is stored as null; it is dropped");
            this->Remove(key);
        }
    }

private:
    std::string_view owner_;
};

}  // namespace tamrows::configs
