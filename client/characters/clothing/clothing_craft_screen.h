#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/local_storage_set.h"
#include "shared/configs/catalog/progression/clothing.h"

namespace tamrows::client {

// The tailor screen: lists the clothes whose pattern the player owns or can obtain and crafts
// them. Its statics answer whether the player has a tailor building and which patterns the tailor
// has already shown. Main thread.
class ClothingCraftScreen : public UIScreen<> {
public:
    // The patterns already seen at the tailor, stored as "ClothingCraftScreen.KnownClothesSet".
    struct KnownClothesSet : LocalStorageData<KnownClothesSet, LocalStorageSet<std::shared_ptr<configs::ClothingData>>> {
        static constexpr std::string_view owner = "ClothingCraftScreen";
        static constexpr std::string_view name = "KnownClothesSet";
    };

    // The player owns at least one tailor building (the clothing shop's craftBuilding) on the home
    // map; false without a loaded clothing shop or player map.
    static bool ClothingCraftAvailable();
    // Opens the tailor screen.
    static GUIPromise<ClothingCraftScreen> Show();
    // Selects the listed cell of the clothing; nothing when it is not listed.
    void Select(const configs::ClothingData& clothing);
    // The seen-pattern set.
    static LocalStorageSet<std::shared_ptr<configs::ClothingData>>& patternKnownSet();
    // The owned patterns of the group (-1: any) to notify about, in catalogue order; with
    // `exceptWardrobe` those already crafted are left out.
    static std::vector<std::shared_ptr<configs::ClothingData>> AllPatternsForNotification(int group, bool exceptWardrobe);
    // The seen set lacks some pattern of the group.
    static bool HasNewPatterns(int group);
};

}  // namespace tamrows::client
