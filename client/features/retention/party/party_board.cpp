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

// The entry a draw gives when the board has no colour entries.
const PartyMinigameDot::Data kPartyNoColour;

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
    const auto cell = static_cast<std::size_t>((index % size) * size + index / size);
    if (cell < cellColours_.size()) cellColours_[cell] = dot->id();
}

void PartyScreen::ResetCellColours() {
    cellColours_.assign(dots.size(), -1);
    openColumns_ = ~std::uint64_t{0};
}

void PartyScreen::ReadCellColours() {
    cellColours_.resize(dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const PartyMinigameDot* dot = dots[i].Get();
        cellColours_[i] = dot != nullptr ? dot->id() : -1;
    }
}

void PartyScreen::OpenColumn(std::int32_t x) {
    if (x >= 0 && x < 64) openColumns_ |= std::uint64_t{1} << x;
}

bool PartyScreen::ColumnOpen(std::int32_t x) const { return x < 0 || x >= 64 || ((openColumns_ >> x) & 1u) != 0; }

const PartyMinigameDot::Data& PartyScreen::GetNextDot() { return DrawColour(Draws()); }

const PartyMinigameDot::Data& PartyScreen::DrawColour(korv::Random& draws) {
    std::int32_t* const counts = nextColorsBuffer.data();
    const auto colors = static_cast<std::int32_t>(nextColorsBuffer.size());
    if (nextDotsCount < 1) {
        std::fill(counts, counts + colors, 2);
        nextDotsCount = 2 * colors;
    }
    std::int32_t r = draws.Next(std::max(nextDotsCount, 0));
    --nextDotsCount;
    std::int32_t color = 0;
    while (color < colors && (r -= counts[color]) >= 0) ++color;
    if (color < colors) --counts[color];
    else color = 0;
    if (dotsData.empty()) return kPartyNoColour;
    return dotsData[std::min(static_cast<std::size_t>(color), dotsData.size() - 1)];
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
    if (cellColours_.size() != dots.size()) {
        ReadCellColours();
        openColumns_ = ~std::uint64_t{0};
    }
    std::vector<MoveTarget>& targets = fallTargets_;
    targets.clear();
    std::size_t next = 0;
    korv::Random* const draws = newColor ? &Draws() : nullptr;
    // The columns left with an empty cell (the pool ran out).
    std::uint64_t stillOpen = 0;
    for (std::int32_t x = 0; x < size; ++x) {
        // A column without an empty cell has nothing to compact or fill.
        if (!ColumnOpen(x)) continue;
        // The column's cells, bottom first (the grid is indexed [x, y]).
        const std::size_t base = static_cast<std::size_t>(x) * static_cast<std::size_t>(size);
        DotRef* const column = dots.data() + base;
        std::int32_t* const colours = cellColours_.data() + base;
        const float centreX = CellCentre({x, 0}).x;
        std::int32_t filled = 0;
        for (std::int32_t y = 0; y < size; ++y) {
            DotRef& cell = column[y];
            if (cell.empty()) continue;
            if (y != filled) {
                PartyMinigameDot* dot = cell.Get();
                if (dot == nullptr) {
                    cell = {};
                    colours[y] = -1;
                    continue;
                }
                DotRef& target = column[filled];
                target = std::exchange(cell, {});
                colours[filled] = dot->id();
                colours[y] = -1;
                dot->SetParameters(x, filled, dot->data);
                targets.push_back({target, CellCentre({x, filled})});
            }
            ++filled;
        }
        for (std::int32_t y = filled, j = 0; y < size; ++y, ++j) {
            PartyMinigameDot* dot = nullptr;
            while (next < buffer.size() && (dot = buffer[next++].Get()) == nullptr) {
            }
            if (dot == nullptr) {
                if (x < 64) stillOpen |= std::uint64_t{1} << x;
                break;
            }
            DotRef& target = column[y];
            target = buffer[next - 1];
            if (newColor) {
                dot->MoveTo({centreX, CellCentre({x, j + size + 1}).y, 0});
                dot->SetParameters(x, y, DrawColour(*draws));
            } else {
                dot->SetParameters(x, y, dot->data);
            }
            colours[y] = dot->id();
            targets.push_back({target, {centreX, CellCentre({x, y}).y, 0}});
        }
    }
    openColumns_ = stillOpen;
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

bool PartyScreen::FindPairInModel(std::size_t& first, std::size_t& second) const {
    const std::int32_t size = fieldSize();
    const std::int32_t* const colours = cellColours_.data();
    const auto step = static_cast<std::size_t>(size);
    for (std::int32_t i = 0; i + 1 < size; ++i) {
        for (std::int32_t j = 0; j < size; ++j) {
            // (i, j) beside (i + 1, j), then (j, i) below (j, i + 1).
            const std::size_t across = static_cast<std::size_t>(i) * step + static_cast<std::size_t>(j);
            if (colours[across] >= 0 && colours[across] == colours[across + step]) {
                first = across;
                second = across + step;
                return true;
            }
            const std::size_t up = static_cast<std::size_t>(j) * step + static_cast<std::size_t>(i);
            if (colours[up] >= 0 && colours[up] == colours[up + 1]) {
                first = up;
                second = up + 1;
                return true;
            }
        }
    }
    return false;
}

bool PartyScreen::FindPossibleMove() {
    possibleMove.clear();
    if (cellColours_.size() != dots.size()) ReadCellColours();
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t first = 0;
        std::size_t second = 0;
        if (FindPairInModel(first, second)) {
            const PartyMinigameDot* a = dots[first].Get();
            const PartyMinigameDot* b = dots[second].Get();
            // The second pass reads a model just taken from the dots: its pair holds.
            if (pass == 1 || (a != nullptr && b != nullptr && a->id() == cellColours_[first] && b->id() == cellColours_[second])) {
                possibleMove.push_back(dots[first]);
                possibleMove.push_back(dots[second]);
                return true;
            }
        } else if (pass == 1) {
            break;
        }
        // A pair the dots do not confirm, or none at all: the check runs once more on the dots'
        // own colours.
        ReadCellColours();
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
    // What stays in a cell is a dead dot's reference: the model counts it empty.
    ResetCellColours();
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
            if (!cellColours_.empty()) cellColours_[0] = first->id();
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
    ResetCellColours();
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
    ResetCellColours();
    buffer.clear();
    if (engine::ui::UiRect* container = dotContainer.Get()) {
        for (PartyMinigameDot* dot : container->Owner().FindAllInChildren<PartyMinigameDot>(true)) buffer.emplace_back(dot);
    }
}

}  // namespace tamrows::client
