/*
 * Implements the shared UI helpers that need more than a header template: guarded callbacks,
 * routine restarts, bundle folder names and the random generators. DefaultRandom builds one
 * generator from the global random value and publishes its seed through an atomic; SharedRandom
 * derives a separate generator for each thread from that seed, so threads never share generator
 * state.
 */
#include "client/gui/core/core_utils.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>

#include "client/gui/core/gui_context.h"
#include "engine/math/global_random.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

struct DefaultGenerator {
    std::int32_t seed;
    korv::Random random;
};

// The seed is stored beside the generator so that it can be published later; building it draws one
// value from the global generator.
DefaultGenerator& Default() {
    static DefaultGenerator generator = [] {
        const auto seed = static_cast<std::int32_t>(engine::math::GlobalRandom::Value() * 2147483647.0f);
        return DefaultGenerator{seed, korv::Random(seed)};
    }();
    return generator;
}

// The seed is read on the main thread (DefaultRandom's first use); other threads only read it
// once it is published.
std::once_flag seedOnce;
// Reads 0 until the first DefaultRandom call has stored the seed.
std::atomic<std::int32_t> publishedSeed{0};
std::atomic<std::int32_t> threadCounter{0};

}  // namespace

void CoreUtils::SafeInvoke(const std::function<void()>& callback) noexcept {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    } catch (...) {
        korv::Logger::Current().LogError("SafeInvoke: a callback threw a non-standard exception");
    }
}

void CoreUtils::StartCoroutine(engine::core::Component& component, engine::loop::RoutineHandle& handle,
                               std::shared_ptr<engine::loop::Routine> routine) {
    auto& runner = GuiContext::Current().routines();
    // Stopped before the handle is overwritten, since the old routine could not be reached through
    // it afterwards.
    if (handle) runner.Stop(handle);
    handle = runner.Start(component, std::move(routine));
}

std::string CoreUtils::GetBundlesPlatform(quarnel::bundler::DevicePlatform platform) {
    using quarnel::bundler::DevicePlatform;
    switch (platform) {
        case DevicePlatform::Android:
        case DevicePlatform::MacEditor:
        case DevicePlatform::WindowsEditor:
        case DevicePlatform::LinuxEditor:
            return "Android";
        case DevicePlatform::IPhone:
            return "iOS";
        case DevicePlatform::UniversalWindowsX86:
        case DevicePlatform::UniversalWindowsX64:
        case DevicePlatform::UniversalWindowsArm:
            return "Wsa";
        default:
            return "Standalone";
    }
}

korv::Random& CoreUtils::DefaultRandom() {
    auto& generator = Default();
    std::call_once(seedOnce, [&] { publishedSeed.store(generator.seed, std::memory_order_release); });
    return generator.random;
}

std::int32_t CoreUtils::DefaultSeed() {
    // Called for its side effect of publishing the seed before it is read.
    DefaultRandom();
    return publishedSeed.load(std::memory_order_acquire);
}

korv::Random& CoreUtils::SharedRandom() {
    thread_local std::optional<korv::Random> random;
    if (!random) {
        // Relaxed order is enough, as only the uniqueness of the number matters. Numbers follow
        // the order in which threads first ask.
        const std::int32_t index = threadCounter.fetch_add(1, std::memory_order_relaxed);
        // Unsigned arithmetic wraps without undefined behaviour, and the mask below keeps the seed
        // non-negative. Seed 100 and index 2 give 100 * 31 + 2 = 3102.
        const auto mixed = static_cast<std::uint32_t>(publishedSeed.load(std::memory_order_acquire)) * 31u +
                           static_cast<std::uint32_t>(index);
        random.emplace(static_cast<std::int32_t>(mixed & 0x7FFFFFFFu));
    }
    return *random;
}

}  // namespace tamrows::client
