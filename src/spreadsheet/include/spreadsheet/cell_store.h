#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "spreadsheet/text_arena.h"
#include "writers/workbook_source.h"

namespace spreadsheet {

// The cells of one worksheet, stored sparsely: the cells of a row lie side by side, sorted by
// column, in one block of 12-byte entries shared by the sheet's rows (a 2-byte column and kind,
// a 2-byte style, an 8-byte payload: a number, a text of up to 7 bytes itself, a reference to a
// longer text, or the boolean of a cell that holds one), and each row is its place in that block
// (8 bytes). A row being written grows in place at the end of the block; another that grows moves
// there. A cell exists while it holds a value or a non-default style. Rows and columns are 1-based
// and must be checked by the caller.
class CellStore {
  public:
    CellStore() = default;
    CellStore(CellStore&&) = default;
    CellStore& operator=(CellStore&&) = default;

    uint32_t style(uint32_t row, uint32_t col) const {
        const Entry* e = find(row, col);
        return e ? e->style : 0;
    }
    void setStyle(uint32_t row, uint32_t col, uint32_t style);
    // Where a stored cell keeps its style, or null: valid until the next change of the store.
    uint16_t* styleSlot(uint32_t row, uint32_t col) {
        const Entry* e = find(row, col);
        return e ? &const_cast<Entry*>(e)->style : nullptr;
    }
    // styleSlot() of the cell last found or stored, or of the cell last stored in its row (the
    // one being written), else null.
    uint16_t* lastStyleSlot(uint32_t row, uint32_t col) {
        if (atCursor(row, col)) return &cursor_.entry->style;
        if (row > rows_.size()) return nullptr;
        const Span& span = rows_[row - 1];
        if (span.size == 0) return nullptr;
        Entry& e = at(span.start + span.size - 1);
        return e.col() == col ? &e.style : nullptr;
    }
    // Whether a new cell there would come after every stored cell of its row (the cell being
    // written next), so that storing it appends. noteEndsRow() also keeps the answer, true, for
    // knownToEndRow(), until a cell is stored or dropped.
    bool noteEndsRow(uint32_t row, uint32_t col) {
        if (!endsRow(row, col)) return false;
        cursor_.entry = nullptr;
        cursor_.row = row;
        cursor_.col = col;
        cursor_.endsRow = true;
        return true;
    }
    bool knownToEndRow(uint32_t row, uint32_t col) const {
        return cursor_.row == row && cursor_.col == col && cursor_.endsRow;
    }
    bool endsRow(uint32_t row, uint32_t col) const {
        if (row > rows_.size()) return true;
        const Span& span = rows_[row - 1];
        return span.size == 0 || at(span.start + span.size - 1).col() < col;
    }
    // Stores a new cell with only a style after every stored cell of its row, where the row has
    // room for it; false, having done nothing, where it has not.
    bool appendStyled(uint32_t row, uint32_t col, uint32_t style) {
        Entry* e = append(row, col);
        if (e) e->style = static_cast<uint16_t>(style);
        return e;
    }
    // setStyle() for a cell whose styleSlot() was just read.
    void changeStyle(uint32_t row, uint32_t col, uint16_t* slot, uint32_t style);

    void setNumber(uint32_t row, uint32_t col, double value,
                   writers::CellKind kind = writers::CellKind::Number);
    void setBoolean(uint32_t row, uint32_t col, bool value);
    void setText(uint32_t row, uint32_t col, std::string_view text);
    void clearValue(uint32_t row, uint32_t col);

    // The cell as it is stored; an Empty view with style 0 where there is none. Its text is valid
    // until the next change of the store.
    writers::CellView view(uint32_t row, uint32_t col) const;
    uint32_t lastRow() const;
    uint32_t lastCol() const;
    // The highest column ever stored: a cheap upper bound of lastCol().
    uint32_t colHighWater() const { return colHigh_; }
    size_t cellCount() const { return count_; }
    // Heap bytes held by the cells and the rows, not counting texts.
    size_t cellBytes() const;
    size_t textBytes() const { return text_.bytes(); }

    void forEach(const std::function<void(const writers::CellView&)>& visit) const;
    // Calls visit(column, style) for each stored cell of a row, columns ascending.
    template <class Visit>
    void forEachStyleInRow(uint32_t row, Visit visit) const {
        if (row < 1 || row > rows_.size()) return;
        const Span& span = rows_[row - 1];
        for (uint32_t i = 0; i < span.size; ++i) {
            const Entry& e = at(span.start + i);
            visit(e.col(), uint32_t(e.style));
        }
    }
    size_t rowCount() const { return rows_.size(); }
    // Calls visit(style) with a reference to the style of each stored cell of a row in columns
    // first..last.
    template <class Visit>
    void forEachStyleSlot(uint32_t row, uint32_t first, uint32_t last, Visit visit) {
        if (row < 1 || row > rows_.size()) return;
        const Span& span = rows_[row - 1];
        for (uint32_t i = 0; i < span.size; ++i) {
            Entry& e = at(span.start + i);
            if (e.col() >= first && e.col() <= last) {
                uint32_t style = e.style;
                visit(style);
                e.style = static_cast<uint16_t>(style);
            }
        }
    }
    // Calls visit(view) for each stored cell of a row in columns first..last.
    template <class Visit>
    void forEachInRow(uint32_t row, uint32_t first, uint32_t last, Visit visit) const {
        if (row < 1 || row > rows_.size()) return;
        const Span& span = rows_[row - 1];
        for (uint32_t i = 0; i < span.size; ++i) {
            const Entry& e = at(span.start + i);
            if (e.col() >= first && e.col() <= last) visit(viewOf(row, e));
        }
    }
    void clear();

  private:
    // One cell. The top two bits of the first half-word tell the kind: Empty (a payload of 0, or
    // 1 and 2 for a boolean false and true), Number, Text or Date; the other 14 the column less
    // one. A text of up to kInlineText bytes lies in the payload's first bytes, its length in the
    // last one, marked by kInlineMark (the top bit of an arena reference, clear below 512 GiB of
    // text). Twelve bytes, aligned to 4.
    struct Entry {
        enum Tag : uint16_t { kEmptyOrBoolean, kNumber, kText, kDate };
        static constexpr size_t kInlineText = 7;
        static constexpr uint8_t kInlineMark = 0x80;
        uint16_t colTag;
        uint16_t style;
        uint32_t payload[2];

        uint32_t col() const { return (colTag & 0x3FFFu) + 1; }
        Tag tag() const { return static_cast<Tag>(colTag >> 14); }
        void setTag(Tag t) { colTag = static_cast<uint16_t>((colTag & 0x3FFFu) | t << 14); }
        uint64_t bits() const { return uint64_t(payload[1]) << 32 | payload[0]; }
        void setBits(uint64_t b) {
            payload[0] = static_cast<uint32_t>(b);
            payload[1] = static_cast<uint32_t>(b >> 32);
        }
        writers::CellKind kind() const;
        const char* bytes() const { return reinterpret_cast<const char*>(payload); }
        uint8_t lastByte() const { return static_cast<uint8_t>(bytes()[kInlineText]); }
        bool inlineText() const { return tag() == kText && (lastByte() & kInlineMark); }
        void setInlineText(std::string_view text);
        std::string_view inlineView() const { return {bytes(), size_t(lastByte() & ~kInlineMark)}; }
    };
    static_assert(sizeof(Entry) == 12 && alignof(Entry) == 4);
    // An arena reference's top bits are in the payload's last byte.
    static_assert(std::endian::native == std::endian::little);

    // The place of a row's cells in the block: from start, size cells, room for capacity.
    struct Span {
        uint32_t start = 0;
        uint16_t size = 0;
        uint16_t capacity = 0;
    };
    static_assert(sizeof(Span) == 8);

    // The block is cut into chunks of kChunkEntries (the first grows up to that size by
    // doubling, so that a small sheet takes little); a row never straddles two chunks. An entry
    // index is chunk * kChunkEntries + place.
    static constexpr int kChunkBits = 16;
    static constexpr uint32_t kChunkEntries = uint32_t(1) << kChunkBits;
    static constexpr uint32_t kFirstChunkEntries = 256;
    // The cells a row can hold: its columns fit the entry's 14 bits.
    static constexpr uint32_t kMaxRowCells = uint32_t(1) << 14;

    Entry& at(uint32_t i) { return chunks_[i >> kChunkBits][i & (kChunkEntries - 1)]; }
    const Entry& at(uint32_t i) const { return chunks_[i >> kChunkBits][i & (kChunkEntries - 1)]; }
    Entry* rowBegin(const Span& span) { return &at(span.start); }

    const Entry* find(uint32_t row, uint32_t col) const {
        if (atCursor(row, col)) return cursor_.entry;
        if (row > rows_.size()) return nullptr;
        const Span& span = rows_[row - 1];
        if (span.size == 0) return nullptr;
        const Entry& last = at(span.start + span.size - 1);
        if (last.col() == col) return &last;   // the cell being written, usually
        if (last.col() < col) return nullptr;  // the next one
        return findInRow(span, col);
    }
    const Entry* findInRow(const Span& span, uint32_t col) const;
    // Whether the cursor is on that cell.
    bool atCursor(uint32_t row, uint32_t col) const {
        return cursor_.row == row && cursor_.col == col && cursor_.entry;
    }
    uint32_t placeOf(const Span& span, uint32_t col) const;
    Entry& findOrInsert(uint32_t row, uint32_t col) {
        if (atCursor(row, col)) [[likely]]
            return *cursor_.entry;
        if (knownToEndRow(row, col))
            if (Entry* e = append(row, col)) return *e;
        return findOrInsertSlow(row, col);
    }
    // A new blank cell after every stored cell of its row, where the row has room for it; else
    // null, having done nothing.
    Entry* append(uint32_t row, uint32_t col) {
        if (row > rows_.size()) return nullptr;
        Span& span = rows_[row - 1];
        if (span.size == 0 || span.size == span.capacity) return nullptr;
        Entry& last = at(span.start + span.size - 1);
        if (last.col() >= col) return nullptr;
        Entry& e = (&last)[1];  // a row lies in one chunk
        e.colTag = static_cast<uint16_t>(col - 1);
        e.style = 0;
        e.setBits(0);
        ++span.size;
        ++count_;
        if (col > colHigh_) colHigh_ = col;
        return &placeCursor(row, e);
    }
    Entry& findOrInsertSlow(uint32_t row, uint32_t col);
    Entry& placeCursor(uint32_t row, Entry& e) {
        cursor_.entry = &e;
        cursor_.row = row;
        cursor_.col = e.col();
        cursor_.endsRow = false;
        return e;
    }
    // Room in the block for n entries: their first index.
    uint32_t allocate(uint32_t n);
    // Whether n more entries fit at the end of the last chunk (the first may grow for them).
    bool roomAtEnd(uint32_t n);
    uint32_t endIndex() const {
        return chunks_.empty() ? 0 : uint32_t(chunks_.size() - 1) << kChunkBits | used_;
    }
    // Makes room for one more cell in the row, moving it to the end of the block when it cannot
    // grow where it is.
    void grow(Span& span);
    void compactCells();
    void dropIfBlank(uint32_t row, uint32_t col);
    void releaseText(const Entry& e);
    void storeText(Entry& e, std::string_view text);
    void compactText();
    writers::CellView viewOf(uint32_t row, const Entry& e) const;

    std::vector<std::unique_ptr<Entry[]>> chunks_;
    uint32_t chunkSize_ = 0;  // entries the last chunk holds
    uint32_t used_ = 0;       // entries used in the last chunk
    size_t garbage_ = 0;      // entries left behind by rows that moved
    std::vector<Span> rows_;
    // The cell findOrInsert() last found or stored, found again without a search while it is
    // written: none once a cell may have moved or gone (cells move only when a row is inserted
    // into, grows or is compacted, and go when they are dropped), nor in a store moved from. Or
    // a place without a cell after every cell of its row (endsRow), until a cell is stored.
    struct Cursor {
        Entry* entry = nullptr;
        uint32_t row = 0;
        uint32_t col = 0;
        bool endsRow = false;

        Cursor() = default;
        Cursor(Cursor&& o) noexcept { *this = std::move(o); }
        Cursor& operator=(Cursor&& o) noexcept {
            entry = std::exchange(o.entry, nullptr);
            row = o.row;
            col = o.col;
            endsRow = std::exchange(o.endsRow, false);
            return *this;
        }
        void reset() {
            entry = nullptr;
            endsRow = false;
        }
    };
    Cursor cursor_;
    TextArena text_;
    size_t count_ = 0;
    uint32_t colHigh_ = 0;
};

}  // namespace spreadsheet
