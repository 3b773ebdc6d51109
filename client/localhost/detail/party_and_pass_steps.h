#pragma once

#include <vector>

#include "client/localhost/local_script.h"

namespace tamrows::client::detail {

// The party, the season ticket and the passport steps of the local script (after the shop's): a
// party with Mira started, its progress reported and finished as Good, paying relation points to
// her record; the season's ticket and the passport bought through local play's billing (each
// announced, then paid in the store); the bought passport's opening exercise completed. Each
// applies only while it can and once, so a continued profile repeats none. Reads the sample
// configs.
void AddPartyAndPassSteps(std::vector<ScriptCommand>& script);

}  // namespace tamrows::client::detail
