#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "client/features/events/core/game_event_screen.h"
#include "client/features/events/core/tests/support/event_screen_world.h"

namespace tamrows::client::testing {

// The tabs of a tabbed event screen laid out as its scene file does: the screen's selection group,
// a "Tabs" bar of N tab buttons and "Pages" of N pages, tab i showing page i. The test puts its
// widgets on the pages (`Page(i)`).
template <std::size_t N>
class EventScreenTabs {
public:
    // Builds the tabs on screen `s` (its object `o`), inside the parts function of Screen.
    template <class Screen>
    void Build(EventScreenWorld& w, Screen& s, engine::core::SceneObject& o) {
        s.selectedTab = &o.Add<GameEventTabSelection>();
        engine::core::SceneObject& bar = w.Object("Tabs", o);
        engine::core::SceneObject& pages = w.Object("Pages", o);
        for (std::size_t i = 0; i < N; ++i) {
            engine::core::SceneObject& page = w.Object("Page " + std::to_string(i), pages);
            // The tab's fields are read before its creation hook, which deselects it.
            engine::core::SceneObject& button = w.Object("Tab " + std::to_string(i), bar);
            button.SetActive(false);
            button.Add<engine::ui::UiRect>();
            tabs_[i] = &button.Add<SelectedTab>();
            tabs_[i]->tabBody = &page;
            button.SetActive(true);
        }
    }
    SelectedTab* operator[](std::size_t i) const { return tabs_[i]; }
    engine::core::SceneObject& Page(std::size_t i) const { return *tabs_[i]->tabBody.Get(); }
    static constexpr std::size_t size() { return N; }
    // The index of the screen's selected tab, -1 for none of these.
    template <class Screen>
    int Selected(const Screen& screen) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (screen.GetSelected() == tabs_[i]) return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::array<SelectedTab*, N> tabs_{};
};

}  // namespace tamrows::client::testing
