// Decodes the bytes as an animation clip, as a bundle's "anim.clip" asset is read, and samples it
// before its start, at its start, at its length and past it. The decode must give a clip of a
// finite, non-negative length whose events are sorted by time, or refuse the bytes with an
// AnimError, never crash; every local time must lie inside [0, length].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/anim/anim_error.h"
#include "engine/anim/clip.h"
#include "engine/core/object_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::anim::Clip;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Clip clip;
    try {
        clip = Clip::FromJson(bytes, "fuzz");
    } catch (const engine::anim::AnimError&) {
        return 0;
    }
    if (!std::isfinite(clip.length) || clip.length < 0) std::abort();
    for (std::size_t i = 1; i < clip.events.size(); ++i) {
        if (clip.events[i].time < clip.events[i - 1].time) std::abort();
    }
    engine::core::ObjectTable table;
    engine::core::SceneObject& root = table.Create("Root");
    table.Create("Child", &root);
    for (const float time : {-1.0f, 0.0f, clip.length, clip.length * 2 + 1}) {
        const float local = clip.LocalTime(time);
        if (!(local >= 0 && local <= clip.length)) std::abort();
        clip.SampleInto(root, time);
    }
    return 0;
}
