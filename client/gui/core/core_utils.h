#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/bundles/bundler_utils.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine.h"
#include "engine/loop/routine_runner.h"
#include "shared/framework/core/random.h"

namespace tamrows::client {

// Small shared helpers of the UI: list operations, the shared random generators, guarded callbacks,
// routine handles and the bundle platform's folder name. Main thread unless said otherwise.
class CoreUtils {
public:
    // Appends `value` unless the list holds an equal one; true when appended.
    template <class T>
    static bool AddUnique(std::vector<T>& list, const T& value) {
        if (std::find(list.begin(), list.end(), value) != list.end()) return false;
        list.push_back(value);
        return true;
    }
    // The first index of `item` (by equality), -1 when absent.
    template <class T>
    static int IndexOf(std::span<const T> array, const T& item) {
        const auto it = std::find(array.begin(), array.end(), item);
        return it == array.end() ? -1 : static_cast<int>(it - array.begin());
    }
    // The first index whose element matches, -1 when none.
    template <class T, class Predicate>
        requires std::is_invocable_r_v<bool, Predicate, const T&>
    static int IndexOf(std::span<const T> array, Predicate predicate) {
        const auto it = std::find_if(array.begin(), array.end(), predicate);
        return it == array.end() ? -1 : static_cast<int>(it - array.begin());
    }
    template <class T>
    static bool Contains(std::span<const T> array, const T& item) {
        return IndexOf(array, item) >= 0;
    }
    // The element at `index` held to the list's range; T's default value for an empty list.
    template <class T>
    static T GetClamped(std::span<const T> list, int index) {
        if (list.empty()) return T{};
        const int last = static_cast<int>(list.size()) - 1;
        return list[static_cast<std::size_t>(std::clamp(index, 0, last))];
    }
    // An element at the generator's next integer below the count (DefaultRandom when none is
    // given); T's default value for an empty list, which draws nothing.
    template <class T>
    static T Random(std::span<const T> list, korv::Random* random = nullptr) {
        if (list.empty()) return T{};
        korv::Random& r = random != nullptr ? *random : DefaultRandom();
        return list[static_cast<std::size_t>(r.Next(static_cast<std::int32_t>(list.size())))];
    }
    // Shuffles in place: for i from 1 up, j = next integer below i + 1, swapped when j < i. Fewer
    // than two elements draw nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list, korv::Random* random = nullptr) {
        if (list.size() < 2) return;
        korv::Random& r = random != nullptr ? *random : DefaultRandom();
        for (std::size_t i = 1; i < list.size(); ++i) {
            const auto j = static_cast<std::size_t>(r.Next(static_cast<std::int32_t>(i + 1)));
            if (j < i) std::swap(list[i], list[j]);
        }
    }
    // Calls `callback` when there is one; a failure is logged as an exception and never escapes.
    static void SafeInvoke(const std::function<void()>& callback) noexcept;
    // Stops the routine `handle` names (when it still runs), starts `routine` on `component`
    // through the installed GUI context's runner and stores the new handle.
    static void StartCoroutine(engine::core::Component& component, engine::loop::RoutineHandle& handle,
                               std::shared_ptr<engine::loop::Routine> routine);
    // The text unchanged.
    static std::string Nicify(std::string text) { return text; }
    // The bundle folder name for `platform`: Android and the desktop editors "Android", the iPhone
    // "iOS", the three universal Windows players "Wsa", anything else "Standalone".
    static std::string GetBundlesPlatform(quarnel::bundler::DevicePlatform platform);
    // The same for the platform the client runs on (runningPlatform).
    static std::string GetBundlesPlatform() { return GetBundlesPlatform(runningPlatform); }
    // The platform the client runs on; the headless and desktop players are Linux desktops.
    static inline quarnel::bundler::DevicePlatform runningPlatform = quarnel::bundler::DevicePlatform::LinuxDesktop;

    // The one generator of the main thread, seeded once from the presentation layer's global
    // random generator on first use.
    static korv::Random& DefaultRandom();
    // The calling thread's generator (any thread): seeded from DefaultRandom's seed and a counter
    // of the threads that asked, so a run with the same global seed repeats both.
    static korv::Random& SharedRandom();
    // The seed DefaultRandom took (it is made first when it was not yet).
    static std::int32_t DefaultSeed();
};

}  // namespace tamrows::client
