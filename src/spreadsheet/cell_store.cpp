#include "spreadsheet/cell_store.h"

#include <algorithm>
#include <bit>

namespace spreadsheet {

namespace {
template <class Row>
auto lowerBound(Row& cells, uint32_t col) {
    return std::lower_bound(cells.begin(), cells.end(), col,
                            [](const auto& e, uint32_t c) { return e.col < c; });
}
}  // namespace

void* CellStore::RowPool::allocate(size_t bytes) {
    bytes = (bytes + 15) & ~size_t(15);
    const size_t units = bytes / 16;
    if (freeCount_ && units < free_.size() && !free_[units].empty()) {
        void* p = free_[units].back();
        free_[units].pop_back();
        --freeCount_;
        return p;
    }
    if (bytes > left_) {
        // Blocks double up to kBlockBytes, so that a small sheet takes little; what is left of the
        // last block stays unused.
        const size_t grown = blocks_.empty() ? kFirstBlockBytes : 2 * blockBytes_;
        blockBytes_ = std::min(grown, kBlockBytes);
        const size_t size = std::max(bytes, blockBytes_);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        next_ = blocks_.back().get();
        left_ = size;
    }
    void* p = next_;
    next_ += bytes;
    left_ -= bytes;
    return p;
}

void CellStore::RowPool::keep(void* p, size_t bytes) {
    const size_t units = ((bytes + 15) & ~size_t(15)) / 16;
    if (units >= free_.size()) free_.resize(units + 1);
    free_[units].push_back(p);
    ++freeCount_;
}

CellStore::~CellStore() {
    if (pool_) pool_->close();
}

const CellStore::Entry* CellStore::findInRow(const Row& cells, uint32_t col) {
    auto it = lowerBound(cells, col);
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

CellStore::Entry& CellStore::findOrInsert(uint32_t row, uint32_t col) {
    if (row > rows_.size()) rows_.resize(row, emptyRow());
    if (col > colHigh_) colHigh_ = col;
    auto& cells = rows_[row - 1];
    auto c = static_cast<uint16_t>(col);
    if (!cells.empty() && cells.back().col == col) return cells.back();  // the cell being written
    if (cells.empty() || cells.back().col < col) {
        // Rows of a table have the same width: size a new row like the one above it.
        if (cells.empty() && row >= 2) cells.reserve(rows_[row - 2].size());
        ++count_;
        return cells.emplace_back(Entry{c, writers::CellKind::Empty, 0, 0, 0});
    }
    auto it = lowerBound(cells, col);
    if (it != cells.end() && it->col == col) return *it;
    ++count_;
    return *cells.insert(it, Entry{c, writers::CellKind::Empty, 0, 0, 0});
}

void CellStore::dropIfBlank(uint32_t row, uint32_t col) {
    auto& cells = rows_[row - 1];
    auto it = lowerBound(cells, col);
    if (it == cells.end() || it->col != col || it->kind != writers::CellKind::Empty ||
        it->style != 0)
        return;
    cells.erase(it);
    --count_;
    if (cells.empty()) emptyRow().swap(cells);
}

void CellStore::releaseText(const Entry& e) {
    if (e.kind == writers::CellKind::Text) text_.release(e.payload);
}

void CellStore::changeStyle(uint32_t row, uint32_t col, uint32_t* slot, uint32_t style) {
    if (slot && style != 0)
        *slot = style;
    else
        setStyle(row, col, style);
}

void CellStore::setStyle(uint32_t row, uint32_t col, uint32_t style) {
    if (style == 0 && !find(row, col)) return;
    findOrInsert(row, col).style = style;
    if (style == 0) dropIfBlank(row, col);
}

void CellStore::setNumber(uint32_t row, uint32_t col, double value, writers::CellKind kind) {
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.kind = kind;
    e.payload = std::bit_cast<uint64_t>(value);
}

void CellStore::setBoolean(uint32_t row, uint32_t col, bool value) {
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.kind = writers::CellKind::Boolean;
    e.flag = value;
    e.payload = 0;
}

void CellStore::setText(uint32_t row, uint32_t col, std::string_view text) {
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.kind = writers::CellKind::Text;
    e.payload = text_.add(text);
    if (text_.garbage() > (size_t(8) << 20) && text_.garbage() * 2 > text_.bytes()) compactText();
}

void CellStore::clearValue(uint32_t row, uint32_t col) {
    if (!find(row, col)) return;
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.kind = writers::CellKind::Empty;
    e.payload = 0;
    dropIfBlank(row, col);
}

void CellStore::compactText() {
    TextArena fresh;
    for (auto& cells : rows_)
        for (Entry& e : cells)
            if (e.kind == writers::CellKind::Text) e.payload = fresh.add(text_.get(e.payload));
    text_ = std::move(fresh);
}

writers::CellView CellStore::viewOf(uint32_t row, const Entry& e) const {
    writers::CellView v;
    v.row = row;
    v.col = e.col;
    v.kind = e.kind;
    v.style = e.style;
    if (e.kind == writers::CellKind::Number || e.kind == writers::CellKind::Date)
        v.number = std::bit_cast<double>(e.payload);
    else if (e.kind == writers::CellKind::Boolean)
        v.boolean = e.flag;
    else if (e.kind == writers::CellKind::Text)
        v.text = text_.get(e.payload);
    return v;
}

writers::CellView CellStore::view(uint32_t row, uint32_t col) const {
    if (const Entry* e = find(row, col)) return viewOf(row, *e);
    writers::CellView v;
    v.row = row;
    v.col = col;
    return v;
}

uint32_t CellStore::lastRow() const {
    for (size_t r = rows_.size(); r > 0; --r)
        if (!rows_[r - 1].empty()) return static_cast<uint32_t>(r);
    return 0;
}

uint32_t CellStore::lastCol() const {
    uint32_t last = 0;
    for (const auto& cells : rows_)
        if (!cells.empty()) last = std::max<uint32_t>(last, cells.back().col);
    return last;
}

size_t CellStore::cellBytes() const {
    size_t bytes = rows_.capacity() * sizeof(rows_[0]);
    for (const auto& cells : rows_) bytes += cells.capacity() * sizeof(Entry);
    return bytes;
}

void CellStore::forEach(const std::function<void(const writers::CellView&)>& visit) const {
    for (size_t r = 0; r < rows_.size(); ++r)
        for (const Entry& e : rows_[r]) visit(viewOf(static_cast<uint32_t>(r + 1), e));
}

void CellStore::clear() {
    pool_->close();
    std::vector<Row>().swap(rows_);
    pool_ = std::make_unique<RowPool>();
    text_ = TextArena();
    count_ = 0;
    colHigh_ = 0;
}

}  // namespace spreadsheet
