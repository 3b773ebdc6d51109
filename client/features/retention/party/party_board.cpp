#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "client/features/retention/party/party_screen.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "engine/core/scene_object.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/rng.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// Shuffles of a board without a pair before one dot is given its neighbour's colour (a board where
// no arrangement has a pair would otherwise be shuffled for ever).
constexpr int kPartyShufflesBeforeRecolour = 20;

std::int32_t PartyShareOfCells(korv::Random& random, const FloatRange& range, std::int32_t cells) {
    const float share = range.min + (range.max - range.min) * SharedUtils::NextFloat(random);
    const double count = std::ceil(static_cast<double>(share) * cells);
    return static_cast<std::int32_t>(std::clamp(count, 0.0, static_cast<double>(cells)));
}

}  // namespace

PartyScreen::PartyScreen(const PartyScreen& other)
    : UIScreen<>(other), dotContainer(other.dotContainer), dotsData(other.dotsData), random(other.random) {}

GUIPromise<PartyScreen> PartyScreen::Show() { return ShowRaw<PartyScreen>(); }

std::int32_t PartyScreen::fieldSize() const { return std::max(2, partyData != nullptr ? partyData->fieldSize : 6); }

engine::math::Vector3 PartyScreen::CellCentre(Cell cell) {
    return {(static_cast<float>(cell.x) + 0.5f) * DOT_SIZE, (static_cast<float>(cell.y) + 0.5f) * DOT_SIZE, 0};
}

korv::Random& PartyScreen::Draws() const { return random != nullptr ? *random : RNG::AsyncRandom(); }

PartyScreen::DotRef& PartyScreen::At(Cell cell) { return dots[static_cast<std::size_t>(cell.x * fieldSize() + cell.y)]; }

PartyMinigameDot* PartyScreen::GetDot(std::int32_t x, std::int32_t y) const {
    const std::int32_t size = fieldSize();
    if (x < 0 || y < 0 || x >= size || y >= size) return nullptr;
    const std::size_t index = static_cast<std::size_t>(x * size + y);
    return index < dots.size() ? dots[index].Get() : nullptr;
}

void PartyScreen::SetDotData(std::int32_t index, std::int32_t dotId) {
    const std::int32_t size = fieldSize();
    if (index < 0) return;
    PartyMinigameDot* dot = GetDot(index % size, index / size);
    if (dot == nullptr) return;
    const bool known = dotId >= 0 && static_cast<std::size_t>(dotId) < dotsData.size();
    dot->SetParameters(dot->x, dot->y, known ? dotsData[static_cast<std::size_t>(dotId)] : PartyMinigameDot::Data{});
}

const PartyMinigameDot::Data& PartyScreen::GetNextDot() {
    static const PartyMinigameDot::Data kPartyNoColour;
    const auto colors = static_cast<std::int32_t>(nextColorsBuffer.size());
    if (nextDotsCount < 1) {
        std::fill(nextColorsBuffer.begin(), nextColorsBuffer.end(), 2);
        nextDotsCount = 2 * colors;
    }
    std::int32_t r = Draws().Next(std::max(nextDotsCount, 0));
    --nextDotsCount;
    for (std::int32_t color = 0; color < colors; ++color) {
        r -= nextColorsBuffer[static_cast<std::size_t>(color)];
        if (r < 0) {
            --nextColorsBuffer[static_cast<std::size_t>(color)];
            if (dotsData.empty()) return kPartyNoColour;
            return dotsData[std::min(static_cast<std::size_t>(color), dotsData.size() - 1)];
        }
    }
    return dotsData.empty() ? kPartyNoColour : dotsData.front();
}

void PartyScreen::FillInitialColors() {
    if (partyData == nullptr) return;
    const std::int32_t colors = std::max(2, partyData->colorCount);
    korv::Random& draws = Draws();
    const std::int32_t common = draws.Next(colors);
    const std::int32_t b = draws.Next(colors - 1);
    const std::int32_t rare = b < common ? b : b + 1;
    const std::int32_t cells = fieldSize() * fieldSize();
    // Shares whose sum passes the board would leave negative counts for the other colours: the rare
    // count is kept within the board first, then the common count within what is left.
    const std::int32_t rareCount = PartyShareOfCells(draws, partyData->rareColorProbability, cells);
    const std::int32_t commonCount = std::min(PartyShareOfCells(draws, partyData->commonColorProbability, cells), cells - rareCount);
    const std::int32_t others = colors == 2 ? 0 : (cells - rareCount - commonCount) / (colors - 2);
    nextColorsBuffer.assign(static_cast<std::size_t>(colors), others);
    nextColorsBuffer[static_cast<std::size_t>(rare)] = rareCount;
    nextColorsBuffer[static_cast<std::size_t>(common)] = commonCount;
    nextDotsCount = rareCount + commonCount + (colors - 2) * others;
}

engine::loop::RoutineTask PartyScreen::DoGravityFilling(bool newColor) {
    IsDotsMoving = true;
    const std::int32_t size = fieldSize();
    std::vector<MoveTarget>& targets = fallTargets_;
    targets.clear();
    std::size_t next = 0;
    for (std::int32_t x = 0; x < size; ++x) {
        // The column's cells, bottom first (the grid is indexed [x, y]).
        DotRef* const column = dots.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(size);
        std::int32_t filled = 0;
        for (std::int32_t y = 0; y < size; ++y) {
            DotRef& cell = column[y];
            if (cell.empty()) continue;
            if (y != filled) {
                PartyMinigameDot* dot = cell.Get();
                if (dot == nullptr) {
                    cell = {};
                    continue;
                }
                DotRef& target = column[filled];
                target = std::exchange(cell, {});
                dot->SetParameters(x, filled, dot->data);
                targets.push_back({target, CellCentre({x, filled})});
            }
            ++filled;
        }
        for (std::int32_t y = filled, j = 0; y < size; ++y, ++j) {
            PartyMinigameDot* dot = nullptr;
            while (next < buffer.size() && (dot = buffer[next++].Get()) == nullptr) {
            }
            if (dot == nullptr) break;
            DotRef& target = column[y];
            target = buffer[next - 1];
            if (newColor) {
                dot->MoveTo(CellCentre({x, j + size + 1}));
                dot->SetParameters(x, y, GetNextDot());
            } else {
                dot->SetParameters(x, y, dot->data);
            }
            targets.push_back({target, CellCentre({x, y})});
        }
    }
    // Dots beyond the board's cells (a layout with more dots than cells, or a smaller board after
    // the settings changed) leave the pool too: hidden, so none stays behind over the board.
    for (; next < buffer.size(); ++next) {
        if (PartyMinigameDot* spare = buffer[next].Get()) spare->Owner().localScale = {0, 0, 0};
    }
    buffer.clear();
    return MoveDotsToTargets(++fills_);
}

void PartyScreen::StartMoving(engine::loop::RoutineTask routine) {
    engine::loop::RoutineRunner& routines = GuiContext::Current().routines();
    if (movingAnimation) routines.Stop(movingAnimation);
    movingAnimation = routines.Start(*this, std::move(routine));
}

bool PartyScreen::FindPossibleMove() {
    possibleMove.clear();
    const std::int32_t size = fieldSize();
    const DotRef* const grid = dots.data();
    // Each cell is looked up at most once, when the search first reaches it: its colour, or -1 for
    // an empty cell. A cell's entry counts only when it carries this check's stamp, so no check
    // clears the whole scratch first (it is cleared only when the stamp wraps).
    if (colorScratch_.size() != dots.size() || ++colorStamp_ == 0) {
        colorScratch_.assign(dots.size(), {});
        colorStamp_ = 1;
    }
    const auto color = [this, grid](std::size_t index) {
        CellColour& known = colorScratch_[index];
        if (known.stamp != colorStamp_) {
            const PartyMinigameDot* dot = grid[index].Get();
            known = {colorStamp_, dot != nullptr ? dot->id() : -1};
        }
        return known.color;
    };
    const auto same = [&color](std::size_t a, std::size_t b) {
        const std::int32_t first = color(a);
        return first >= 0 && first == color(b);
    };
    const auto step = static_cast<std::size_t>(size);
    for (std::int32_t i = 0; i + 1 < size; ++i) {
        for (std::int32_t j = 0; j < size; ++j) {
            // (i, j) beside (i + 1, j), then (j, i) below (j, i + 1).
            const std::size_t across = static_cast<std::size_t>(i) * step + static_cast<std::size_t>(j);
            if (same(across, across + step)) {
                possibleMove.assign({grid[across], grid[across + step]});
                return true;
            }
            const std::size_t up = static_cast<std::size_t>(j) * step + static_cast<std::size_t>(i);
            if (same(up, up + 1)) {
                possibleMove.assign({grid[up], grid[up + 1]});
                return true;
            }
        }
    }
    return false;
}

void PartyScreen::ClearBoardIntoPool() {
    const std::int32_t size = fieldSize();
    for (std::int32_t x = 0; x < size; ++x) {
        for (std::int32_t y = 0; y < size; ++y) {
            if (At({x, y}).Get() != nullptr) buffer.push_back(std::exchange(At({x, y}), {}));
        }
    }
}

void PartyScreen::ValidatePossibleMoves() {
    for (int shuffles = 0; !FindPossibleMove(); ++shuffles) {
        if (shuffles == kPartyShufflesBeforeRecolour) {
            // No arrangement of these colours has a pair (a tiny board with many colours): one dot
            // takes its upper neighbour's colour so the game can go on.
            PartyMinigameDot* first = GetDot(0, 0);
            PartyMinigameDot* second = GetDot(0, 1);
            if (first == nullptr || second == nullptr) return;
            korv::Logger::Current().LogWarning("[PartyScreen] No pair of one colour after " + std::to_string(shuffles) +
                                               " shuffles: the dot at (0, 0) takes the colour " + std::to_string(second->id()) +
                                               " of its neighbour");
            first->SetParameters(0, 0, second->data);
            continue;
        }
        ClearBoardIntoPool();
        korv::Random& draws = Draws();
        const auto count = static_cast<std::int32_t>(buffer.size());
        for (std::int32_t k = count - 1; k >= 0; --k) {
            const std::int32_t other = draws.Next(k, count);
            if (other != k) std::swap(buffer[static_cast<std::size_t>(k)], buffer[static_cast<std::size_t>(other)]);
        }
        StartMoving(DoGravityFilling(false));
    }
    StartHint();
}

std::int32_t PartyScreen::GetStarsCount() const {
    if (partyData == nullptr) return 0;
    if (score < 2 * partyData->turnsLimit * partyData->scorePerDot) return 0;
    if (score < partyData->scoreForMediumResult) return 1;
    if (score < partyData->scoreForGoodResult) return 2;
    return 3;
}

configs::PartyCompleteResult PartyScreen::GetCurrentResult() const {
    if (partyData == nullptr) return configs::PartyCompleteResult::Poor;
    if (score < partyData->scoreForMediumResult) return configs::PartyCompleteResult::Poor;
    if (score < partyData->scoreForGoodResult) return configs::PartyCompleteResult::Medium;
    return configs::PartyCompleteResult::Good;
}

void PartyScreen::UpdateScore() {
    ShowScore();
    const configs::PartyCompleteResult result = GetCurrentResult();
    if (korv::Profile::current() == nullptr) return;
    const modules::Relations& relations = modules::Relations::InstanceReadonly();
    // Without a running party (a board opened without one) the module refuses every report, and a
    // refused request ends the session; nothing is sent.
    if (relations.partyWithCharacter == nullptr) return;
    if (result <= relations.currentPartyResult || result <= reportedResult_) return;
    reportedResult_ = result;
    auto request = std::make_shared<modules::Relations::UpdatePartyProgress>();
    request->result = result;
    korv::RequestClientExtensions::Run(*request);
}

void PartyScreen::TakeSettings() {
    // The settings in force: a reload of the configs since the screen was made replaced them.
    if (const configs::PartyData* current = configs::PartyData::Instance()) partyData = current;
    const auto cells = static_cast<std::size_t>(fieldSize() * fieldSize());
    if (dots.size() == cells) return;
    for (DotRef& dot : dots) {
        if (!dot.empty()) buffer.push_back(std::exchange(dot, {}));
    }
    dots.assign(cells, {});
}

void PartyScreen::StartGame() {
    TakeSettings();
    if (partyData == nullptr) {
        korv::Logger::Current().LogError("[PartyScreen] No party settings are loaded: the game does not start");
        return;
    }
    score = 0;
    TurnsLeft = partyData->turnsLimit;
    reportedResult_ = configs::PartyCompleteResult::None;
    ResetChain();
    ClearBoardIntoPool();
    FillInitialColors();
    StartMoving(DoGravityFilling(true));
    ValidatePossibleMoves();
}

void PartyScreen::ResetChain() {
    looped = false;
    currentConnection.clear();
}

void PartyScreen::OnCreated() {
    UIScreen<>::OnCreated();
    SetSpeechBubbleText(nullptr);
    // The chain line is drawn under the dots.
    if (CanvasLineView* line = canvasLine.Get()) line->Owner().MoveToFirst();
    partyData = configs::PartyData::Instance();
    const std::int32_t size = fieldSize();
    nextColorsBuffer.assign(static_cast<std::size_t>(std::max(2, partyData != nullptr ? partyData->colorCount : 2)), 0);
    dots.assign(static_cast<std::size_t>(size * size), {});
    buffer.clear();
    if (engine::ui::UiRect* container = dotContainer.Get()) {
        for (PartyMinigameDot* dot : container->Owner().FindAllInChildren<PartyMinigameDot>(true)) buffer.emplace_back(dot);
    }
}

}  // namespace tamrows::client
