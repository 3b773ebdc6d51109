#pragma once

namespace korv {
class ConfigTypes;
}

namespace tamrows::configs::detail {

// Declares every A/B test action and test kind; called by the A/B area's registration after the
// test and action bases.
void RegisterAbTestActions(korv::ConfigTypes& configs);
void RegisterAbTestKinds(korv::ConfigTypes& configs);

}  // namespace tamrows::configs::detail
