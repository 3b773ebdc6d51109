#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_merchant.h"
#include "client/features/expeditions/behaviours/tests/support/collection_world.h"
#include "client/features/expeditions/map/merchant_screen.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/expeditions/trade_nodes.h"

namespace tamrows::client::testing {

// The collection world (the lagoon, requests played through the shared rules) with a merchant of
// two recipes: "planks" takes one wood for 3 coins, three times; "bricks" takes one brick for 5
// coins, or 9 while its 10-minute timer runs, twice; the final prize is 50 coins. The merchant
// screen is loaded with one row template, the timed recipe's view, the prize list and the two
// buttons; the merchant's HUD icon template is one of the global content's special icons.
class MerchantWorld : public CollectionWorld {
public:
    MerchantWorld();
    ~MerchantWorld();

    // The node's behaviour made, its start played and its record handed to it.
    void StartMerchant();
    // The node's record as the module holds it, or null.
    std::shared_ptr<configs::ExpeditionNodeProgress> RecordOf() const;
    // The node's merchant record (the record made when missing).
    configs::ENodeMerchant::MerchantProgress& Progress();
    // The record handed to the behaviour and every listener told.
    void Feed();
    // Opens the screen over the node and lets it settle (its first requests played when `play`).
    void Open(bool play = true);
    void Hold(const std::shared_ptr<configs::ItemData>& item, std::int32_t amount);
    // The amounts the view's award list shows.
    static std::vector<std::int32_t> Award(const MerchantRecipeView& view);
    static bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& part);
    // The row of the recipe at `index` of the node's recipes (null when not shown).
    MerchantRecipeView* Row(std::size_t index) const;
    bool Locked() const;

    std::shared_ptr<configs::ItemData> wood = configs::testing::MakeItem<configs::ItemData>(0x6501, "wood");
    std::shared_ptr<configs::ItemData> brick = configs::testing::MakeItem<configs::ItemData>(0x6502, "brick");
    std::shared_ptr<configs::ENodeMerchant> node = configs::testing::MakeNode<configs::ENodeMerchant>(1, "merchant");
    std::shared_ptr<ExpeditionMerchant> merchant;
    MerchantScreen* screen = nullptr;
    engine::core::SceneObject* iconTemplate = nullptr;

private:
    // A recipe view's parts under `object`.
    void RecipeParts(MerchantRecipeView& view, engine::core::SceneObject& object);
};

}  // namespace tamrows::client::testing
