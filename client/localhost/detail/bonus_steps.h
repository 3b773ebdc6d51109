#pragma once

#include <vector>

#include "client/localhost/local_script.h"

namespace tamrows::client::detail {

// The Tamrower steps of the local script (after the shop's, whose purchases earn the points): the
// first Tamrower step collected once the points reach it, the periodic gift, the one-time
// compensation. Each applies only while it can. Reads the sample configs.
void AddTamrowerSteps(std::vector<ScriptCommand>& script);

// The comeback steps (before the season's end): the clock moved beyond the absence the comeback
// reward needs, the session logged in again, and the reward collected. Only while the account has
// collected none.
void AddComebackSteps(std::vector<ScriptCommand>& script);

// The return-bonus steps (after the comeback's, whose absence ages a fresh account past the day the
// sample promotion asks for): the promotion activated and proceeded with a code the local
// promo-code service accepts. Each applies only while it can.
void AddReturnBonusSteps(std::vector<ScriptCommand>& script);

}  // namespace tamrows::client::detail
