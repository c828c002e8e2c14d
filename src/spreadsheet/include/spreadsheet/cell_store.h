#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "spreadsheet/text_arena.h"
#include "writers/workbook_source.h"

namespace spreadsheet {

// The cells of one worksheet, stored sparsely: one vector per row, sorted by column, of 16-byte
// entries (column, kind, style, 8-byte payload: a number, a boolean or a text reference). A cell
// exists while it holds a value or a non-default style. Rows and columns are 1-based and must be
// checked by the caller.
class CellStore {
  public:
    CellStore() = default;
    CellStore(CellStore&&) = default;
    CellStore& operator=(CellStore&&) = delete;  // the rows would outlive their pool
    ~CellStore();

    uint32_t style(uint32_t row, uint32_t col) const {
        const Entry* e = find(row, col);
        return e ? e->style : 0;
    }
    void setStyle(uint32_t row, uint32_t col, uint32_t style);
    // Where a stored cell keeps its style, or null: valid until the next change of the store.
    uint32_t* styleSlot(uint32_t row, uint32_t col) {
        const Entry* e = find(row, col);
        return e ? &const_cast<Entry*>(e)->style : nullptr;
    }
    // styleSlot() of the cell last stored in its row (the one being written), else null.
    uint32_t* lastStyleSlot(uint32_t row, uint32_t col) {
        const auto cells = rows_.begin() + (row - 1);  // rows count from 1
        if (cells >= rows_.end() || cells->empty() || cells->back().col != col) return nullptr;
        return &cells->back().style;
    }
    // Whether a new cell there would come after every stored cell of its row (the cell being
    // written next), so that storing it appends.
    bool endsRow(uint32_t row, uint32_t col) const {
        if (row > rows_.size()) return true;
        const Row& cells = rows_[row - 1];
        return cells.empty() || cells.back().col < col;
    }
    // setStyle() for a cell whose styleSlot() was just read.
    void changeStyle(uint32_t row, uint32_t col, uint32_t* slot, uint32_t style);

    void setNumber(uint32_t row, uint32_t col, double value,
                   writers::CellKind kind = writers::CellKind::Number);
    void setBoolean(uint32_t row, uint32_t col, bool value);
    void setText(uint32_t row, uint32_t col, std::string_view text);
    void clearValue(uint32_t row, uint32_t col);

    // The cell as it is stored; an Empty view with style 0 where there is none.
    writers::CellView view(uint32_t row, uint32_t col) const;
    uint32_t lastRow() const;
    uint32_t lastCol() const;
    // The highest column ever stored: a cheap upper bound of lastCol().
    uint32_t colHighWater() const { return colHigh_; }
    size_t cellCount() const { return count_; }
    // Heap bytes held by the rows (cells and row vectors), not counting texts.
    size_t cellBytes() const;
    size_t textBytes() const { return text_.bytes(); }

    void forEach(const std::function<void(const writers::CellView&)>& visit) const;
    // Calls visit(column, style) for each stored cell of a row, columns ascending.
    template <class Visit>
    void forEachStyleInRow(uint32_t row, Visit visit) const {
        if (row < 1 || row > rows_.size()) return;
        for (const Entry& e : rows_[row - 1]) visit(uint32_t(e.col), e.style);
    }
    size_t rowCount() const { return rows_.size(); }
    // Calls visit(style) with a reference to the style of each stored cell of a row in columns
    // first..last.
    template <class Visit>
    void forEachStyleSlot(uint32_t row, uint32_t first, uint32_t last, Visit visit) {
        if (row < 1 || row > rows_.size()) return;
        for (Entry& e : rows_[row - 1])
            if (e.col >= first && e.col <= last) visit(e.style);
    }
    // Calls visit(view) for each stored cell of a row in columns first..last.
    template <class Visit>
    void forEachInRow(uint32_t row, uint32_t first, uint32_t last, Visit visit) const {
        if (row < 1 || row > rows_.size()) return;
        for (const Entry& e : rows_[row - 1])
            if (e.col >= first && e.col <= last) visit(viewOf(row, e));
    }
    void clear();

  private:
    struct Entry {
        uint16_t col;
        writers::CellKind kind;
        uint8_t flag;  // the boolean value
        uint32_t style;
        uint64_t payload;
    };
    static_assert(sizeof(Entry) == 16);

    // Storage for the rows: carved in turn from large blocks, and a row's storage given back is
    // kept for the next row of that size; everything goes at once with the pool. The rows of a
    // table, alike in width, then cost no allocation and no free each.
    class RowPool {
      public:
        void* allocate(size_t bytes);
        void deallocate(void* p, size_t bytes) {
            if (!closing_) keep(p, bytes);
        }
        // The pool goes with the rows now: their storage need not be kept.
        void close() { closing_ = true; }

      private:
        static constexpr size_t kFirstBlockBytes = size_t(4) << 10;
        static constexpr size_t kBlockBytes = size_t(1) << 20;
        size_t blockBytes_ = 0;
        std::vector<std::unique_ptr<std::byte[]>> blocks_;
        std::byte* next_ = nullptr;
        size_t left_ = 0;
        void keep(void* p, size_t bytes);

        std::vector<std::vector<void*>> free_;  // by size in 16-byte units
        size_t freeCount_ = 0;
        bool closing_ = false;
    };
    template <class T>
    class PoolAllocator {
      public:
        using value_type = T;
        explicit PoolAllocator(RowPool& pool) : pool_(&pool) {}
        template <class U>
        PoolAllocator(const PoolAllocator<U>& o) : pool_(o.pool_) {}
        T* allocate(size_t n) { return static_cast<T*>(pool_->allocate(n * sizeof(T))); }
        void deallocate(T* p, size_t n) { pool_->deallocate(p, n * sizeof(T)); }
        friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) {
            return a.pool_ == b.pool_;
        }

      private:
        template <class U>
        friend class PoolAllocator;
        RowPool* pool_;
    };
    using Row = std::vector<Entry, PoolAllocator<Entry>>;
    Row emptyRow() { return Row(PoolAllocator<Entry>(*pool_)); }

    const Entry* find(uint32_t row, uint32_t col) const {
        if (row > rows_.size()) return nullptr;
        const auto& cells = rows_[row - 1];
        if (cells.empty()) return nullptr;
        if (cells.back().col == col) return &cells.back();  // the cell being written, usually
        if (cells.back().col < col) return nullptr;         // the next one
        return findInRow(cells, col);
    }
    static const Entry* findInRow(const Row& cells, uint32_t col);
    Entry& findOrInsert(uint32_t row, uint32_t col);
    void dropIfBlank(uint32_t row, uint32_t col);
    void releaseText(const Entry& e);
    void compactText();
    writers::CellView viewOf(uint32_t row, const Entry& e) const;

    // Before the rows, which give their storage back to it.
    std::unique_ptr<RowPool> pool_ = std::make_unique<RowPool>();
    std::vector<Row> rows_;
    TextArena text_;
    size_t count_ = 0;
    uint32_t colHigh_ = 0;
};

}  // namespace spreadsheet
