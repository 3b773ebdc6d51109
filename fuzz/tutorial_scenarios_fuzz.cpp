// Reads arbitrary bytes as the tutorial scenarios asset. A record the reader cannot use may only be
// refused with one ContentError; anything else escaping, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "engine/content/content_error.h"
#include "fuzz/fuzz_check.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader warns of each member it reads past; a run must not print them.
    static const bool quiet = (korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>()), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto asset = tamrows::client::TutorialScenarios::FromJson(text);
        Check(asset != nullptr);
        // Every read limit can be asked; a tutorial never met and without a cooldown may show.
        for (const auto& limit : asset->shownLimits) {
            Check(limit.cooldown.Seconds() > 0 || tamrows::client::TutorialScenarios::CanShow(limit, {}));
            (void)tamrows::client::TutorialScenarios::CanShow(limit, {1, korv::Timestamp::Now()});
        }
    } catch (const engine::content::ContentError&) {
    }
    return 0;
}
