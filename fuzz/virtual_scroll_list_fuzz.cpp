// Reads the bytes as a script of operations on one virtual scroll list of int rows (with or
// without header, footer, scroll bar and multi-selection): new data with or without a focus,
// scroll-to, raw scrolls, moves, drags with frames between their steps, selections, select-all,
// size changes of the list's rectangle and frames. After every operation the list's invariants
// are checked: the built views show one contiguous run of items, each active and bound to its
// item, the pooled ones inactive and apart from them; at least one view is built while items
// exist; a known scroll limit, the header and the footer go with their end being built. A crash,
// sanitizer report or broken check is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "bench/gui_bench_host.h"
#include "client/gui/components/virtual_scroll_list.h"
#include "client/gui/components/virtual_scroll_list_state.h"
#include "engine/core/object_table.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "fuzz/fuzz_check.h"

namespace {

// Reads the script from the front, so that seeds can be written by hand: integers as two
// little-endian bytes folded into their range, flags as one byte, fractions of a range as two
// bytes; missing bytes read as 0.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : at_(bytes), end_(bytes + size) {}
    std::size_t remaining_bytes() const { return static_cast<std::size_t>(end_ - at_); }
    bool ConsumeBool() { return (Byte() & 1) != 0; }
    template <class T>
    T ConsumeIntegral() {
        return static_cast<T>(Word());
    }
    template <class T>
    T ConsumeIntegralInRange(T lo, T hi) {
        const long long span = static_cast<long long>(hi) - static_cast<long long>(lo) + 1;
        return static_cast<T>(lo + static_cast<long long>(Word()) % span);
    }
    template <class T>
    T ConsumeFloatingPointInRange(T lo, T hi) {
        return lo + (hi - lo) * static_cast<T>(Word()) / static_cast<T>(65535);
    }

private:
    std::uint8_t Byte() { return at_ < end_ ? *at_++ : 0; }
    std::uint16_t Word() {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

class Row final : public engine::core::Component, public tamrows::client::IDataView<int>, public tamrows::client::ISelectable {
public:
    int data = -1;
    bool isSelected = false;
    void SetData(int value) override {
        data = value;
        isSelected = false;
    }
    bool selected() const override { return isSelected; }
    void SetSelected(bool value) override { isSelected = value; }
};

class List final : public tamrows::client::VirtualScrollList<Row, int> {
public:
    tamrows::client::VirtualScrollListMultiSelection<Row, int> multi{*this};
    bool useMulti = false;
    TemporaryState* tempStateContainer() override { return useMulti ? &multi : nullptr; }
};

void CheckInvariants(const List& list) {
    const int count = list.Count();
    const auto& views = list.viewList;
    std::unordered_set<const Row*> seen;
    for (std::size_t k = 0; k < views.size(); ++k) {
        Check(seen.insert(views[k]).second);
        Check(views[k]->Owner().ActiveSelf());
        const int index = list.viewOffset() + static_cast<int>(k);
        Check(index >= 0 && index < count);
        Check(views[k]->data == list.itemData()[static_cast<std::size_t>(index)]);
    }
    for (const Row* pooled : list.viewPool) {
        Check(seen.insert(pooled).second);
        Check(!pooled->Owner().ActiveSelf());
    }
    Check((count == 0) == views.empty());
    const bool startBuilt = !views.empty() && list.viewOffset() == 0;
    const bool endBuilt = !views.empty() && list.viewOffset() + static_cast<int>(views.size()) == count;
    const bool lowKnown = std::isfinite(list.borderLow);
    const bool highKnown = std::isfinite(list.borderHigh);
    // A limit stays known without its end only while the other one is known as well.
    if (count > 0 && lowKnown && !startBuilt) Check(highKnown);
    if (count > 0 && highKnown && !endBuilt) Check(lowKnown);
    if (count > 0 && list.header && list.header->Owner().ActiveSelf()) Check(startBuilt);
    if (count > 0 && list.footer && list.footer->Owner().ActiveSelf()) Check(endBuilt);
    if (list.useMulti) Check(list.multi.GetSelectedCount() <= count);
}

float AnyFloat(Reader& in, float range) {
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return std::numeric_limits<float>::infinity() * (in.ConsumeBool() ? 1.0f : -1.0f);
        default: return in.ConsumeFloatingPointInRange<float>(-range, range);
    }
}

engine::ui::PointerData At(float y) {
    engine::ui::PointerData data;
    data.position = {0, y};
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Reader in(bytes, size);
    // Each input runs in a host of its own: a list, a world and a frame clock that no earlier input
    // has touched, so a finding replays alone.
    tamrows::bench::GuiHost gui;
    auto& table = gui.host->Table();
    auto& object = table.Create("List");
    object.SetActive(false);
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.sizeDelta = {100, in.ConsumeFloatingPointInRange<float>(0, 1000)};
    auto& rowObject = table.Create("Row", &object);
    rowObject.Add<engine::ui::UiRect>().sizeDelta = {100, in.ConsumeFloatingPointInRange<float>(1, 200)};
    List& list = object.Add<List>();
    list.blueprint = &rowObject.Add<Row>();
    const auto options = static_cast<std::uint8_t>(in.ConsumeIntegral<std::uint16_t>());
    list.orientation = (options & 1) != 0 ? List::Orientation::Horizontal : List::Orientation::Vertical;
    list.align = static_cast<List::Align>((options >> 1) & 3);
    list.useMulti = (options & 8) != 0;
    list.gap = in.ConsumeFloatingPointInRange<float>(0, 50);
    list.padding = in.ConsumeFloatingPointInRange<float>(0, 20);
    list.scrollOffsetBefore = in.ConsumeFloatingPointInRange<float>(0, 100);
    list.scrollOffsetAfter = in.ConsumeFloatingPointInRange<float>(0, 100);
    engine::core::SceneObject* bar = nullptr;
    if ((options & 16) != 0) {
        auto& header = table.Create("Header", &object);
        header.Add<engine::ui::UiRect>().sizeDelta = {100, 20};
        list.header = header.Get<engine::ui::UiRect>();
        auto& footer = table.Create("Footer", &object);
        footer.Add<engine::ui::UiRect>().sizeDelta = {100, 30};
        list.footer = footer.Get<engine::ui::UiRect>();
    }
    if ((options & 32) != 0) {
        bar = &table.Create("Bar");
        bar->Add<engine::ui::UiRect>();
        list.scrollbar = &bar->Add<engine::ui::ScrollBar>();
    }
    object.SetActive(true);
    std::vector<int> items;
    for (int steps = 0; steps < 64 && in.remaining_bytes() > 0; ++steps) {
        switch (in.ConsumeIntegralInRange<int>(0, 10)) {
            case 0: {
                const int choice = in.ConsumeIntegralInRange<int>(0, 3);
                const int n = choice == 0 ? 0 : choice == 1 ? 1 : choice == 2 ? in.ConsumeIntegralInRange<int>(2, 60) : 10000;
                items.resize(static_cast<std::size_t>(n));
                const int base = in.ConsumeIntegral<std::int16_t>();
                for (int i = 0; i < n; ++i) items[static_cast<std::size_t>(i)] = base + i;
                list.SetData(items, in.ConsumeIntegralInRange<int>(-2, n + 2));
                break;
            }
            case 1: list.ScrollTo(in.ConsumeIntegralInRange<int>(-5, list.Count() + 5), in.ConsumeBool()); break;
            case 2: {
                const float item = AnyFloat(in, static_cast<float>(list.Count()) + 2);
                list.ScrollRaw(item, AnyFloat(in, 2), in.ConsumeBool());
                break;
            }
            case 3: list.MoveBy(AnyFloat(in, 3000)); break;
            case 4: {
                float y = in.ConsumeFloatingPointInRange<float>(-500, 500);
                engine::ui::PointerData press = At(y);
                list.OnPointerDown(press);
                list.OnBeginDrag(press);
                const int moves = in.ConsumeIntegralInRange<int>(0, 8);
                for (int m = 0; m < moves; ++m) {
                    gui.host->Step(in.ConsumeBool() ? 1.0 / 60 : 0.0);
                    y += in.ConsumeFloatingPointInRange<float>(-300, 300);
                    engine::ui::PointerData moved = At(y);
                    list.OnDrag(moved);
                    CheckInvariants(list);
                }
                engine::ui::PointerData lift = At(y);
                list.OnEndDrag(lift);
                break;
            }
            case 5: list.SetSelectedElement(in.ConsumeIntegralInRange<int>(-2, list.Count() + 2)); break;
            case 6:
                if (list.useMulti) list.multi.SelectAll(in.ConsumeBool());
                break;
            case 7:
                rect.sizeDelta = {100, in.ConsumeFloatingPointInRange<float>(0, 1000)};
                list.OnRectResized();
                break;
            case 8: list.ScrollbarScroll(AnyFloat(in, 1.5f)); break;
            case 9: list.Rebuild(); break;
            default: {
                const int frames = in.ConsumeIntegralInRange<int>(1, 30);
                for (int f = 0; f < frames; ++f) {
                    gui.host->Step(1.0 / 60);
                    CheckInvariants(list);
                }
                break;
            }
        }
        CheckInvariants(list);
    }
    engine::core::Destroy(&object);
    if (bar != nullptr) engine::core::Destroy(bar);
    gui.host->Step(1.0 / 60);
    return 0;
}
