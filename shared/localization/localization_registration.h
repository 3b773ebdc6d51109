#pragma once

namespace korv::localization {

// Registers the localization with the framework, from the one start-up path before the reflection
// start-up pass runs: the library "Korv.Localization" with its static key classes (named by every
// pass), the localized long text of korv::Duration (the format without zero parts), and the
// clean-up of destroyed locale listeners on each shared initialisation. Start-up thread; calling
// it again only registers the library again.
void RegisterLocalization();

}  // namespace korv::localization
