#pragma once

#include <string>
#include <vector>

#include "client/localhost/local_script.h"
#include "tools/soak/generators/generator.h"

namespace tamrows::soak {

// The requests of one module that local play's scripted session sends, each with the script's own
// test of whether it applies to the profile as it stands and its preparation from that profile.
// Next tries a few drawn commands and sends the first that applies; now and then (5 in 100) it
// sends one that does not apply instead, built to fail. Commands that move the test account's
// clock are left out: the soak moves the clock itself.
class ScriptGenerator final : public ModuleGenerator {
public:
    ScriptGenerator(std::string module, std::vector<client::ScriptCommand> commands, std::int32_t weight);

    const std::string& module() const override { return module_; }
    std::int32_t weight() const override { return weight_; }
    std::optional<SoakRequest> Next(GeneratorContext& context) override;

    // The script of the device id, grouped by module in the script's order (the login and the clock
    // moves left out).
    static std::vector<ScriptGenerator> FromScript(const std::string& deviceId);

private:
    std::string module_;
    std::vector<client::ScriptCommand> commands_;
    std::int32_t weight_;
};

}  // namespace tamrows::soak
