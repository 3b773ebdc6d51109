/*
 * Puts together fake event screens for tutorial tests, plays taps on them and reads back what the
 * player would see. A test loads its texts first, then builds buttons and lists, then alternates
 * taps with waits that run frames until a condition holds. The current locale is shared beyond
 * this object, so the destructor replaces it.
 */
#include "client/features/tutorials/scenarios/events/tests/support/event_screen_world.h"

#include <algorithm>

#include "client/gui/core/tutorial_text.h"
#include "engine/host/input_script.h"
#include "engine/ui/text_label.h"
#include "shared/localization/locale.h"

namespace tamrows::client::testing {

using engine::core::SceneObject;
using korv::localization::Locale;

// A fresh locale takes the place of the test's own, so its texts don't stay current for whatever
// runs next.
EventScreenWorld::~EventScreenWorld() { Locale::SetLocale(std::make_shared<Locale>("None")); }

void EventScreenWorld::UseTexts(const std::vector<korv::localization::StaticKeyClass>& classes,
                                const std::vector<std::pair<std::string, std::string>>& extra) {
    auto locale = std::make_shared<Locale>("Test");
    for (const korv::localization::StaticKeyClass& type : classes) {
        korv::localization::StaticLocalization::LocalizeStaticKeys(type);
        for (const korv::localization::StaticKeyField& field : type.fields) {
            // Read after LocalizeStaticKeys has named the keys; a field without a key object or a
            // name is skipped.
            if (field.key != nullptr && field.key->key()) locale->locale.push_back({*field.key->key(), field.key->debugValue()});
        }
    }
    for (const auto& [key, text] : extra) locale->locale.push_back({key, text});
    Locale::SetLocale(locale);
}

SceneObject& EventScreenWorld::ButtonIn(SceneObject& parent, const std::string& name, engine::math::Vector2 at) {
    SceneObject& object = Button(name, at);
    object.SetParent(&parent, false);
    return object;
}

std::vector<SceneObject*> EventScreenWorld::List(SceneObject& parent, const std::string& name, int count, engine::ui::ScrollView*& scroll) {
    SceneObject& viewport = w.table().Create(name, &parent);
    viewport.Add<engine::ui::UiRect>().sizeDelta = {200, 100};
    SceneObject& contentObject = w.table().Create(name + " content", &viewport);
    auto& content = contentObject.Add<engine::ui::UiRect>();
    content.sizeDelta = {100.0f * count, 100};
    std::vector<SceneObject*> elements;
    // With a count of 8 the centres run from −350 to 350 in steps of 100, filling the 800-wide
    // content.
    for (int i = 0; i < count; ++i) {
        SceneObject& element = w.table().Create(name + " " + std::to_string(i), &contentObject);
        auto& rect = element.Add<engine::ui::UiRect>();
        rect.sizeDelta = {100, 100};
        // Centred anchors: the content's left end is at −50 × count.
        rect.anchoredPosition = {100.0f * i + 50 - 50.0f * count, 0};
        elements.push_back(&element);
    }
    scroll = &viewport.Add<engine::ui::ScrollView>();
    scroll->vertical = false;
    scroll->content = &content;
    return elements;
}

void EventScreenWorld::TapOn(const std::string& path) {
    engine::host::testing::InputScript script(w.host());
    script.TapOn(path);
    script.Run();
    Frames(2);
}

std::string EventScreenWorld::ShownText() const {
    for (const TutorialText* box : {left, right}) {
        if (box == nullptr || !box->Owner().ActiveInHierarchy()) continue;
        if (const engine::ui::TextLabel* label = box->text.Get()) return label->text();
    }
    return {};
}

bool EventScreenWorld::RunUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before each frame and again after the loop, so one that already
    // holds costs no frame, and it must bear being called again once true.
    for (int i = 0; i < frames && !done(); ++i) Frames(1);
    return done();
}

bool EventScreenWorld::ArrowReaches(const SceneObject* target, int frames) {
    // A null target is refused, or a layer whose arrow has no target would count as a match.
    return RunUntil([this, target] { return target != nullptr && layer->arrowTarget() == target; }, frames);
}

bool EventScreenWorld::Clicked(const std::string& name) const {
    // The match must begin at the line's first character; later text, such as the click's number,
    // is ignored.
    return std::any_of(log.begin(), log.end(), [&name](const std::string& line) { return line.rfind(name + " click", 0) == 0; });
}

}  // namespace tamrows::client::testing
