/*
 * Finds a price point's store id through an installed function pointer, so this code needs no
 * definition of Pricepoint.
 */
#include "shared/economy/purchase_data.h"

#include <atomic>

namespace tamrows {

namespace {

std::atomic<std::optional<std::string> (*)(const configs::Pricepoint&)> storeIdReader{nullptr};

}  // namespace

std::optional<std::string> IPurchaseData::StoreIdOf(const configs::Pricepoint* pricepoint) {
    // Loaded once, so the pointer tested below is also the one called, even if another is
    // installed in between.
    const auto reader = storeIdReader.load();
    if (pricepoint == nullptr || reader == nullptr) return std::nullopt;
    return reader(*pricepoint);
}

void IPurchaseData::SetStoreIdReader(std::optional<std::string> (*reader)(const configs::Pricepoint&)) {
    storeIdReader.store(reader);
}

}  // namespace tamrows
