/*
 * Draws one day of the daily bonus and handles its tap. SetData compares the cell's day with the
 * profile's reward day and stores canCollect, which OnPointerClick later relies on.
 */
#include "client/features/retention/daily/daily_bonus_item.h"

#include <algorithm>
#include <cstddef>

#include "client/features/retention/daily/daily_bonus_screen.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The entry of a per-day list for a day, the index clamped into the list; null for an empty list.
template <class T>
const T* DailyBonusDayEntry(const std::vector<T>& list, std::int32_t day) {
    // Days beyond the list reuse its last entry: with 3 entries, day 5 gives index 2, and day -1
    // gives index 0.
    if (list.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(list.size()) - 1;
    return &list[static_cast<std::size_t>(std::clamp(day, 0, last))];
}

}  // namespace

korv::localization::StaticKeyClass DailyBonusItem::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "DailyBonusItem";
    type.fields = {StaticKeyField::Key("DayKey", DayKey)};
    return type;
}

void DailyBonusItem::SetData(Data data) {
    day = data.second;
    const modules::DailyBonus* bonus = korv::Profile::current() != nullptr ? &modules::DailyBonus::InstanceReadonly() : nullptr;
    // With today at 3, cell 2 shows as collected, cell 3 is collectable if the reward can be
    // taken, and cell 4 is neither. Without a profile today is 0 and canCollect is false.
    const std::int32_t today = bonus != nullptr ? bonus->GetRewardDayNumber() : 0;
    canCollect = bonus != nullptr && day == today && bonus->canTakeReward();
    if (engine::core::SceneObject* state = activeState.Get()) state->SetActive(canCollect);
    if (engine::core::SceneObject* state = collectedState.Get()) state->SetActive(day < today);
    if (canCollect) {
        (void)activeAnim.Play();
    } else {
        activeAnim.Stop();
    }
    if (ItemStackView* view = item.Get()) view->SetData(data.first);
    // Days count from zero, so day 0 is titled with 1.
    if (LText* label = dayTitle.Get()) label->SetText(DayKey[day + 1]);
    if (engine::ui::SpriteImage* image = background.Get()) {
        // An empty list or unset sprite leaves the present background in place.
        if (const SpriteField* sprite = DailyBonusDayEntry(backgroundsSprites, day); sprite != nullptr && *sprite) {
            image->sprite = sprite->get();
            image->MarkMeshDirty();
        }
        if (const engine::math::Color* color = DailyBonusDayEntry(outlineTextColors, day)) {
            for (engine::ui::OutlineEffect* outline : {dayTextOutline.Get(), valueTextOutline.Get()}) {
                if (outline != nullptr) outline->outlineColor = *color;
            }
        }
    }
}

void DailyBonusItem::OnPointerClick(engine::ui::PointerData&) {
    if (!canCollect) return;
    // The tap does not request the reward here; it closes the owning screen.
    if (DailyBonusScreen* screen = owner()) screen->Close();
}

AnimationPlayback DailyBonusItem::PlayOpen() {
    // Stops the collectable animation so it does not run along with the opening one; SetData
    // starts it again.
    activeAnim.Stop();
    return openAnim.Play();
}

}  // namespace tamrows::client
