/*
 * Checks and describes render targets, and keeps a process-wide pool of temporary ones together
 * with the current target. Temporary hands out a free pool entry that matches exactly or adds a
 * new one; Release only marks the entry free, so the object stays for a later request. The pool
 * has no lock, which is why its use belongs to one thread.
 */
#include "engine/render/render_target.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace engine::render {

RenderTarget::RenderTarget(std::string name_, int width, int height, int depthBits, TargetFormat format)
    : name(std::move(name_)), width_(width), height_(height), depthBits_(depthBits), format_(format) {
    if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
        // The message reads the member `name`, because the parameter `name_` was moved from in the
        // initialiser list.
        throw RenderError("Render target '" + name + "': a side of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels is outside 1 to " + std::to_string(Texture::kMaxSize));
    }
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        throw RenderError("Render target '" + name + "': a depth buffer has 0, 16 or 24 bits, not " + std::to_string(depthBits));
    }
}

namespace {

struct Temporaries {
    struct Entry {
        std::unique_ptr<RenderTarget> target;
        bool inUse = false;
    };
    // Entries own their targets through pointers, so references handed out by Temporary stay valid
    // when the vector grows and moves its entries.
    std::vector<Entry> entries;
    const RenderTarget* current = nullptr;
};

Temporaries& Pool() {
    static Temporaries pool;
    return pool;
}

}  // namespace

int RenderTarget::MipmapCount() const {
    if (!mipmaps) return 1;
    int levels = 1;
    // Halving rounds down, one level a step: a 300 x 200 target goes 300, 150, 75, 37, 18, 9, 4,
    // 2, 1, which is 9 levels.
    for (int side = std::max(width_, height_); side > 1; side /= 2) ++levels;
    return levels;
}

RenderTarget& RenderTarget::Temporary(int width, int height, int depthBits, TargetFormat format) {
    Temporaries& pool = Pool();
    for (Temporaries::Entry& entry : pool.entries) {
        const RenderTarget& t = *entry.target;
        if (!entry.inUse && t.width_ == width && t.height_ == height && t.depthBits_ == depthBits && t.format_ == format) {
            entry.inUse = true;
            // The mipmap settings are public and not part of the match, so the last user's choices
            // are reset to the defaults.
            entry.target->mipmaps = false;
            entry.target->autoGenerateMips = true;
            return *entry.target;
        }
    }
    // A refused size or depth throws here, before the pool is touched.
    auto made = std::make_unique<RenderTarget>("temporary " + std::to_string(width) + " x " + std::to_string(height),
                                               width, height, depthBits, format);
    RenderTarget& target = *made;
    pool.entries.push_back({std::move(made), true});
    return target;
}

void RenderTarget::Release(RenderTarget& target) {
    Temporaries& pool = Pool();
    for (Temporaries::Entry& entry : pool.entries) {
        if (entry.target.get() != &target) continue;
        if (!entry.inUse) throw RenderError("Render target '" + target.name + "' was released already");
        entry.inUse = false;
        // A freed target may go to another user, so it must not stay current.
        if (pool.current == &target) pool.current = nullptr;
        return;
    }
    throw RenderError("Render target '" + target.name + "' is not a temporary target: it cannot be released");
}

bool RenderTarget::InUse(const RenderTarget& target) {
    const auto& entries = Pool().entries;
    return std::any_of(entries.begin(), entries.end(), [&](const Temporaries::Entry& e) { return e.target.get() == &target && e.inUse; });
}

void RenderTarget::SetCurrent(const RenderTarget* target) { Pool().current = target; }

const RenderTarget* RenderTarget::Current() { return Pool().current; }

}  // namespace engine::render
