// The per-cell call chain of an export (get Cells(r, c) -> get Font -> put Size) against a minimal
// object model, by name and by looked-up id, next to a direct virtual call chain doing the same
// work. The ratio bounds what late binding can cost an export.
#include <benchmark/benchmark.h>

#include "automation/member_table.h"
#include "automation/variant.h"

using namespace automation;

namespace {

struct Cell {
    int32_t row = 0, col = 0, size = 0;
};

class FontObj : public TableObject<FontObj> {
  public:
    explicit FontObj(Cell& cell) : TableObject(table()), cell_(cell) {}
    static const MemberTable<FontObj>& table() {
        static const MemberTable<FontObj> t{{.name = "_Default"},
                                            {.name = "Size", .put = &FontObj::setSize}};
        return t;
    }
    void checkAvailable() const {}
    void setSize(Args args, std::string_view member) { cell_.size = intArg(args, 0, member); }

  private:
    Cell& cell_;
};

class RangeObj : public TableObject<RangeObj> {
  public:
    RangeObj() : TableObject(table()), font_(makeRef<FontObj>(cell)) {}
    static const MemberTable<RangeObj>& table() {
        static const MemberTable<RangeObj> t{{.name = "_Default"},
                                             {.name = "Font", .get = &RangeObj::font}};
        return t;
    }
    void checkAvailable() const {}
    Variant font(Args, std::string_view) { return Variant(font_); }
    Cell cell;

  private:
    Ref<FontObj> font_;
};

class SheetObj : public TableObject<SheetObj> {
  public:
    SheetObj() : TableObject(table()), range_(makeRef<RangeObj>()) {}
    static const MemberTable<SheetObj>& table() {
        static const MemberTable<SheetObj> t{
            {.name = "_Default"}, {.name = "Cells", .get = &SheetObj::cells, .getArgs = {2, 2}}};
        return t;
    }
    void checkAvailable() const {}
    Variant cells(Args args, std::string_view member) {
        range_->cell.row = intArg(args, 0, member);
        range_->cell.col = intArg(args, 1, member);
        return Variant(range_);
    }

  private:
    Ref<RangeObj> range_;
};

// The same chain through plain virtual calls. noinline keeps the compiler from devirtualizing
// and inlining the chain, which no call across a library boundary would allow either.
struct IFont {
    virtual ~IFont() = default;
    virtual void setSize(int32_t) = 0;
};
struct IRange {
    virtual ~IRange() = default;
    virtual IFont* font() = 0;
};
struct ISheet {
    virtual ~ISheet() = default;
    virtual IRange* cells(int32_t r, int32_t c) = 0;
};
struct DirectFont : IFont {
    Cell* cell;
    __attribute__((noinline)) void setSize(int32_t s) override { cell->size = s; }
};
struct DirectRange : IRange {
    Cell cell;
    DirectFont f;
    DirectRange() { f.cell = &cell; }
    __attribute__((noinline)) IFont* font() override { return &f; }
};
struct DirectSheet : ISheet {
    DirectRange r;
    __attribute__((noinline)) IRange* cells(int32_t row, int32_t col) override {
        r.cell.row = row;
        r.cell.col = col;
        return &r;
    }
};

void BM_ChainByName(benchmark::State& state) {
    Variant sheet(makeRef<SheetObj>());
    int32_t r = 0;
    for (auto _ : state) {
        // A temporary Name per call: the name is hashed every time.
        sheet.get(std::string_view("Cells"), ++r, 3)
            .get(std::string_view("Font"))
            .put(std::string_view("Size"), 18);
    }
    state.counters["calls/s"] =
        benchmark::Counter(3.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainByName);

void BM_ChainByLookedUpId(benchmark::State& state) {
    static const Name kCells("Cells"), kFont("Font"), kSize("Size");
    Variant sheet(makeRef<SheetObj>());
    int32_t r = 0;
    for (auto _ : state) sheet.get(kCells, ++r, 3).get(kFont).put(kSize, 18);
    state.counters["calls/s"] =
        benchmark::Counter(3.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainByLookedUpId);

void BM_ChainDirectVirtual(benchmark::State& state) {
    DirectSheet impl;
    ISheet* sheet = &impl;
    benchmark::DoNotOptimize(sheet);
    int32_t r = 0;
    for (auto _ : state) {
        sheet->cells(++r, 3)->font()->setSize(18);
        benchmark::ClobberMemory();
    }
    state.counters["calls/s"] =
        benchmark::Counter(3.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainDirectVirtual);

}  // namespace

BENCHMARK_MAIN();
