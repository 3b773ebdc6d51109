#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include <chrono>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/config_field_attributes.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/value_range.h"

namespace korv {
class Random;
}

namespace tamrows::configs {
class ExpeditionNode;
class IExpeditionItemProducer;
}  // namespace tamrows::configs

namespace tamrows {

// The static toolbox of the shared game logic: prices and names of stacks, random helpers drawn
// from the request's random source, graph walks, readable time texts and small array helpers. No
// state apart from the client's main thread.
class SharedUtils {
public:
    static constexpr std::string_view StandardDateTimeFormat = "dd.MM.yyyy HH:mm";
    static constexpr std::string_view StandardDateTimeFormatDayOnly = "dd.MM.yyyy";
    // Days, "d", a blank and hours:minutes: two days, five hours and thirty minutes read 2d 05:30.
    static constexpr std::string_view StandardDurationFormat = "d\\d\\ hh\\:mm";

    // Orders file ids ascending: negative when x comes first, 0 when equal, positive after.
    struct FileIdComparer {
        std::int32_t Compare(korv::FileId x, korv::FileId y) const noexcept {
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        bool operator()(korv::FileId x, korv::FileId y) const noexcept { return Compare(x, y) < 0; }
    };
    // Orders 64-bit integers: 1 when x > y, 0 when equal, -1 otherwise.
    struct LongComparer {
        std::int32_t Compare(std::int64_t x, std::int64_t y) const noexcept { return x > y ? 1 : (x == y ? 0 : -1); }
        bool operator()(std::int64_t x, std::int64_t y) const noexcept { return Compare(x, y) < 0; }
    };
    static constexpr FileIdComparer fileIdComparer{};
    static constexpr LongComparer longComparer{};

    // The client's main thread (recorded by the client at start-up); unset on the server.
    static inline std::optional<std::thread::id> mainThread;
    static bool IsMainClientThread() { return mainThread && *mainThread == std::this_thread::get_id(); }

    // Economy --------------------------------------------------------------------------------------
    // The current profile's Inventory::Count(stack).
    static std::int32_t GetCurrentCount(const configs::ItemStack& stack);
    // The premium-cash price, rounded up after single-precision arithmetic; 0 when the stack cannot
    // be bought for cash. Cash and Money: amount / conversion rate; Item: cashCost * amount; Energy:
    // amount / energyForCash; ExpeditionItem: the installed handler's price; WebTokens and every
    // other kind: 0.
    static std::int32_t GetCashCost(const configs::ItemStack& stack);
    // A readable name for logs and failure messages.
    static std::string GetDebugName(const configs::ItemStack& stack);

    // Prerequisites -------------------------------------------------------------------------------
    // True for a null object, else whether its requirement is met. T is any type with a
    // requirement() (IHasPrerequisites and the configs that have one without the interface).
    template <class T>
    static bool Availible(const T* prerequisites) {
        return prerequisites == nullptr || prerequisites->requirement().met();
    }
    // Raises PrerequisitesException (error type 2004) from the object's requirement when it is not
    // met; nothing for a null object. `source` is the config the check runs for (not used).
    static void ThrowIfNotAvailible(const IHasPrerequisites* prerequisites, const void* source = nullptr);

    // Random helpers (from the request's random source; never change the profile) ----------------
    // floor(amount), plus 1 with the probability of the fraction; one draw, made only when the
    // fraction is above 0.
    static std::int32_t FloatToIntRandom(float amount);
    // Uniform in min..max, both included.
    static std::int32_t Random(IntRange range);
    static float Random(FloatRange range);
    // T's default for an empty array, else a uniform element.
    template <class T>
    static T RandomElement(std::span<const T> arr) {
        if (arr.empty()) return T{};
        return arr[static_cast<std::size_t>(NextIndex(static_cast<std::int32_t>(arr.size())))];
    }
    static float NextFloat(korv::Random& random);
    // Box-Muller: mean + sigma * sqrt(-2 ln(max(rng1, smallest float))) * cos(pi * rng2).
    static float NormalDistribution(float mean, float sigma, float rng1, float rng2);
    // The normal approximation of a binomial draw, rounded half to even and clamped to 0..n.
    static std::int32_t BinomialDistribution(std::int32_t n, float p, float rng1, float rng2);

    // Ranges and numbers ---------------------------------------------------------------------------
    // min + (max - min) * clamp(t, 0, 1).
    static float Lerp(IntRange range, float t);
    // value >= min and (max == 0 or value <= max).
    static bool ContainsMaybeOpenRange(IntRange range, std::int32_t value);
    static std::int32_t BitCount(std::int32_t v);

    // Texts ----------------------------------------------------------------------------------------
    // A space before every upper-case letter that does not start a word; "_x" inside a word
    // becomes " X": maxPlayerLifetime reads "max Player Lifetime", max_level "max Level".
    static std::string Nicify(std::string_view text);
    // The member's editor text (its EditorTextAttribute in ConfigFieldTraits<T>), else its name.
    template <class T>
    static std::string GetEditorText(std::string_view member) {
        const korv::EditorTextAttribute* text = korv::FindConfigFieldAttribute<korv::EditorTextAttribute, T>(member);
        return text ? text->text : std::string(member);
    }
    // A UTC calendar time in a custom date format of the invariant culture ("dd.MM.yyyy HH:mm").
    static std::string ToStandardReadableString(std::chrono::sys_seconds dt, std::string_view format);
    // "-" for a null timestamp, else its UTC date in the format followed by " UTC".
    static std::string ToStandardReadableString(korv::Timestamp ts, std::string_view format = StandardDateTimeFormat);
    // The duration in a custom time-span format (the sign is not shown); the standard duration
    // format by default: "<days>d <hh>:<mm>". Throws korv::FormatException for a bad format.
    static std::string ToStandardReadableString(korv::Duration duration, std::string_view format = StandardDurationFormat);
    // "-" for a null timestamp; the time since it followed by " ago", or "in " and the time to it.
    static std::string ToStandardReadableDiffFromNow(korv::Timestamp ts);

    // Arrays -----------------------------------------------------------------------------------------
    // The first `length` elements (-1: all).
    template <class T>
    static std::vector<T> Slice(std::span<const T> arr, std::int32_t length) {
        const std::size_t count = length < 0 ? arr.size() : std::min(arr.size(), static_cast<std::size_t>(length));
        return std::vector<T>(arr.begin(), arr.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // `length` elements from `index` (ArgumentOutOfRangeException outside the array).
    template <class T>
    static std::vector<T> Slice(std::span<const T> arr, std::int32_t index, std::int32_t length) {
        CheckWindow(arr.size(), index, length);
        return std::vector<T>(arr.begin() + index, arr.begin() + index + length);
    }
    // `old` when already of that size; else a new array of that size with as many of old's
    // elements as fit.
    template <class T>
    static std::vector<T> EnsureArraySize(const std::vector<T>* old, std::int32_t size) {
        std::vector<T> result(static_cast<std::size_t>(std::max(size, 0)));
        if (old) {
            if (old->size() == result.size()) return *old;
            std::copy_n(old->begin(), std::min(old->size(), result.size()), result.begin());
        }
        return result;
    }

    // Graph walks ------------------------------------------------------------------------------------
    // Walks in layers from `visited` (layer 0), appending every new neighbour; after layer k has
    // been expanded, nextLayer(k) false stops before layer k + 1 is expanded. Returns `visited`.
    template <class T, class Hash = std::hash<T>>
    static std::vector<T>& BreadthFirstIterate(std::vector<T>& visited,
                                               const std::function<std::vector<T>(const T&, std::int32_t)>& neighbours,
                                               const std::function<bool(std::int32_t)>& nextLayer = {}) {
        if (visited.empty()) return visited;
        std::unordered_set<T, Hash> seen(visited.begin(), visited.end());
        std::int32_t layer = 0;
        std::size_t layerEnd = visited.size();
        for (std::size_t i = 0; i < visited.size(); ++i) {
            if (i == layerEnd) {
                if (nextLayer && !nextLayer(layer)) break;
                layerEnd = visited.size();
                ++layer;
            }
            const T node = visited[i];
            for (const T& next : neighbours(node, layer)) {
                if (seen.insert(next).second) visited.push_back(next);
            }
        }
        return visited;
    }
    // `from` and every node reachable from it, in pre-order.
    template <class T, class Hash = std::hash<T>>
    static std::vector<T> DepthFirstIterate(const T& from, const std::function<std::vector<T>(const T&)>& neighbours) {
        std::vector<T> order;
        std::unordered_set<T, Hash> seen;
        DepthFirstInternal<T, Hash>(from, order, seen, neighbours);
        return order;
    }

private:
    template <class T, class Hash>
    static void DepthFirstInternal(const T& from, std::vector<T>& order, std::unordered_set<T, Hash>& seen,
                                   const std::function<std::vector<T>(const T&)>& neighbours) {
        if (!seen.insert(from).second) return;
        order.push_back(from);
        for (const T& next : neighbours(from)) DepthFirstInternal<T, Hash>(next, order, seen, neighbours);
    }
    static std::int32_t NextIndex(std::int32_t count);
    static void CheckWindow(std::size_t size, std::int32_t index, std::int32_t length);

public:
    // Expedition helpers, defined with the expedition configs (tamrows_configs; only code above
    // them calls these). The list itself when the producer has no expedition item or an empty one;
    // else the list followed by ItemStack::ExpeditionItem(producer's node, amount).
    static std::vector<configs::ItemStack> AppendExpeditionItem(std::span<const configs::ItemStack> list,
                                                                const configs::IExpeditionItemProducer* producer,
                                                                std::int32_t amount);
    // Raises PrerequisitesException with Requirement::ExpeditionNode(node, false) when the node is
    // set and not completed.
    static void ThrowIfNotCompleted(const configs::ExpeditionNode* node);
    // True for a null node, else the node's `completed`.
    static bool IsCompleted(const configs::ExpeditionNode* node);
};

}  // namespace tamrows
