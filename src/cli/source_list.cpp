/*
 * Opens what the command line names as sources and turns it into a list of sheets, each with its
 * dataset, its fields and, where needed, a name. SourceList::open takes the dBase or the database
 * path; both end in chooseFields and add to sheets_, and the names come last because they depend
 * on how many sheets there are. With a split field, a source gives one sheet per part instead of
 * one in all. The datasets live in owned_, and sheets_ and problems_ only refer to them, so they
 * are valid as long as the SourceList is.
 */
#include "source_list.h"

#include <QFileInfo>
#include <cstdio>

#include "automation/translation.h"
#include "data/code_page.h"
#include "data/data_view.h"
#include "data/database_catalog.h"
#include "data/query.h"
#include "data/table.h"
#include "output_check.h"
#include "split_source.h"
#include "surface/rules.h"
#include "usage_error.h"

namespace cli {

namespace {

// The sheet of a query, and of the next ones: "Consulta", "Consulta (2)"...
constexpr const char* kQuerySheet = "Consulta";

void checkEncoding(const ExportOptions& o) {
    if (o.encoding.empty()) return;
    try {
        // Built only as a test: what the constructor throws becomes a UsageError before a table is
        // opened.
        data::CodePage check(o.encoding);
    } catch (const std::exception& e) {
        throw UsageError(std::string("--encoding: ") + e.what());
    }
}

// Names the table and makes sure OUTPUT does not replace it, then opens it read-only;
// DatabaseError names the file and the problem.
void openTable(data::TTable& table, const std::string& source, const ExportOptions& o) {
    const QFileInfo file(QString::fromStdString(source));
    table.SetDatabaseName(file.absolutePath());
    table.SetTableName(file.fileName());
    // The folder and name are set first because FilePath is asked for here, and the check comes
    // before Open so that a refused run has not opened the table.
    if (!o.output.empty()) refuseOutputOverTable(o.output, table.FilePath());
    table.SetEncoding(QString::fromStdString(o.encoding));
    table.SetReadOnly(true);
    table.Open();
}

// A query on the database, which OUTPUT must not be.
std::unique_ptr<data::TQuery> newQuery(const ExportOptions& o, const QString& snapshot = {}) {
    // The snapshot is empty for the first query, which is asked to hold one; the queries made
    // after it get the one it returned.
    auto query = std::make_unique<data::TQuery>();
    query->SetDatabaseName(QString::fromStdString(o.source));
    query->SetTimeout(o.timeout);
    query->SetSnapshot(snapshot);
    if (!o.output.empty()) refuseOutputOverDatabase(o.output, query->SourceFiles());
    return query;
}

void warnAboutPassword(const data::TQuery& query, const ExportOptions& o) {
    if (!query.PasswordInName() || o.quiet) return;
    const std::string line = automation::arg(
        EXCELDATOS_TR("cli", "warning: %1"),
        {EXCELDATOS_TR("cli",
                       "the password in the URI is visible to other users in the process "
                       "list; give it in PGPASSWORD or ~/.pgpass instead")});
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The function returned keeps a reference and reads the warnings when it is called, so those that
// come up while rows are read are included. The dataset must outlive it, which owned_ sees to.
template <typename Dataset>
std::function<ReadProblems()> problemsOf(const Dataset& dataset) {
    return [&dataset] { return ReadProblems{dataset.Warnings(), dataset.WarningCount()}; };
}

// "1 name", "2 names": one is the text for 1, many for any other count.
std::string counted(size_t n, const std::string& one, const std::string& many) {
    return automation::arg(n == 1 ? one : many, {std::to_string(n)});
}

// "SCHEMA.NAME" names the table NAME.
std::string tablePart(const std::string& table) {
    // "public.ventas" gives "ventas"; a name without a dot comes back whole.
    const size_t dot = table.find('.');
    return dot == std::string::npos ? table : table.substr(dot + 1);
}

}  // namespace

SourceList::SourceList(const ExportOptions& options) : o_(options) {}

// The standard does not say in which order a vector destroys its elements, so they are released
// here from the last to the first. Whatever is added to owned_ must therefore come after the
// datasets it reads from.
SourceList::~SourceList() {
    // Views first: they read the datasets they show.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->reset();
}

void SourceList::open() {
    if (o_.kind == SourceKind::Dbf)
        openDbf();
    else
        openDatabase();
    // Needs sheets_ complete: a single sheet may stay unnamed, and names given by the user are
    // matched by position.
    nameSheets();
}

void SourceList::openDbf() {
    checkEncoding(o_);
    for (const std::string& source : o_.sources) {
        auto table = std::make_unique<data::TTable>();
        openTable(*table, source, o_);
        problems_.push_back(problemsOf(*table));
        // The table is on the heap, so this reference stays good when the pointer moves into
        // owned_.
        data::TDataSet& dataset = *table;
        owned_.push_back(std::move(table));
        const std::string owner = automation::arg(EXCELDATOS_TR("cli", "the table %1"), {source});
        if (!o_.splitBy.empty()) {
            split(dataset, owner);
            continue;
        }
        // The sheet name is left empty for nameSheets; the file's base name is kept as the table,
        // from which that name may be made.
        SheetSource sheet{
            &dataset,
            "",
            QFileInfo(QString::fromStdString(source)).completeBaseName().toStdString(),
            owner,
            {}};
        chooseFields(sheet, dataset);
        sheets_.push_back(std::move(sheet));
    }
    name_ = o_.sources.size() == 1 ? o_.source
                                   : automation::arg(EXCELDATOS_TR("cli", "%1 dBase tables"),
                                                     {std::to_string(o_.sources.size())});
}

// Every query of the database reads in the snapshot a first one holds.
void SourceList::openDatabase() {
    std::unique_ptr<data::TQuery> holder = newQuery(o_);
    warnAboutPassword(*holder, o_);
    name_ = holder->SourceName();
    snapshot_ = holder->HoldSnapshot();
    // First in owned_ and so released last, after the queries that read in its snapshot.
    owned_.push_back(std::move(holder));
    if (o_.allTables) {
        const data::DatabaseCatalog catalog(QString::fromStdString(o_.source), o_.timeout,
                                            snapshot_);
        for (const data::CatalogTable& t : catalog.Tables(o_.views, o_.schema)) {
            const std::string shown = (t.schema.empty() ? "" : t.schema + ".") + t.name;
            // A table the role may not read costs a warning, not the whole export.
            if (!t.readable) {
                warnings_.push_back(automation::arg(
                    EXCELDATOS_TR("cli", "the table %1 is left out: the role may not read it"),
                    {shown}));
                continue;
            }
            auto query = newQuery(o_, snapshot_);
            query->SetSQL(QString::fromStdString(data::DatabaseCatalog::SelectAll(t)));
            addQuery(std::move(query), t.name,
                     automation::arg(EXCELDATOS_TR("cli", "the table %1 of %2"), {shown, name_}));
        }
        // Also reached when every table found was left out as unreadable.
        if (sheets_.empty())
            throw UsageError(automation::arg(
                o_.schema.empty()
                    ? (o_.views ? EXCELDATOS_TR("cli",
                                                "--all-tables: the database %1 has no table "
                                                "or view to export")
                                : EXCELDATOS_TR("cli",
                                                "--all-tables: the database %1 has no table "
                                                "to export"))
                    : (o_.views ? EXCELDATOS_TR("cli",
                                                "--all-tables: the database %1 has no table "
                                                "or view to export in the schema %2")
                                : EXCELDATOS_TR("cli",
                                                "--all-tables: the database %1 has no table "
                                                "to export in the schema %2")),
                {name_, o_.schema}));
        return;
    }
    // Tables come before queries whatever their order on the command line. With two tables and one
    // query, the third --sheet name goes to the query.
    for (const std::string& table : o_.tables) {
        auto query = newQuery(o_, snapshot_);
        query->SetTableName(QString::fromStdString(table));
        addQuery(std::move(query), tablePart(table),
                 automation::arg(EXCELDATOS_TR("cli", "the table %1 of %2"), {table, name_}));
    }
    for (const std::string& sql : o_.queries) {
        auto query = newQuery(o_, snapshot_);
        query->SetSQL(QString::fromStdString(sql));
        // The empty table name makes nameSheets fall back on kQuerySheet.
        addQuery(std::move(query), "",
                 automation::arg(EXCELDATOS_TR("cli", "the result of the query on %1"), {name_}));
    }
}

void SourceList::addQuery(std::unique_ptr<data::TDataSet> dataset, const std::string& table,
                          const std::string& owner) {
    // The cast is unchecked: callers must pass a TQuery, as those in openDatabase do with what
    // newQuery returns.
    auto& query = static_cast<data::TQuery&>(*dataset);
    owned_.push_back(std::move(dataset));
    if (!o_.splitBy.empty()) {
        // The split reads its rows through a second query. It goes into owned_ before the views
        // that addPart appends, so it outlives them, and its problems are the ones collected, not
        // those of the first query.
        auto ordered = std::make_unique<data::TQuery>();
        data::TQuery& rows = *ordered;
        owned_.push_back(std::move(ordered));
        problems_.push_back(problemsOf(rows));
        std::vector<SplitPart> parts = splitQuery(query, rows, o_.splitBy, owner);
        for (SplitPart& part : parts) addPart(std::move(part), owner);
        return;
    }
    // Must come before chooseFields, which looks at the fields of an open dataset.
    query.Open();
    problems_.push_back(problemsOf(query));
    SheetSource sheet{&query, "", table, owner, {}};
    chooseFields(sheet, query);
    sheets_.push_back(std::move(sheet));
}

void SourceList::split(data::TDataSet& source, const std::string& owner) {
    std::vector<SplitPart> parts = splitTable(source, o_.splitBy, owner);
    for (SplitPart& part : parts) addPart(std::move(part), owner);
}

void SourceList::addPart(SplitPart part, const std::string& owner) {
    // The plain pointer is taken here, before the view moves into owned_; the view itself does not
    // change place.
    SheetSource sheet{part.view.get(), "", "", owner, {}};
    chooseFields(sheet, *part.view);
    owned_.push_back(std::move(part.view));
    sheets_.push_back(std::move(sheet));
    // Grows in step with sheets_: with a split field every sheet comes through here, so nameSheets
    // can use the same index for both.
    splitValues_.push_back(part.value);
}

// Every field of the open dataset (but the position a split query orders by), or those
// --fields names.
void SourceList::chooseFields(SheetSource& sheet, const data::TDataSet& dataset) const {
    // Runs for each sheet, so with several sources a field named in --fields must exist in every
    // one of them.
    for (const std::string& name : o_.fields)
        if (!dataset.FindField(name))
            throw UsageError(
                automation::arg(EXCELDATOS_TR("cli", "--fields: %1 has no field named %2"),
                                {sheet.fieldsOwner, name}));
    sheet.fields = o_.fields;
    const bool splitQuery = o_.kind == SourceKind::Sql && !o_.splitBy.empty();
    // The test on o_.fields keeps the loop from running when --fields was given, as sheet.fields
    // is then already filled.
    for (int i = 0; o_.fields.empty() && i < dataset.FieldCount(); ++i) {
        const std::string& name = dataset.Fields(i).FieldName();
        if (!(splitQuery && name == data::DatabaseCatalog::kPosition)) sheet.fields.push_back(name);
    }
}

// --sheet as given, once per source; else with several sheets a name from each table, query or
// value. One source without --sheet keeps the worksheet's name.
void SourceList::nameSheets() {
    if (!o_.sheets.empty()) return nameGivenSheets();
    // With --all-tables even a lone table gets its own name, and with a split field even a lone
    // value does.
    if (sheets_.size() == 1 && o_.splitBy.empty() && !o_.allTables) return;
    SheetNames names;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        SheetSource& sheet = sheets_[i];
        std::string base = sheet.table.empty() ? kQuerySheet : sheet.table;
        if (!o_.splitBy.empty())
            base = splitValues_[i].empty() ? kEmptyValueSheet : splitValues_[i];
        sheet.sheet = names.take(base);
        // Tables "VENTAS" and "ventas" go to the sheets "VENTAS" and "ventas (2)", and the second
        // leaves a note. Queries and split parts have no table name and leave none.
        if (!sheet.table.empty() && sheet.sheet != sheet.table)
            notes_.push_back(
                automation::arg(EXCELDATOS_TR("cli", "the table %1 goes to the sheet '%2'"),
                                {sheet.table, sheet.sheet}));
    }
}

void SourceList::nameGivenSheets() {
    // Checked first because the loop below uses one index for both lists.
    if (o_.sheets.size() != sheets_.size())
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli", "--sheet: %1 for %2; give it once per source, in order"),
            {counted(o_.sheets.size(), EXCELDATOS_TR("cli", "%1 name"),
                     EXCELDATOS_TR("cli", "%1 names")),
             counted(sheets_.size(), EXCELDATOS_TR("cli", "%1 source"),
                     EXCELDATOS_TR("cli", "%1 sources"))}));
    SheetNames names;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        const std::string& name = o_.sheets[i];
        try {
            surface::checkSheetName(name);
        } catch (const std::exception& e) {
            throw UsageError("--sheet: " + std::string(e.what()));
        }
        // A name the user gave is never altered, so a repeated one is an error here, where take
        // would have added a number.
        if (names.taken(name))
            throw UsageError(automation::arg(
                EXCELDATOS_TR("cli",
                              "--sheet '%1': given twice (sheet names compare without "
                              "regard to case)"),
                {name}));
        names.reserve(name);
        sheets_[i].sheet = name;
    }
}

int64_t SourceList::totalRecords() const {
    int64_t total = 0;
    for (const SheetSource& sheet : sheets_) total += sheet.dataset->RecordCount();
    return total;
}

// Asks every dataset again at each call, so the result holds what has come up so far. The count is
// summed apart from the texts shown and need not equal their number.
ReadProblems SourceList::problems() const {
    ReadProblems all;
    for (const auto& problems : problems_) {
        ReadProblems one = problems();
        all.shown.insert(all.shown.end(), one.shown.begin(), one.shown.end());
        all.count += one.count;
    }
    return all;
}

}  // namespace cli
