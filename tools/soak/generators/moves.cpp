#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

// Drawn moves tried before the module gives up for this step.
constexpr std::int32_t kTries = 4;

}  // namespace

std::optional<SoakRequest> MovesGenerator::Next(GeneratorContext& context) {
    if (moves_.empty()) return std::nullopt;
    // The run's share of this module's requests is built to fail: a candidate that does not fit.
    const bool toFail = context.Chance(context.failShare);
    for (std::int32_t attempt = 0; attempt < kTries; ++attempt) {
        std::optional<Candidate> candidate = PickOf(context, moves_)(context);
        if (!candidate || candidate->fits == toFail) continue;
        candidate->request.builtToFail = toFail;
        return std::move(candidate->request);
    }
    return std::nullopt;
}

}  // namespace tamrows::soak
