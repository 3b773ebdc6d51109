#pragma once

namespace tamrows::configs {
class PrecomputedItemsCache;
}

namespace tamrows::configs::detail {

// The items cache's world sources (PrecomputedItemsCache::worldSourcesSource), in this order: the
// recipe of every item a visible recipe of a building's collection gives (the last recipe wins);
// the cash-back energy of the home fuel production's Item fuels (result amount / pointsForResult *
// points, in single precision); the simple productions as the building of their Item reward; the
// obstacles giving an energy item and the map chests giving Item rewards, each listed once per
// item; the animals as the building of their Item recipe rewards (replacing a simple production).
void FillWorldItemSources(PrecomputedItemsCache& cache);

}  // namespace tamrows::configs::detail
