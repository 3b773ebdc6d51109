/*
 * Keeps one list of the live attachments' gates so that WakeAll reaches them; a gate enters on
 * construction and leaves on destruction.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <vector>

#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

std::vector<core::Signal<>::Gate*>& Gates() {
    static std::vector<core::Signal<>::Gate*> gates;
    return gates;
}

}  // namespace

UiLayoutAttachment::UiLayoutAttachment(loop::FrameLoop& loop) {
    gate_ = loop.AttachAsleep(loop::Phase::Layout, [this] {
        if (!UiLayout::Run()) gate_.Sleep();
    });
    Gates().push_back(&gate_);
    // WakeAll reaches only gates already listed, so canvases enabled earlier need this wake.
    if (!core::EnabledSet<Canvas>::Members().empty()) gate_.Wake();
}

UiLayoutAttachment::~UiLayoutAttachment() {
    auto& gates = Gates();
    gates.erase(std::remove(gates.begin(), gates.end(), &gate_), gates.end());
}

void UiLayoutAttachment::WakeAll() {
    for (core::Signal<>::Gate* gate : Gates()) gate->Wake();
}

}  // namespace engine::ui
