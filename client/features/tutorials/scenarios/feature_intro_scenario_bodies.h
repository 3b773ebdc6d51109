#pragma once

namespace tamrows::client {

// Files the bodies of the feature introduction scenarios: the fountain of time and its
// invitation side, the gifts, the merchant, the plane and the research station (called by
// InstallTutorialScenarios).
void InstallFeatureIntroScenarios();

}  // namespace tamrows::client
