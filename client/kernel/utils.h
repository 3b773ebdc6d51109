#pragma once

#include <optional>
#include <span>
#include <string>

#include "client/kernel/global_scripts.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "shared/localization/ilkey.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::client {

// General client utilities that need no scene graph. Main thread only.
class Utils {
public:
    // The component T on the hidden global object "Global scripts", added when missing.
    template <class T>
    static T& GetGlobalScript() {
        return GlobalScripts::Get().GetOrAdd<T>();
    }

    // The wait a routine yields to resume after the current frame has been drawn; none in batch
    // mode (Engine::BatchMode: no graphics, so no frame is drawn), where a routine resumes next frame.
    static std::optional<WaitEndOfFrame> EndOfFrameWait() {
        if (Engine::BatchMode()) return std::nullopt;
        return WaitEndOfFrame{};
    }

    // True the first time for a flag the current profile's ProfileExtra has not set: then sends
    // ProfileExtra::SetFlagRequest (flag, true) without waiting and remembers the flag for this
    // profile, so a request still queued or unanswered does not answer true again. False without a
    // current profile.
    static bool ShouldDoOnce(ProfileFlag flag);
    // Forgets the flags requested (re-initialisation, tests).
    static void ResetRequestedFlags();

    // None when the key or its text is missing or every character is an ASCII letter, a digit,
    // "." or "_"; else the text naming the first other character.
    static std::optional<std::string> ValidateLocKey(const korv::localization::ILkey* key);

    // The sum of the straight distances between consecutive corners; 0 for fewer than 2.
    static float Distance(std::span<const engine::math::Vector3> corners);
    // The colour with its alpha replaced.
    static engine::math::Color WithAlpha(engine::math::Color colour, float alpha) {
        colour.a = alpha;
        return colour;
    }
    static bool IsNormalEditor() { return false; }
};

}  // namespace tamrows::client
