#include "shared/configs/catalog/world/cloud_grid.h"

namespace tamrows::configs {

const CloudGrid& CloudGrid::Empty() {
    static const CloudGrid empty;
    return empty;
}

}  // namespace tamrows::configs
