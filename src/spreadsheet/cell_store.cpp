/*
 * Keeps a sheet's cells as sorted runs of entries in shared chunks, with longer texts in a
 * separate arena. Every setter reaches its entry through findOrInsert(), releases the text it
 * held, then writes the new tag and payload; clearing a value or style may drop the entry again.
 * Rows that outgrow their place move to the end of the block, and the room they leave is counted
 * as garbage until a compaction rebuilds the block. Entries are addressed by index, since growing
 * or compacting replaces the memory, so entry pointers must not be held across an insertion.
 */
#include "spreadsheet/cell_store.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace spreadsheet {

writers::CellKind CellStore::Entry::kind() const {
    switch (tag()) {
        case kNumber:
            return writers::CellKind::Number;
        case kText:
            return writers::CellKind::Text;
        case kDate:
            return writers::CellKind::Date;
        case kEmptyOrBoolean:
            break;
    }
    // A stored false has payload 1, so 0 is left to mean Empty.
    return bits() ? writers::CellKind::Boolean : writers::CellKind::Empty;
}

// The text must have at most kInlineText bytes, and the caller sets the tag. For "abc" the last
// byte becomes 0x83: the mark plus length 3.
void CellStore::Entry::setInlineText(std::string_view text) {
    setBits(0);
    std::memcpy(payload, text.data(), text.size());
    reinterpret_cast<char*>(payload)[kInlineText] = static_cast<char>(kInlineMark | text.size());
}

// The position in the row of the first cell at or after col.
uint32_t CellStore::placeOf(const Span& span, uint32_t col) const {
    // A lower bound by halving: with columns 2, 5 and 9 stored, column 6 gives place 2. The result
    // is span.size when every column is lower, so callers check it before reading an entry.
    uint32_t low = 0, high = span.size;
    while (low < high) {
        const uint32_t mid = (low + high) / 2;
        if (at(span.start + mid).col() < col)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

const CellStore::Entry* CellStore::findInRow(const Span& span, uint32_t col) const {
    const uint32_t i = placeOf(span, col);
    return i < span.size && at(span.start + i).col() == col ? &at(span.start + i) : nullptr;
}

// Not a pure test: it may replace the first chunk by a larger one, which invalidates entry
// pointers but no index. With 200 of 256 entries used, asking for 100 doubles it to 512.
bool CellStore::roomAtEnd(uint32_t n) {
    if (chunks_.empty()) return false;
    if (used_ + n <= chunkSize_) return true;
    if (chunks_.size() > 1 || used_ + n > kChunkEntries) return false;
    // The first chunk doubles in place of itself while it is the only one.
    uint32_t size = chunkSize_;
    while (size < used_ + n) size *= 2;
    size = std::min(size, kChunkEntries);
    auto bigger = std::make_unique_for_overwrite<Entry[]>(size);
    std::memcpy(bigger.get(), chunks_[0].get(), size_t(used_) * sizeof(Entry));
    chunks_[0] = std::move(bigger);
    chunkSize_ = size;
    return true;
}

uint32_t CellStore::allocate(uint32_t n) {
    if (!roomAtEnd(n)) {
        // What is left of the last chunk stays unused.
        if (!chunks_.empty()) garbage_ += chunkSize_ - used_;
        // Chunks after the first are full size from the start, because an entry index is split
        // into chunk and place by kChunkBits.
        chunkSize_ =
            chunks_.empty() ? std::max(kFirstChunkEntries, std::bit_ceil(n)) : kChunkEntries;
        chunks_.push_back(std::make_unique_for_overwrite<Entry[]>(chunkSize_));
        used_ = 0;
    }
    const uint32_t start = endIndex();
    used_ += n;
    return start;
}

void CellStore::grow(Span& span) {
    // The capacity doubles, starting from 4 and stopping at kMaxRowCells: 0, 4, 8, 16 and so on,
    // or 10 to 20 for a row sized like its neighbour.
    const uint32_t more =
        std::min<uint32_t>(std::max<uint32_t>(span.capacity, 4), kMaxRowCells - span.capacity);
    if (span.capacity > 0 && span.start + span.capacity == endIndex() && roomAtEnd(more)) {
        // The row at the end of the block grows where it is.
        used_ += more;
        span.capacity = static_cast<uint16_t>(span.capacity + more);
        return;
    }
    const uint32_t capacity = span.capacity + more;
    const uint32_t start = allocate(capacity);
    // Both addresses are taken after allocate(), which may have replaced the chunk that holds the
    // old cells.
    if (span.size) std::memcpy(&at(start), &at(span.start), span.size * sizeof(Entry));
    garbage_ += span.capacity;
    span.start = start;
    span.capacity = static_cast<uint16_t>(capacity);
    if (garbage_ > (size_t(1) << 20) && garbage_ * 2 > endIndex()) compactCells();
}

// Copies the rows in order into a fresh block, leaving the garbage behind. Texts, count_ and
// colHigh_ stay as they are, since the copied payloads still refer to the same arena. References
// to spans and entries are invalid afterwards.
void CellStore::compactCells() {
    CellStore fresh;
    fresh.rows_.resize(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r) {
        const Span& span = rows_[r];
        if (span.size == 0) continue;
        Span& to = fresh.rows_[r];
        to.start = fresh.allocate(span.size);
        to.size = to.capacity = span.size;
        std::memcpy(&fresh.at(to.start), &at(span.start), span.size * sizeof(Entry));
    }
    chunks_ = std::move(fresh.chunks_);
    chunkSize_ = fresh.chunkSize_;
    used_ = fresh.used_;
    garbage_ = fresh.garbage_;
    rows_ = std::move(fresh.rows_);
}

CellStore::Entry& CellStore::findOrInsertSlow(uint32_t row, uint32_t col) {
    // The steps below may move entries, so the cursor is dropped first and set again on the entry
    // returned.
    cursor_.reset();
    if (row == rows_.size() + 1)
        rows_.emplace_back();
    else if (row > rows_.size())
        rows_.resize(row);
    if (col > colHigh_) colHigh_ = col;
    Span* span = &rows_[row - 1];
    // Starts as the place after the last cell; only a column lower than the last one needs the
    // search, which then always ends on a stored entry.
    uint32_t i = span->size;
    if (i > 0) {
        Entry& last = at(span->start + i - 1);
        if (last.col() == col) return placeCursor(row, last);  // the cell being written
        if (last.col() > col) {
            i = placeOf(*span, col);
            if (at(span->start + i).col() == col) return placeCursor(row, at(span->start + i));
        }
    }
    if (span->size == span->capacity) {
        if (span->capacity == 0 && row >= 2 && rows_[row - 2].size > 0) {
            // Rows of a table have the same width: size a new row like the one above it.
            span->capacity = rows_[row - 2].size;
            span->start = allocate(span->capacity);
        } else {
            grow(*span);
            span = &rows_[row - 1];  // a compaction renews the rows
        }
    }
    Entry* first = rowBegin(*span);
    // Later cells shift by one to keep the row sorted: inserting column 6 among 2, 5 and 9 moves
    // only 9.
    if (i < span->size) std::memmove(first + i + 1, first + i, (span->size - i) * sizeof(Entry));
    ++span->size;
    ++count_;
    Entry& e = first[i];
    // The memory may be uninitialized or hold a shifted cell's old contents, so every field is
    // written. A column less one leaves the tag bits 0, which with a zero payload reads as Empty.
    e.colTag = static_cast<uint16_t>(col - 1);
    e.style = 0;
    e.setBits(0);
    return placeCursor(row, e);
}

// Removes the cell only when it has neither value nor style. The row keeps its capacity, and
// colHigh_ is not lowered, which is why it is only an upper bound.
void CellStore::dropIfBlank(uint32_t row, uint32_t col) {
    cursor_.reset();
    Span& span = rows_[row - 1];
    const uint32_t i = placeOf(span, col);
    if (i >= span.size) return;
    Entry* first = rowBegin(span);
    const Entry& e = first[i];
    if (e.col() != col || e.kind() != writers::CellKind::Empty || e.style != 0) return;
    std::memmove(first + i, first + i + 1, (span.size - i - 1) * sizeof(Entry));
    --span.size;
    --count_;
}

// Must run before the tag or payload is overwritten, as both are needed to find the arena text.
void CellStore::releaseText(const Entry& e) {
    if (e.tag() == Entry::kText && !e.inlineText()) text_.release(e.bits());
}

// A short text goes in the cell itself, a longer one in the arena.
void CellStore::storeText(Entry& e, std::string_view text) {
    if (text.size() <= Entry::kInlineText)
        e.setInlineText(text);
    else
        e.setBits(text_.add(text));
}

void CellStore::changeStyle(uint32_t row, uint32_t col, uint16_t* slot, uint32_t style) {
    // Style 0 takes the long way even with a slot, because it may leave the cell blank and due for
    // removal.
    if (slot && style != 0)
        *slot = static_cast<uint16_t>(style);
    else
        setStyle(row, col, style);
}

void CellStore::setStyle(uint32_t row, uint32_t col, uint32_t style) {
    // Resetting the style of a cell that is not stored must not create one.
    if (style == 0 && !find(row, col)) return;
    findOrInsert(row, col).style = static_cast<uint16_t>(style);
    if (style == 0) dropIfBlank(row, col);
}

void CellStore::setNumber(uint32_t row, uint32_t col, double value, writers::CellKind kind) {
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.setTag(kind == writers::CellKind::Date ? Entry::kDate : Entry::kNumber);
    e.setBits(std::bit_cast<uint64_t>(value));
}

void CellStore::setBoolean(uint32_t row, uint32_t col, bool value) {
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.setTag(Entry::kEmptyOrBoolean);
    e.setBits(value ? 2 : 1);
}

void CellStore::setText(uint32_t row, uint32_t col, std::string_view text) {
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.setTag(Entry::kText);
    storeText(e, text);
    // Compacts only when more than 8 MiB is garbage and that is over half the arena: 10 MiB out of
    // 18 qualifies, out of 30 does not.
    if (text_.garbage() > (size_t(8) << 20) && text_.garbage() * 2 > text_.bytes()) compactText();
}

void CellStore::clearValue(uint32_t row, uint32_t col) {
    if (!find(row, col)) return;
    Entry& e = findOrInsert(row, col);
    releaseText(e);
    e.setTag(Entry::kEmptyOrBoolean);
    e.setBits(0);
    dropIfBlank(row, col);
}

void CellStore::compactText() {
    TextArena fresh;
    // Each reference is rewritten while the old arena is still alive to read from; entries do not
    // move, so the cursor stays valid.
    for (const Span& span : rows_)
        for (uint32_t i = 0; i < span.size; ++i) {
            Entry& e = at(span.start + i);
            if (e.tag() == Entry::kText && !e.inlineText())
                e.setBits(fresh.add(text_.get(e.bits())));
        }
    text_ = std::move(fresh);
}

writers::CellView CellStore::viewOf(uint32_t row, const Entry& e) const {
    writers::CellView v;
    v.row = row;
    v.col = e.col();
    v.kind = e.kind();
    v.style = e.style;
    switch (e.tag()) {
        case Entry::kNumber:
        case Entry::kDate:
            v.number = std::bit_cast<double>(e.bits());
            break;
        case Entry::kText:
            // A short text's view points into the entry itself, so moving the cell invalidates it
            // just as an arena change would.
            v.text = e.inlineText() ? e.inlineView() : text_.get(e.bits());
            break;
        case Entry::kEmptyOrBoolean:
            v.boolean = e.bits() == 2;
            break;
    }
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
    // Dropped cells can leave empty rows at the end, so rowCount() may be higher than this.
    for (size_t r = rows_.size(); r > 0; --r)
        if (rows_[r - 1].size != 0) return static_cast<uint32_t>(r);
    return 0;
}

uint32_t CellStore::lastCol() const {
    uint32_t last = 0;
    // Rows are sorted, so the last entry of each gives its highest column; the cost is a pass over
    // all rows.
    for (const Span& span : rows_)
        if (span.size != 0) last = std::max(last, at(span.start + span.size - 1).col());
    return last;
}

size_t CellStore::cellBytes() const {
    size_t entries =
        chunks_.empty() ? 0 : (chunks_.size() - 1) * size_t(kChunkEntries) + chunkSize_;
    return rows_.capacity() * sizeof(Span) + entries * sizeof(Entry);
}

// Visits rows in order and columns ascending. The visitor must not change the store, as the loop
// holds references into it.
void CellStore::forEach(const std::function<void(const writers::CellView&)>& visit) const {
    for (size_t r = 0; r < rows_.size(); ++r) {
        const Span& span = rows_[r];
        for (uint32_t i = 0; i < span.size; ++i)
            visit(viewOf(static_cast<uint32_t>(r + 1), at(span.start + i)));
    }
}

void CellStore::clear() {
    *this = CellStore();
}

}  // namespace spreadsheet
