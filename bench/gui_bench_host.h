/*
 * Installs process-wide GUI state (logger, main thread id, GUI context) around one headless host
 * and clears it again on destruction, so two GuiHost objects must not be alive at once.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/simple_tween.h"
#include "client/kernel/global_scripts.h"
#include "engine/host/host.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/silent_logger.h"

namespace tamrows::bench {

// A headless host in a fresh temporary folder with the GUI context installed, removed when dropped.
struct GuiHost {
    std::filesystem::path path;
    std::unique_ptr<engine::host::Host> host;
    GuiHost() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gui-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in pattern's own buffer, so pattern already names the created
        // folder when it is copied into path.
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(path / "package");
        engine::host::HostOptions options;
        options.runFolder = (path / "run").string();
        options.packageFolder = (path / "package").string();
        host = std::make_unique<engine::host::Host>(options);
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        tamrows::client::GlobalScripts::Destroy();
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        tamrows::client::GuiContext::Install(tamrows::client::GuiContext::Of(*host));
        host->Step(1);
    }
    ~GuiHost() {
        tamrows::client::SimpleTween::Reset();
        tamrows::client::GuiContext::Install(nullptr);
        tamrows::client::GlobalScripts::Destroy();
        tamrows::SharedUtils::mainThread.reset();
        korv::Logger::SetCurrent(nullptr);
        // Left to member destruction, the host would go only after this body, when remove_all has
        // already deleted its folders.
        host.reset();
        std::error_code ignored;
        // With an error_code a failed removal doesn't throw; an exception leaving a destructor
        // would end the process.
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace tamrows::bench
