// Reads the bytes as an input-script file. The reader must give steps ordered by frame, each with
// its one action well formed (a non-empty path, a finite point, a known key), or refuse with an
// "[InputScript]" error; nothing else may escape, and reading the same bytes again gives the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/host/script_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::host::ScriptStep;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptStep> steps;
    try {
        steps = engine::host::ReadScriptSteps(text);
    } catch (const engine::host::HostError& error) {
        if (!std::string_view(error.what()).starts_with("[InputScript] ")) std::abort();
        return 0;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& step = steps[i];
        if (i > 0 && steps[i - 1].frame > step.frame) std::abort();
        switch (step.kind) {
            case ScriptStep::Kind::Tap:
                if (step.path.empty()) std::abort();
                break;
            case ScriptStep::Kind::TapAt:
                if (!std::isfinite(step.point.x) || !std::isfinite(step.point.y)) std::abort();
                break;
            case ScriptStep::Kind::Key:
                if (step.key == engine::platform::Key::None) std::abort();
                break;
        }
    }
    if (engine::host::ReadScriptSteps(text) != steps) std::abort();
    return 0;
}
