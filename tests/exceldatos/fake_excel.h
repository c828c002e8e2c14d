#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/registry.h"
#include "recording_object.h"

namespace testing_support {

// A recording stand-in for "Excel.Application": an application with workbooks, each with named
// worksheets, an active cell, one window, the rows of a worksheet, and one shared range object
// (also what Range and Columns give) whose Font, Borders and Interior are recorders too. Every call
// on any of them lands in one journal, labelled by object ("app", "book1", "sheet1.2", "cell",
// "font"...). The cells written are kept by (row, column).
class FakeExcel {
  public:
    using Rec = automation::Ref<RecordingObject>;
    struct Book {
        Rec obj;
        Rec worksheets;
        std::string name;
        std::vector<Rec> sheets;
        std::vector<std::string> sheetNames;
        int active = 0;
    };

    // books: the name of each open workbook with the names of its worksheets.
    explicit FakeExcel(std::vector<std::pair<std::string, std::vector<std::string>>> books)
        : journal(std::make_shared<std::vector<std::string>>()) {
        app = make("app");
        workbooks = make("workbooks");
        activeCell = make("activecell");
        window = make("window");
        range = make("cell");
        font = make("font");
        border = make("border");
        interior = make("interior");
        rows = make("rows");
        rows->handle("Count", [this](automation::InvokeKind, automation::Args) {
            return automation::Variant(rowCount);
        });
        for (auto& [name, sheets] : books) addBook(name, sheets);

        app->handle("Workbooks", [this](automation::InvokeKind, automation::Args a) {
            if (a.count == 0) return automation::Variant(workbooks);
            return automation::Variant(books_.at(a[0].toInt() - 1).obj);
        });
        workbooks->handle("Count", [this](automation::InvokeKind, automation::Args) {
            return automation::Variant(static_cast<int32_t>(books_.size()));
        });
        app->handle("ActiveWorkbook", [this](automation::InvokeKind, automation::Args) {
            if (activeBook < 0) return automation::Variant::null();
            return automation::Variant(books_.at(activeBook).obj);
        });
        app->handle("ActiveCell", [this](automation::InvokeKind, automation::Args) {
            return automation::Variant(activeCell);
        });
        activeCell->handle("Row", [this](automation::InvokeKind, automation::Args) {
            return automation::Variant(row);
        });
        activeCell->handle("Column", [this](automation::InvokeKind, automation::Args) {
            return automation::Variant(column);
        });
        app->handle("Windows", [this](automation::InvokeKind, automation::Args a) {
            const std::string wanted = key(a[0].toString());
            for (const Book& b : books_)
                if (key(b.name) == wanted) return automation::Variant(window);
            throw automation::AutomationError(automation::ErrorCode::Failed, "no such window");
        });
        app->handle("ActiveWindow", [this](automation::InvokeKind, automation::Args) {
            return automation::Variant(window);
        });
        // Asked on demand: a range that held a reference to itself would never be freed.
        range->handle("Columns", [this](automation::InvokeKind, automation::Args) {
            return automation::Variant(range);
        });
        range->answer("Font", automation::Variant(font));
        range->answer("Borders", automation::Variant(border));
        range->answer("Interior", automation::Variant(interior));
    }

    ~FakeExcel() {
        automation::unregisterClass("Excel.Application");
        automation::revokeActiveObject("Excel.Application", app.get());
    }

    // The application can be created as a new instance / is the running one.
    void installFactory() {
        automation::registerClass("Excel.Application",
                                  [this] { return automation::ObjectRef(app.get()); });
    }
    void run() { automation::registerActiveObject("Excel.Application", app.get()); }

    // The journal lines of the objects whose label starts with prefix (all when empty).
    std::vector<std::string> calls(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const auto& line : *journal)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }

    Book& book(int i) { return books_.at(i); }
    Rec& sheet(int book, int i) { return books_.at(book).sheets.at(i); }

    RecordingObject::Journal journal;
    Rec app, workbooks, activeCell, window, range, font, border, interior, rows;
    int activeBook = 0;
    int32_t row = 1;
    int32_t column = 1;
    // The rows of every worksheet (what Rows.Count answers).
    int32_t rowCount = 1048576;
    // What every worksheet answers to AutoFilterMode.
    bool autoFilterMode = false;
    // Values written with put Cells(row, column, value), by sheet label and (row, column).
    std::map<std::string, std::map<std::pair<int, int>, automation::Variant>> cells;

  private:
    Rec make(const std::string& label) {
        Rec r = automation::makeRef<RecordingObject>(label);
        r->shareJournal(journal, label);
        return r;
    }

    void addBook(const std::string& name, const std::vector<std::string>& sheetNames) {
        const int b = static_cast<int>(books_.size());
        Book book;
        book.name = name;
        book.sheetNames = sheetNames;
        const std::string label = "book" + std::to_string(b + 1);
        book.obj = make(label);
        book.worksheets = make(label + ".worksheets");
        books_.push_back(book);
        for (size_t s = 0; s < sheetNames.size(); ++s) {
            const std::string sl = "sheet" + std::to_string(b + 1) + "." + std::to_string(s + 1);
            Rec sheet = make(sl);
            books_[b].sheets.push_back(sheet);
            sheet->handle("Name", [this, b, s](automation::InvokeKind k, automation::Args a) {
                if (k == automation::InvokeKind::Put) books_[b].sheetNames[s] = a[0].toString();
                return automation::Variant(books_[b].sheetNames[s]);
            });
            sheet->handle("Cells", [this, sl](automation::InvokeKind k, automation::Args a) {
                if (k == automation::InvokeKind::Put) {
                    cells[sl][{a[0].toInt(), a[1].toInt()}] = a[2];
                    return automation::Variant();
                }
                return automation::Variant(range);
            });
            sheet->answer("Range", automation::Variant(range));
            sheet->answer("Rows", automation::Variant(rows));
            sheet->handle("AutoFilterMode", [this](automation::InvokeKind, automation::Args) {
                return automation::Variant(autoFilterMode);
            });
            sheet->handle("Activate", [this, b, s](automation::InvokeKind, automation::Args) {
                books_[b].active = static_cast<int>(s);
                return automation::Variant();
            });
        }
        Book& bk = books_[b];
        bk.obj->handle("Name", [this, b](automation::InvokeKind, automation::Args) {
            return automation::Variant(books_[b].name);
        });
        bk.obj->handle("ActiveSheet", [this, b](automation::InvokeKind, automation::Args) {
            return automation::Variant(books_[b].sheets.at(books_[b].active));
        });
        bk.obj->handle("Worksheets", [this, b](automation::InvokeKind, automation::Args a) {
            if (a.count == 0) return automation::Variant(books_[b].worksheets);
            return automation::Variant(books_[b].sheets.at(a[0].toInt() - 1));
        });
        bk.obj->handle("Sheets", [this, b](automation::InvokeKind, automation::Args a) {
            const std::string wanted = key(a[0].toString());
            for (size_t s = 0; s < books_[b].sheets.size(); ++s)
                if (key(books_[b].sheetNames[s]) == wanted)
                    return automation::Variant(books_[b].sheets[s]);
            throw automation::AutomationError(automation::ErrorCode::Failed, "no such sheet");
        });
        bk.worksheets->handle("Count", [this, b](automation::InvokeKind, automation::Args) {
            return automation::Variant(static_cast<int32_t>(books_[b].sheets.size()));
        });
    }

    // Windows and sheets are found by name as the in-process spreadsheet finds them: without
    // the characters of code 32 or below around the names, and without regard to case (ASCII
    // case here: the component asks only for names it has matched that way).
    static std::string key(std::string_view name) {
        while (!name.empty() && static_cast<unsigned char>(name.front()) <= 32)
            name.remove_prefix(1);
        while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32)
            name.remove_suffix(1);
        return automation::asciiUpper(std::string(name));
    }

    std::vector<Book> books_;
};

}  // namespace testing_support
