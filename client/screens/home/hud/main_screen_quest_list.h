#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/reorderable_list.h"
#include "client/screens/home/common/expedition_quest.h"

namespace tamrows::client {

// One quest card of the HUD quest list.
class MainScreenQuestView final : public ReorderableListElement<std::shared_ptr<ExpeditionQuest>> {
public:
    void SetData(const std::shared_ptr<ExpeditionQuest>& quest) override;
    const std::shared_ptr<ExpeditionQuest>& quest() const { return quest_; }

private:
    std::shared_ptr<ExpeditionQuest> quest_;
};
BOOST_DESCRIBE_STRUCT(MainScreenQuestView, (), ())

// The HUD's column of quest cards, fed by the quest hub.
class MainScreenQuestList final : public ReorderableList<MainScreenQuestView, std::shared_ptr<ExpeditionQuest>> {
public:
    // Binds the list to the hub's visible quests (add, remove, reorder and update).
    void Refresh();
};
BOOST_DESCRIBE_STRUCT(MainScreenQuestList, (), ())

}  // namespace tamrows::client
