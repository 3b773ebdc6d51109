#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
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

// The entry a draw gives when the board has no colour entries, and its colour number.
const PartyMinigameDot::Data kPartyNoColour;
constexpr std::int32_t kPartyNoColourId = PartyMinigameDot::Data::kNoColourId;

// Whether the bag (`counts` per colour, `total` left in all) is as the board keeps it: at least one
// colour, and either empty (`total` below 1) or every count at least 0 with their sum `total`.
// Counts set from outside need not be. Each draw from such a bag finds its colour within the
// counts and leaves the bag so.
inline bool PartyBagIsSound(const std::int32_t* counts, std::int32_t colors, std::int32_t total) {
    if (colors < 1) return false;
    if (total < 1) return true;
    std::int64_t sum = 0;
    std::int32_t signs = 0;
    for (std::int32_t c = 0; c < colors; ++c) {
        sum += counts[c];
        signs |= counts[c];
    }
    return signs >= 0 && sum == total;
}

// One draw from the bag: the colour's number, its count taken down; an empty bag is refilled with
// two of every colour first. One generator call. `kSound`: the bag is sound (PartyBagIsSound), so
// the walk over the counts needs no bound.
template <bool kSound>
inline std::int32_t PartyDrawFromBag(std::int32_t* counts, std::int32_t colors, std::int32_t& total, korv::Random& draws) {
    if (total < 1) {
        std::fill(counts, counts + colors, 2);
        total = 2 * colors;
    }
    // At least 0 here: the refill above leaves twice the (non-negative) number of colours.
    std::int32_t r = draws.Next(total);
    --total;
    std::int32_t color = 0;
    if constexpr (kSound) {
        // r is below the total, which the counts sum to: the walk ends within them, and reads no
        // count past the colour it ends at. Four colours a step, each a subtraction and a test.
        for (;; color += 4) {
            if ((r -= counts[color]) < 0) break;
            if ((r -= counts[color + 1]) < 0) {
                color += 1;
                break;
            }
            if ((r -= counts[color + 2]) < 0) {
                color += 2;
                break;
            }
            if ((r -= counts[color + 3]) < 0) {
                color += 3;
                break;
            }
        }
    } else {
        while (color < colors && (r -= counts[color]) >= 0) ++color;
        if (color >= colors) return 0;
    }
    --counts[color];
    return color;
}

// The height of row `row`'s centre (CellCentre's y).
inline float PartyRowCentre(std::int32_t row) { return (static_cast<float>(row) + 0.5f) * PartyScreen::DOT_SIZE; }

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

PartyMinigameDot* PartyScreen::GetDot(std::int32_t x, std::int32_t y) {
    SyncViews();
    return std::as_const(*this).GetDot(x, y);
}

const std::vector<PartyScreen::DotRef>& PartyScreen::GetPossibleMove() {
    SyncViews();
    return possibleMove;
}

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
    const PartyMinigameDot::Data none;
    dot->Place(dot->x, dot->y, known ? &dotsData[static_cast<std::size_t>(dotId)] : &none);
    const auto cell = static_cast<std::size_t>((index % size) * size + index / size);
    if (cell < cellColours_.size()) cellColours_[cell] = dot->id();
}

void PartyScreen::ResetCellColours() {
    cellColours_.assign(dots.size(), -1);
    cellViews_.assign(dots.size(), {});
    openColumns_ = ~std::uint64_t{0};
    modelStale_ = false;
}

void PartyScreen::ReadCellColours() {
    cellColours_.resize(dots.size());
    cellViews_.resize(dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const PartyMinigameDot* dot = dots[i].Get();
        cellColours_[i] = dot != nullptr ? dot->id() : -1;
    }
}

void PartyScreen::RefreshModel() {
    SyncViews();
    ReadCellColours();
    modelStale_ = false;
}

void PartyScreen::SyncViews() {
    if (!viewsPending_) return;
    viewsPending_ = false;
    switch (std::exchange(releaseSound_, std::uint8_t{0})) {
        case kReleaseSoundRegular: PlayRegularMoveSound(); break;
        case kReleaseSoundSquare: PlaySquareMoveSound(); break;
        default: break;
    }
    if (std::exchange(hintRestartPending_, false)) StartHint();
    // Every removal of this pass starts in this same frame: read once for all of them.
    std::optional<PartyMinigameDot::RemovalFrame> frame;
    const auto removalFrame = [&frame]() -> const PartyMinigameDot::RemovalFrame& {
        if (!frame) frame = PartyMinigameDot::CurrentRemovalFrame();
        return *frame;
    };
    // The dots removed into the pool, in the order they left the board.
    for (std::size_t i = poolRemovalFrom_; i < buffer.size(); ++i) {
        if (PartyMinigameDot* dot = buffer[i].Get()) dot->Remove(this, removalFrame());
    }
    poolRemovalFrom_ = buffer.size();
    const std::int32_t size = fieldSize();
    const std::size_t cells = std::min(cellViews_.size(), dots.size());
    // Only the columns a refill changed hold cells that await their views.
    const std::uint64_t columns = size > 64 ? ~std::uint64_t{0} : std::exchange(viewColumns_, 0);
    for (std::int32_t x = 0; x < size; ++x) {
        if (((columns >> (x & 63)) & 1u) == 0) continue;
        for (std::int32_t y = 0; y < size; ++y) {
            const auto i = static_cast<std::size_t>(x * size + y);
            if (i >= cells) break;
            CellView& view = cellViews_[i];
            if (view.flags == 0) continue;
            const std::uint8_t flags = std::exchange(view.flags, std::uint8_t{0});
            PartyMinigameDot* dot = dots[i].Get();
            if (dot == nullptr) {
                // A dot destroyed since the board placed it: the cell is empty, and the next refill
                // fills it.
                dots[i] = {};
                if (i < cellColours_.size()) cellColours_[i] = -1;
                OpenColumn(x);
                continue;
            }
            if ((flags & kViewRemove) != 0) dot->Remove(this, removalFrame());
            if ((flags & kViewDrop) != 0) dot->MoveTo({CellCentre({x, y}).x, view.dropY, 0});
            if ((flags & kViewCell) != 0) dot->Place(x, y, (flags & kViewColour) != 0 ? &ColourEntry(view.entry) : nullptr);
        }
    }
}

void PartyScreen::OpenColumn(std::int32_t x) {
    if (x >= 0 && x < 64) openColumns_ |= std::uint64_t{1} << x;
}


const PartyMinigameDot::Data& PartyScreen::GetNextDot() { return ColourEntry(DrawColour(Draws())); }

const PartyMinigameDot::Data& PartyScreen::ColourEntry(std::int32_t entry) const {
    return entry >= 0 ? dotsData[static_cast<std::size_t>(entry)] : kPartyNoColour;
}

std::int32_t PartyScreen::DrawColour(korv::Random& draws) {
    const std::int32_t color =
        PartyDrawFromBag<false>(nextColorsBuffer.data(), static_cast<std::int32_t>(nextColorsBuffer.size()), nextDotsCount, draws);
    if (dotsData.empty()) return -1;
    return std::min(color, static_cast<std::int32_t>(dotsData.size()) - 1);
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
    const std::uint32_t fill = ++fills_;
    const std::int32_t size = fieldSize();
    if (ModelOutOfStep()) {
        RefreshModel();
        openColumns_ = ~std::uint64_t{0};
    }
    std::size_t next = 0;
    // Without new colours (a shuffle) the dots keep their own: the model reads them off the dots.
    korv::Random* const draws = newColor ? &Draws() : nullptr;
    std::int32_t* const bag = nextColorsBuffer.data();
    const auto bagColours = static_cast<std::int32_t>(nextColorsBuffer.size());
    const bool soundBag = newColor && PartyBagIsSound(bag, bagColours, nextDotsCount);
    const std::int32_t lastEntry = static_cast<std::int32_t>(dotsData.size()) - 1;
    const float dropFrom = PartyRowCentre(size + 1);
    constexpr auto kDrop = static_cast<std::uint8_t>(kViewCell | kViewColour | kViewDrop);
    constexpr auto kDropAndRemove = static_cast<std::uint8_t>(kDrop | kViewRemove);
    const PartyMinigameDot::Data* const entryData = dotsData.data();
    const std::size_t pooled = buffer.size();
    const DotRef* const pool = buffer.data();
    const std::size_t removedFrom = poolRemovalFrom_;
    // The columns to walk: those a removal or clearing opened (every one on a board wider than 64).
    const std::uint64_t walk = size > 64 ? ~std::uint64_t{0} : openColumns_;
    // The columns left with an empty cell (the pool ran out).
    std::uint64_t stillOpen = 0;
    // From the first open column to the last.
    const std::int32_t end = size > 64 ? size : std::min(size, 64 - std::countl_zero(walk));
    for (std::int32_t x = size > 64 ? 0 : std::countr_zero(walk); x < end; ++x) {
        // A column without an empty cell has nothing to compact or fill.
        if (((walk >> (x & 63)) & 1u) == 0) continue;
        // The column's cells, bottom first (the grid is indexed [x, y]).
        const std::size_t base = static_cast<std::size_t>(x) * static_cast<std::size_t>(size);
        DotRef* const column = dots.data() + base;
        std::int32_t* const colours = cellColours_.data() + base;
        CellView* const views = cellViews_.data() + base;
        std::int32_t filled = 0;
        for (std::int32_t y = 0; y < size; ++y) {
            DotRef& cell = column[y];
            if (cell.empty()) continue;
            if (y != filled) {
                // The dot falls with what awaits its view (a dot gone meanwhile is found by the view
                // pass, which empties its cell).
                column[filled] = std::exchange(cell, {});
                colours[filled] = std::exchange(colours[y], -1);
                views[filled] = std::exchange(views[y], {});
                views[filled].flags |= kViewCell;
                views[filled].fall = fill;
            }
            ++filled;
        }
        if (newColor) {
            const auto room = static_cast<std::size_t>(size - filled);
            const std::size_t take = std::min(room, pooled - next);
            if (take < room && x < 64) stillOpen |= std::uint64_t{1} << x;
            // The column's draws first, into its colours (the generator and the bag alone in the
            // loop), then its cells: from the pool in order, the draws' entries as DrawColour gives
            // them, dropping in from above the board one cell apart. Both loops keep every value
            // they use in locals.
            std::int32_t* const drawn = colours + filled;
            std::int32_t left = nextDotsCount;
            if (soundBag) {
                for (std::size_t k = 0; k < take; ++k) drawn[k] = PartyDrawFromBag<true>(bag, bagColours, left, *draws);
            } else {
                for (std::size_t k = 0; k < take; ++k) drawn[k] = PartyDrawFromBag<false>(bag, bagColours, left, *draws);
            }
            nextDotsCount = left;
            DotRef* const cellsOut = column + filled;
            CellView* const viewsOut = views + filled;
            const DotRef* const taken = pool + next;
            // The pool's entries from `removedFrom` on start their removal first.
            const std::size_t removingFrom = removedFrom > next ? removedFrom - next : 0;
            // The drop height and the cell pitch are whole numbers (multiples of half a cell), so
            // adding the pitch k times gives dropFrom + k × DOT_SIZE exactly.
            float dropY = dropFrom;
            for (std::size_t k = 0; k < take; ++k) {
                cellsOut[k] = taken[k];
                const std::int32_t entry = std::min(drawn[k], lastEntry);
                drawn[k] = entry >= 0 ? entryData[entry].id : kPartyNoColourId;
                viewsOut[k] = {fill, dropY, static_cast<std::int16_t>(entry), k >= removingFrom ? kDropAndRemove : kDrop};
                dropY += DOT_SIZE;
            }
            next += take;
            continue;
        }
        for (std::int32_t y = filled; y < size; ++y) {
            const PartyMinigameDot* dot = nullptr;
            while (next < pooled && (dot = pool[next++].Get()) == nullptr) {
            }
            if (dot == nullptr) {
                if (x < 64) stillOpen |= std::uint64_t{1} << x;
                break;
            }
            const std::size_t from = next - 1;
            column[y] = pool[from];
            colours[y] = dot->id();
            views[y] = {fill, 0, -1, static_cast<std::uint8_t>(kViewCell | (from >= removedFrom ? kViewRemove : 0))};
        }
    }
    viewColumns_ |= walk;
    openColumns_ = stillOpen;
    // Dots beyond the board's cells (a layout with more dots than cells, or a smaller board after
    // the settings changed) leave the pool too: hidden, so none stays behind over the board.
    for (; next < buffer.size(); ++next) {
        PartyMinigameDot* spare = buffer[next].Get();
        if (spare == nullptr) continue;
        if (next >= poolRemovalFrom_) spare->Remove(this, PartyMinigameDot::CurrentRemovalFrame());
        spare->Owner().localScale = {0, 0, 0};
    }
    buffer.clear();
    poolRemovalFrom_ = 0;
    viewsPending_ = true;
    return MoveDotsToTargets(fill);
}

void PartyScreen::StartMoving(engine::loop::RoutineTask routine) {
    engine::loop::RoutineRunner& routines = GuiContext::Current().routines();
    if (movingAnimation) routines.Stop(movingAnimation);
    movingAnimation = routines.Start(*this, std::move(routine));
}

// Inlined into the check (its only callers are in this file).
[[gnu::always_inline]] inline PartyScreen::CellPair PartyScreen::FindPairInModel() const {
    const std::int32_t size = fieldSize();
    const std::int32_t* const colours = cellColours_.data();
    const auto step = static_cast<std::size_t>(size);
    for (std::size_t i = 0; i + 1 < step; ++i) {
        // (i, j) beside (i + 1, j), then (j, i) below (j, i + 1), for j from 0.
        const std::int32_t* across = colours + i * step;
        const std::int32_t* up = colours + i;
        for (std::size_t j = 0; j < step; ++j, ++across, up += step) {
            if (across[0] >= 0 && across[0] == across[step]) {
                const auto first = static_cast<std::size_t>(across - colours);
                return {first, first + step};
            }
            if (up[0] >= 0 && up[0] == up[1]) {
                const auto first = static_cast<std::size_t>(up - colours);
                return {first, first + 1};
            }
        }
    }
    return {};
}

[[gnu::always_inline]] inline bool PartyScreen::FindPossibleMove() {
    if (ModelOutOfStep()) RefreshModel();
    const CellPair pair = FindPairInModel();
    if (pair.first == pair.second) {
        possibleMove.clear();
        return false;
    }
    if (possibleMove.size() != 2) possibleMove.resize(2);
    possibleMove[0] = dots[pair.first];
    possibleMove[1] = dots[pair.second];
    return true;
}

void PartyScreen::ClearBoardIntoPool() {
    // The views take what the board did so far: the pool then holds dots at rest.
    SyncViews();
    const std::int32_t size = fieldSize();
    for (std::int32_t x = 0; x < size; ++x) {
        for (std::int32_t y = 0; y < size; ++y) {
            if (At({x, y}).Get() != nullptr) buffer.push_back(std::exchange(At({x, y}), {}));
        }
    }
    poolRemovalFrom_ = buffer.size();
    // What stays in a cell is a dead dot's reference: the model counts it empty.
    ResetCellColours();
}

void PartyScreen::ValidatePossibleMoves() {
    if (!FindPossibleMove() && !ShuffleUntilAPairExists()) return;
    // The hint starts over in the view pass (this frame's end).
    hintRestartPending_ = true;
    viewsPending_ = true;
}

bool PartyScreen::ShuffleUntilAPairExists() {
    for (int shuffles = 0;; ++shuffles) {
        if (shuffles == kPartyShufflesBeforeRecolour) {
            // No arrangement of these colours has a pair (a tiny board with many colours): one dot
            // takes its upper neighbour's colour so the game can go on.
            PartyMinigameDot* first = GetDot(0, 0);
            PartyMinigameDot* second = GetDot(0, 1);
            if (first == nullptr || second == nullptr) return false;
            korv::Logger::Current().LogWarning("[PartyScreen] No pair of one colour after " + std::to_string(shuffles) +
                                               " shuffles: the dot at (0, 0) takes the colour " + std::to_string(second->id()) +
                                               " of its neighbour");
            first->Place(0, 0, &second->data);
            if (!cellColours_.empty()) cellColours_[0] = first->id();
        } else {
            ClearBoardIntoPool();
            korv::Random& draws = Draws();
            const auto count = static_cast<std::int32_t>(buffer.size());
            for (std::int32_t k = count - 1; k >= 0; --k) {
                const std::int32_t other = draws.Next(k, count);
                if (other != k) std::swap(buffer[static_cast<std::size_t>(k)], buffer[static_cast<std::size_t>(other)]);
            }
            StartMoving(DoGravityFilling(false));
        }
        if (FindPossibleMove()) return true;
    }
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
    SyncViews();
    for (DotRef& dot : dots) {
        if (!dot.empty()) buffer.push_back(std::exchange(dot, {}));
    }
    poolRemovalFrom_ = buffer.size();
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
    poolRemovalFrom_ = buffer.size();
    viewsPending_ = false;
}

}  // namespace tamrows::client
