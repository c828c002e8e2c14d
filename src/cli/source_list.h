#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export_options.h"
#include "sheet_names.h"
#include "split_source.h"

namespace data {
class TDataSet;
}

namespace cli {

// Problems found while reading a source: the first ones, and how many there were in all.
struct ReadProblems {
    std::vector<std::string> shown;
    int64_t count = 0;
};

// One sheet of the run: an open dataset and the name of the sheet it goes to.
struct SheetSource {
    data::TDataSet* dataset = nullptr;
    std::string sheet;        // empty: the worksheet keeps its name (one source, no --sheet)
    std::string table;        // the table the sheet is named after; empty for a query or a value
    std::string fieldsOwner;  // in --fields errors: "the table ...", "the result of the query ..."
    std::vector<std::string> fields;  // the fields exported
};

// Every source of a run, opened and checked before anything is written: the dBase tables, or
// the tables and queries of the database (all of its tables with --all-tables), or the parts of
// the one source --split-by splits. The sheets are named here, once for the whole workbook.
class SourceList {
  public:
    explicit SourceList(const ExportOptions& options);
    ~SourceList();

    // Opens everything: DatabaseError (or another error) names a source that cannot be read; a
    // --fields name a source lacks, OUTPUT over a source and the like throw UsageError.
    void open();

    std::vector<SheetSource>& sheets() { return sheets_; }
    int64_t totalRecords() const;
    // The source as the result line names it: the table or database, password masked.
    const std::string& name() const { return name_; }
    // The problems met reading every source.
    ReadProblems problems() const;
    // Notes for standard error: sheets named otherwise than their tables, tables left out.
    const std::vector<std::string>& notes() const { return notes_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    void openDbf();
    void openDatabase();
    void addQuery(std::unique_ptr<data::TDataSet> query, const std::string& table,
                  const std::string& owner);
    void split(data::TDataSet& source, const std::string& owner);
    void addPart(SplitPart part, const std::string& owner);
    void nameSheets();
    void nameGivenSheets();
    void chooseFields(SheetSource& sheet, const data::TDataSet& dataset) const;

    const ExportOptions& o_;
    std::vector<std::unique_ptr<data::TDataSet>> owned_;  // the datasets read, and views on them
    std::vector<std::function<ReadProblems()>> problems_;
    std::vector<SheetSource> sheets_;
    std::vector<std::string> splitValues_;  // with --split-by: each sheet's value
    std::string name_;
    QString snapshot_;  // the database's, which every query reads in
    std::vector<std::string> notes_;
    std::vector<std::string> warnings_;
};

}  // namespace cli
