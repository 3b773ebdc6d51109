/*
 * Builds a party board in code and gives tests the means to set, play and read it. The constructor
 * wires the settings, the relations module, the dot container, the palette and one object for each
 * cell, then finishes the read of the board and lends it the seeded generator. A test starts a
 * game, paints known colours, drags, and lets frames run until the dots rest. Paint and Colours
 * share one text form, so a board read back can be compared with the one painted.
 */
#include "client/features/retention/party/tests/support/party_world.h"

#include "client/scene/scene_utils.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {

PartyWorld::PartyWorld(std::int32_t fieldSize, std::int32_t colorCount, std::int32_t seed) : random(seed) {
    profile.Add(relations);
    relations.partyWithCharacter = configs::testing::MakeItem<configs::CharacterRelationsData>(0x7302, "Mira");
    relations.currentPartyResult = configs::PartyCompleteResult::Poor;
    party = configs::testing::MakeItem<configs::PartyData>(0x7301, "Party");
    party->fieldSize = fieldSize;
    party->colorCount = colorCount;
    party->scoreForMediumResult = 400;
    party->scoreForGoodResult = 800;
    party->Init();
    engine::core::ObjectTable& table = world.table();
    engine::core::SceneObject& object = table.Create("PartyScreen");
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.sizeDelta = {1280, 1280};
    // An overlay canvas: screen points are world points.
    object.Add<engine::ui::Canvas>();
    // The board is attached unread, so that its container, palette and dots are in place before
    // FinishRead completes it below.
    PartyScreen& board = object.AttachUnread(std::make_unique<PartyScreen>(), &engine::content::detail::CopyDescribed<PartyScreen>,
                                             &engine::content::detail::RemapDescribed<PartyScreen>);
    engine::core::SceneObject& container = table.Create("Dots", &object);
    auto& containerRect = container.Add<engine::ui::UiRect>();
    containerRect.sizeDelta = {fieldSize * PartyScreen::DOT_SIZE, fieldSize * PartyScreen::DOT_SIZE};
    // The pivot at the bottom left puts the origin in the corner of cell (0, 0), so cell centres
    // have positive coordinates.
    containerRect.pivot = {0, 0};
    board.dotContainer = &containerRect;
    for (std::int32_t color = 0; color < colorCount; ++color) {
        // The palette borrows the sprites and icons owns them. Each is allocated on its own, so
        // its address holds when the vector grows.
        icons.push_back(std::make_shared<engine::render::Sprite>());
        board.dotsData.push_back({color, BorrowedSprite(*icons.back()), {0.2f * static_cast<float>(color), 0.5f, 1, 1}});
    }
    for (std::int32_t i = 0; i < fieldSize * fieldSize; ++i) {
        engine::core::SceneObject& dotObject = table.Create("Dot " + std::to_string(i), &container);
        dotObject.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        auto& image = AddRead<engine::ui::SpriteImage>(dotObject);
        AddRead<PartyMinigameDot>(dotObject).image = &image;
    }
    table.FinishRead(object, object.ActiveSelf(), {&board});
    board.random = &random;
    screen = &board;
}

PartyWorld::~PartyWorld() = default;

void PartyWorld::Start() {
    screen->StartGame();
    Settle();
}

void PartyWorld::Settle() {
    // Gives up quietly after 120 frames if dots still move. The frame after the loop runs in
    // either case, so a resting board also advances by one.
    for (int i = 0; i < 120 && screen->IsDotsMoving; ++i) world.Frames();
    world.Frames();
}

void PartyWorld::Paint(const std::vector<std::string>& rows) {
    const std::int32_t size = screen->fieldSize();
    for (std::int32_t y = 0; y < size; ++y) {
        for (std::int32_t x = 0; x < size; ++x) {
            // Cells count from the bottom and texts from the top: on a board of 6, y 0 reads
            // rows[5] and y 5 reads rows[0]. A missing row or column makes at() throw.
            const char c = rows.at(static_cast<std::size_t>(size - 1 - y)).at(static_cast<std::size_t>(x));
            screen->SetDotData(y * size + x, c - '0');
        }
    }
}

std::vector<std::string> PartyWorld::Colours() const {
    const std::int32_t size = screen->fieldSize();
    std::vector<std::string> rows;
    for (std::int32_t y = size - 1; y >= 0; --y) {
        std::string row;
        for (std::int32_t x = 0; x < size; ++x) {
            const PartyMinigameDot* dot = screen->GetDot(x, y);
            // One character for each cell is enough for the ids 0 to 9.
            row += dot == nullptr ? '.' : static_cast<char>('0' + dot->id());
        }
        rows.push_back(row);
    }
    return rows;
}

engine::math::Vector2 PartyWorld::At(engine::math::Vector2Int cell, engine::math::Vector2 offset) const {
    const engine::math::Vector3 centre = PartyScreen::CellCentre(cell);
    return SceneUtils::GetScreenPos(screen->dotContainer->Owner(), {centre.x + offset.x, centre.y + offset.y, 0});
}

void PartyWorld::Drag(engine::math::Vector2Int from, const std::vector<engine::math::Vector2Int>& through, bool release) {
    const PartyMinigameDot* dot = screen->GetDot(from.x, from.y);
    // An empty start cell is passed as -1. The drag calls the screen directly and runs no frames,
    // so the caller has to settle the board afterwards.
    screen->BeginDragging(from.x, from.y, dot != nullptr ? dot->id() : -1);
    for (engine::math::Vector2Int cell : through) screen->DragInProgress(At(cell));
    if (release) screen->EndDrag();
}

std::vector<configs::PartyCompleteResult> PartyWorld::Reports() const {
    std::vector<configs::PartyCompleteResult> results;
    for (const auto& request : world.sender->sent) {
        // Requests of other types give a null pointer and are skipped; the rest keep the order in
        // which they were sent.
        if (auto* report = dynamic_cast<modules::Relations::UpdatePartyProgress*>(request.get())) results.push_back(report->result);
    }
    return results;
}

}  // namespace tamrows::client::testing
