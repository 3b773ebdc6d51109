#include "engine/window/detail/driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine::window::detail {

#if defined(__SANITIZE_ADDRESS__)

namespace {

// The libraries whose unloading hides their allocations from the leak check's suppressions.
bool Pinned(const std::string& path) {
    for (const char* part : {"_dri.so", "libgallium", "libLLVM", "libGLX", "libEGL", "libX", "libxcb", "libSDL2"}) {
        if (path.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

void KeepGraphicsLibrariesLoaded() {
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &loaded);
    for (const std::string& path : loaded) {
        // Only a library that is loaded already: NOLOAD makes it stay, never loads another.
        if (Pinned(path)) (void)dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

#else

void KeepGraphicsLibrariesLoaded() {}

#endif

}  // namespace engine::window::detail
