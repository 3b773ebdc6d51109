#pragma once

namespace tamrows::client {

// Installs the guidance hints into the slots of lower floors: the GUI's scene switch and
// go-to-scene text, the home screens' node hints, help-button and message-box displays and the
// power station hint, and the kernel's currency and energy description keys. Called by the
// expeditions' registration; main thread.
void InstallHintServices();

}  // namespace tamrows::client
