#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/localhost/detail/stored_modules.h"
#include "tools/soak/generators/generator.h"

namespace tamrows::soak {

// One request a move built and whether the profile as it stands lets it succeed.
struct Candidate {
    SoakRequest request;
    bool fits = true;
};

// A kind of request of one module: built from the stored profile and the configs, or none when the
// profile or the content gives it nothing to aim at.
using Move = std::function<std::optional<Candidate>(GeneratorContext& context)>;

// A candidate of the request object.
template <class TRequest>
Candidate Fits(const TRequest& request, bool fits = true) {
    return Candidate{SoakRequest::Of(request), fits};
}

// The generator of one module over its moves. Next tries a few drawn moves and sends the first
// candidate that fits; now and then (the seed's share of failures) it sends one that does not fit
// instead, built to fail.
class MovesGenerator final : public ModuleGenerator {
public:
    MovesGenerator(std::string module, std::int32_t weight, std::vector<Move> moves)
        : module_(std::move(module)), weight_(weight), moves_(std::move(moves)) {}

    const std::string& module() const override { return module_; }
    std::int32_t weight() const override { return weight_; }
    std::optional<SoakRequest> Next(GeneratorContext& context) override;

private:
    std::string module_;
    std::int32_t weight_;
    std::vector<Move> moves_;
};

// The stored module of that class (a new one before the player has it), read once per step.
template <class TModule>
const TModule& Stored(const GeneratorContext& context, const char* name) {
    std::shared_ptr<void>& decoded = context.decoded[name];
    if (!decoded) decoded = std::make_shared<TModule>(client::detail::ReadModule<TModule>(context.profile, name));
    return *static_cast<const TModule*>(decoded.get());
}

// A drawn element of a non-empty sequence.
template <class TSequence>
const auto& PickOf(GeneratorContext& context, const TSequence& sequence) {
    auto at = std::begin(sequence);
    std::advance(at, context.Pick(static_cast<std::int32_t>(std::size(sequence))));
    return *at;
}

}  // namespace tamrows::soak
