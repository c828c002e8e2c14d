/*
 * Divides the records of one source into parts, one per value of a chosen field, each a view over
 * a shared dataset and not a copy of its rows. A table is scanned and its record numbers are
 * gathered by value; a query is counted by the database and then read in sorted order, so that a
 * value is a contiguous range. Both ways name their parts through valueText and give up through
 * checkCount. The views read through the table or the ordered query, which must stay open and
 * outlive them.
 */
#include "split_source.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <map>

#include "automation/translation.h"
#include "data/database_catalog.h"
#include "data/query.h"
#include "exceldatos/text_value.h"
#include "usage_error.h"
#include "writers/text_encoding.h"

namespace cli {

namespace {

// Text of blanks alone gives the same empty string as Null; other text is returned untrimmed.
std::string valueText(const automation::Variant& value, data::TFieldType type) {
    if (value.isNull() || value.isEmpty()) return "";
    const std::string text = exceldatos::ValueText(value, QLocale::system(), type);
    return QString::fromStdString(text).trimmed().isEmpty() ? "" : text;
}

// Exactly 1000 values pass, and 1001 throw.
void checkCount(size_t values, const std::string& field, const std::string& owner) {
    if (values <= kMaxSplitValues) return;
    throw UsageError(automation::arg(
        EXCELDATOS_TR("cli",
                      "--split-by %1: %2 has %3 distinct values, more than the %4 sheets a "
                      "split makes"),
        {field, owner, writers::groupedCount(values), writers::groupedCount(kMaxSplitValues)}));
}

bool numeric(const automation::Variant& v) {
    using automation::VarType;
    return v.type() == VarType::Integer || v.type() == VarType::Double || v.type() == VarType::Date;
}

// Numbers by their value, other values by their text; an empty value last.
struct ValueOrder {
    bool operator()(const automation::Variant& a, const automation::Variant& b) const {
        const bool emptyA = a.isNull() || a.isEmpty(), emptyB = b.isNull() || b.isEmpty();
        if (emptyA || emptyB) return !emptyA && emptyB;
        if (numeric(a) && numeric(b)) return a.toDouble() < b.toDouble();
        return a.toString() < b.toString();
    }
};

}  // namespace

std::vector<SplitPart> splitTable(data::TDataSet& table, const std::string& field,
                                  const std::string& owner) {
    const data::TField* found = table.FindField(field);
    if (!found)
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli", "--split-by: %1 has no field named %2"), {owner, field}));
    const int index = found->Index();
    const data::TFieldType type = found->DataType();
    // By the value's text, so that a blank and a Null value, and equal values, share a part.
    std::map<std::string, std::pair<automation::Variant, std::vector<int64_t>>> byText;
    for (table.First(); !table.Eof(); table.Next()) {
        const automation::Variant value = table.Fields(index).Value();
        auto& entry = byText[valueText(value, type)];
        // The record list is empty just once, when the key is new, so the value kept is that of
        // the first record; the test has to come before push_back.
        if (entry.second.empty()) entry.first = value;
        entry.second.push_back(table.RecNo());
        // Checked on each record, so the scan ends at the 1001st distinct value instead of running
        // through the table.
        checkCount(byText.size(), field, owner);
    }
    std::vector<std::pair<automation::Variant, std::string>> order;
    for (const auto& [text, entry] : byText)
        order.emplace_back(text.empty() ? automation::Variant::null() : entry.first, text);
    // The map yields texts in character order, such as "10" before "9"; for numbers this sort puts
    // 9 first, and values that compare equal keep the map's order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return ValueOrder()(a.first, b.first); });
    std::vector<SplitPart> parts;
    for (const auto& [value, text] : order) {
        auto view = std::make_unique<data::TDataView>(table);
        view->SetRecords(std::move(byText[text].second));
        view->Open();
        parts.push_back({text, std::move(view)});
    }
    return parts;
}

std::vector<SplitPart> splitQuery(data::TQuery& query, data::TQuery& ordered,
                                  const std::string& field, const std::string& owner) {
    query.FieldDefs().Update();
    const data::TFieldDef* def = nullptr;
    for (const data::TFieldDef& d : query.FieldDefs().items())
        if (QString::fromStdString(d.Name).compare(QString::fromStdString(field),
                                                   Qt::CaseInsensitive) == 0)
            def = def ? def : &d;
    if (!def)
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli", "--split-by: %1 has no field named %2"), {owner, field}));
    // The result's own spelling replaces the one given, because the statements quote the name and
    // a quoted name is case-sensitive in PostgreSQL.
    const std::string name = def->Name;
    const data::TFieldType type = def->DataType;
    const std::string statement = query.Statement();

    data::TQuery counts;
    counts.SetDatabaseName(query.DatabaseName());
    counts.SetTimeout(query.Timeout());
    // The same snapshot that ordered reads in, so that the counts match the rows it returns.
    counts.SetSnapshot(query.Snapshot());
    counts.SetSQL(QString::fromStdString(data::DatabaseCatalog::ValueCounts(statement, name)));
    counts.Open();
    checkCount(static_cast<size_t>(counts.RecordCount()), field, owner);
    std::vector<std::pair<std::string, int64_t>> runs;
    for (counts.First(); !counts.Eof(); counts.Next())
        runs.emplace_back(valueText(counts.Fields(0).Value(), type),
                          std::stoll(counts.Fields(1).Value().toString()));
    counts.Close();

    ordered.SetDatabaseName(query.DatabaseName());
    ordered.SetTimeout(query.Timeout());
    ordered.SetSnapshot(query.Snapshot());
    ordered.SetSQL(QString::fromStdString(data::DatabaseCatalog::OrderedBy(statement, name)));
    ordered.Open();
    std::vector<SplitPart> parts;
    int64_t first = 1;
    for (const auto& [text, count] : runs) {
        auto view = std::make_unique<data::TDataView>(ordered);
        // Both statements sort by the same field, so running totals of the counts give the ranges:
        // counts 3, 2 and 4 start at records 1, 4 and 6.
        view->SetRange(first, count);
        view->Open();
        first += count;
        parts.push_back({text, std::move(view)});
    }
    return parts;
}

}  // namespace cli
