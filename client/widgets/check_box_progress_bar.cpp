/*
 * Both fills turn two counts into a list of booleans, the on boxes first, and pass it to
 * SimpleList; an element's SetData then dresses one box from one boolean.
 */
#include "client/widgets/check_box_progress_bar.h"

#include <algorithm>

namespace tamrows::client {

namespace {

// A zero or negative count appends nothing.
void Append(std::vector<bool>& states, int count, bool on) {
    for (int i = 0; i < count; ++i) states.push_back(on);
}

}  // namespace

void CheckBoxProgressBarElement::SetData(bool on) {
    if (engine::ui::SpriteImage* target = image.Get()) {
        // Without a sprite for this state the image keeps the one it has, and just the colour
        // changes.
        if (const engine::render::Sprite* sprite = on ? spriteOn.get() : spriteOff.get()) target->sprite = sprite;
        target->color = on ? colorOn : colorOff;
    }
    if (engine::core::SceneObject* object = stateOn.Get()) object->SetActive(on);
    if (engine::core::SceneObject* object = stateOff.Get()) object->SetActive(!on);
}

void CheckBoxProgressBar::SetData(int collected, int total) {
    static std::vector<bool> states;
    states.clear();
    // 7 of 5 gives five boxes on; 3 of 5 gives three on and two off.
    Append(states, std::min(collected, total), true);
    if (collected < total) Append(states, total - collected, false);
    SimpleList::SetData(states);
}

void CheckBoxProgressBarElementExtensions::SetData(SimpleList<CheckBoxProgressBarElement>& list, int progress,
                                                   int total) {
    static std::vector<bool> states;
    states.clear();
    Append(states, progress, true);
    // 7 of 5 gives seven boxes on here, as the -2 adds none.
    Append(states, total - progress, false);
    list.SetData(states);
}

}  // namespace tamrows::client
