#pragma once

namespace korv {

class Profile;

// Told each time Profile::SetCurrent runs, on the thread that ran it, with the profile made current
// there (null: none). The current profile is per thread, so a listener that cares about one thread
// checks which thread it is on.
using CurrentProfileListener = void (*)(Profile* profile) noexcept;

// Installs the one listener (null: none). Any thread; a listener being replaced may still be called
// once by a SetCurrent running at the same time, so it must stay callable.
void SetCurrentProfileListener(CurrentProfileListener listener) noexcept;

}  // namespace korv
