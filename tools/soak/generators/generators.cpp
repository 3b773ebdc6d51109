#include <memory>

#include "tools/soak/generators/generator.h"
#include "tools/soak/generators/inventory_generator.h"
#include "tools/soak/generators/script_generator.h"

namespace tamrows::soak {

std::vector<std::unique_ptr<ModuleGenerator>> MakeGenerators(const std::string& deviceId) {
    std::vector<std::unique_ptr<ModuleGenerator>> generators;
    generators.push_back(std::make_unique<InventoryGenerator>());
    for (ScriptGenerator& script : ScriptGenerator::FromScript(deviceId)) {
        // The inventory's requests of the script are among those of its own generator.
        if (script.module() == "Inventory") continue;
        generators.push_back(std::make_unique<ScriptGenerator>(std::move(script)));
    }
    return generators;
}

}  // namespace tamrows::soak
