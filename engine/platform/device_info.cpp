/*
 * Fills in the device facts either from the options or from Linux itself: system calls, /proc,
 * /sys and the environment. On the desktop a fact that cannot be read keeps a default or fallback
 * and the rest go on, whereas an identifier that cannot be stored throws. Both ways end in
 * UniqueIdentifier, which reuses the stored id or makes and stores a new one.
 */
#include "engine/platform/device_info.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>

#include <sys/utsname.h>
#include <unistd.h>

#include "engine/platform/detail/whole_file.h"

namespace engine::platform {
namespace {

bool IsDeviceId(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// The value of the first "name : value" line of /proc/cpuinfo with that name.
std::string CpuInfo(std::string_view name) {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        // The name is padded with tabs before the colon, hence the trim. The kernel repeats these
        // lines for each processor, and the first match answers for the whole machine.
        if (colon != std::string::npos && Trim(std::string_view(line).substr(0, colon)) == name) {
            return Trim(std::string_view(line).substr(colon + 1));
        }
    }
    return {};
}

// A default route in the kernel's table means a network is reachable; a desktop's is local.
int DesktopReachability() {
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        // Destinations are printed in hex, so a row starting "eth0 00000000" is a default route;
        // one on loopback does not count.
        if (fields >> iface >> destination && destination == "00000000" && iface != "lo") {
            return DeviceInfo::LocalNetwork;
        }
    }
    return DeviceInfo::NotReachable;
}

}  // namespace

std::string DeviceInfo::UniqueIdentifier(Folders& folders) {
    const std::string path = folders.Persistent() + "/device_id";
    // A limit of 64 is enough to tell that a file is longer than an id. The check is exact: 32
    // digits followed by a newline make 33 characters, so that file is replaced by a new id.
    if (const auto kept = detail::ReadWholeFile(path, 64); kept && IsDeviceId(*kept)) return *kept;
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id(32, '0');
    for (char& c : id) c = "0123456789abcdef"[digit(device)];
    if (const std::string error = detail::WriteWholeFile(path, id); !error.empty()) {
        // An id that was not stored would differ on the next run, so none is returned.
        throw FolderError("cannot keep the device id in " + path + ": " + error);
    }
    return id;
}

DeviceInfo DeviceInfo::Headless(const PlatformOptions& options, Folders& folders) {
    DeviceInfo info;
    info.deviceName = options.deviceName;
    info.deviceModel = options.deviceModel;
    info.operatingSystem = options.operatingSystem;
    info.operatingSystemVersion = options.operatingSystemVersion;
    info.processorType = options.processorType;
    info.processorCount = options.processorCount;
    info.processorFrequency = options.processorFrequency;
    info.systemMemorySize = options.systemMemorySize;
    info.networkReachability = options.reachability;
    info.region = options.region;
    info.deviceUniqueIdentifier = UniqueIdentifier(folders);
    return info;
}

DeviceInfo DeviceInfo::Desktop(Folders& folders) {
    DeviceInfo info;
    char host[256] = {};
    // The last byte is held back and stays zero, so a name cut to fit is still terminated.
    if (::gethostname(host, sizeof host - 1) == 0) info.deviceName = host;
    info.deviceModel = FirstLine("/sys/class/dmi/id/product_name");
    if (info.deviceModel.empty()) info.deviceModel = "Linux desktop";
    struct utsname uts {};
    if (::uname(&uts) == 0) {
        info.operatingSystem = uts.sysname;
        info.operatingSystemVersion = uts.release;
    } else {
        info.operatingSystem = "Linux";
    }
    info.processorType = CpuInfo("model name");
    // hardware_concurrency gives 0 when the count is unknown.
    info.processorCount = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const std::string mhz = CpuInfo("cpu MHz");
    double value = 0;
    std::from_chars(mhz.data(), mhz.data() + mhz.size(), value);
    // Text that does not parse leaves 0, and "2400.000" gives 2400. The clamp keeps the value
    // within int before the cast.
    info.processorFrequency = static_cast<int>(std::lround(std::clamp(value, 0.0, 1e6)));
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // Widened before multiplying, in case long has 32 bits: 4194304 pages of 4096 bytes give
        // 16384 MB.
        info.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    }
    info.networkReachability = DesktopReachability();
    info.region = EnvironmentRegion();
    info.deviceUniqueIdentifier = UniqueIdentifier(folders);
    return info;
}

std::string DeviceInfo::RegionOf(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view region = locale.substr(underscore + 1);
    // "ru_RU.UTF-8" has become "RU.UTF-8" and is cut to "RU"; without '.' or '@' the whole rest
    // stays. "es_419" leaves three characters and so gives "".
    region = region.substr(0, region.find_first_of(".@"));
    if (region.size() != 2) return {};
    std::string out;
    for (const char c : region) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string DeviceInfo::EnvironmentRegion() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable set decides even when it names no region: LC_ALL=C with
        // LANG=ru_RU.UTF-8 gives "". An empty variable counts as unset.
        if (value != nullptr && *value != '\0') return RegionOf(value);
    }
    return {};
}

}  // namespace engine::platform
