#pragma once

namespace tamrows::client {

// Installs the guidance hints into the slots of lower floors: the GUI's scene switch and
// go-to-scene text, the home screens' node hints, help-button and message-box displays and the
// power station hint, the kernel's currency and energy description keys, the stack hints of the
// widgets, the expeditions' map walk-through and the world objects' scene choice, nearest entity,
// map, pointing and build-shop walk-throughs and item hint. Called by the
// expeditions' registration; main thread.
void InstallHintServices();

}  // namespace tamrows::client
