#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/soak/generators/generator.h"

namespace tamrows::configs {
class ItemData;
}

namespace tamrows::soak {

// The inventory's own requests: an item bought for cash (one the player cannot afford now and
// then), part of a held item sold (more than is held now and then) and a level-up while the
// experience allows it.
class InventoryGenerator final : public ModuleGenerator {
public:
    InventoryGenerator();

    const std::string& module() const override { return module_; }
    std::int32_t weight() const override { return 12; }
    std::optional<SoakRequest> Next(GeneratorContext& context) override;

private:
    std::string module_;
    std::vector<std::shared_ptr<configs::ItemData>> buyable_;
};

}  // namespace tamrows::soak
