#pragma once

#include "client/screens/home/production/need_resources_build_screen.h"
#include "engine/core/object_table.h"

namespace tamrows::client::testing {

// The build screen of a need-resources site loaded as the GUI loads screen templates, built as its
// scene file holds it: the resource row template (its item view "Target", its done mark "Check"
// and its deliver button "Allocate") under "Resources", and the build button "Build". Main thread.
NeedResourcesBuildScreen& LoadBuildScreen(engine::core::ObjectTable& table);

}  // namespace tamrows::client::testing
