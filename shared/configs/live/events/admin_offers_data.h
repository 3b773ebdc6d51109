#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {

// One administrator offer record of the global administrator offers document, in the least form
// the event rules read: its id and the end of its validity (the end of an administrator run).
class AdminOffer {
public:
    korv::ObjectId id;
    // Not valid after this time.
    korv::Timestamp ttl;

    BOOST_DESCRIBE_CLASS(AdminOffer, (), (id, ttl), (), ())
};

// The global administrator offers document that the backend publishes for all players. One
// current document per process, replaced whole when a new version arrives; never changed by the
// rules. Any thread may read the current document.
class AdminOffersData {
public:
    std::vector<std::shared_ptr<AdminOffer>> list;

    // The first record with the id; null when none.
    const AdminOffer* GetById(const korv::ObjectId& id) const {
        for (const auto& offer : list) {
            if (offer && offer->id == id) return offer.get();
        }
        return nullptr;
    }

    // The current document; an empty one before any was installed.
    static std::shared_ptr<const AdminOffersData> Instance() {
        std::shared_ptr<const AdminOffersData> current = instance_.load();
        return current ? current : std::make_shared<const AdminOffersData>();
    }
    // Replaces the current document (null: an empty one).
    static void SetInstance(std::shared_ptr<const AdminOffersData> document) { instance_.store(std::move(document)); }

    BOOST_DESCRIBE_CLASS(AdminOffersData, (), (list), (), ())

private:
    static inline std::atomic<std::shared_ptr<const AdminOffersData>> instance_;
};

}  // namespace tamrows::configs

// The document and its records are read field by field from the backend's BSON.
template <>
struct korv::SerializationTraits<tamrows::configs::AdminOffer> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};
template <>
struct korv::SerializationTraits<tamrows::configs::AdminOffersData> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};
