#pragma once

namespace tamrows::configs::detail {

// Installs the A/B rules that lower libraries read through installed sources: the offers' screen
// cooldowns as the A/B tests correct them, for the popup module (PopupNoise::SetScreenCooldownSource).
// Called by the A/B registration; start-up thread.
void InstallAbTestRuleSources();

}  // namespace tamrows::configs::detail
