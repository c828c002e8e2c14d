#include "data/query.h"

namespace data {

using automation::Variant;

class QueryConnection {};

TQuery::TQuery(QObject* owner) : TDataSet(owner) {}

TQuery::~TQuery() = default;

void TQuery::requireClosed(const char* property) const {
    if (Active())
        throw DatabaseError(displayName() + ": " + property +
                            " can't change while the query is open.");
}

void TQuery::SetDatabaseName(const QString& name) {
    requireClosed("DatabaseName");
    databaseName_ = name;
}

void TQuery::SetSQL(const QString& text) {
    requireClosed("SQL");
    sql_ = text;
}

void TQuery::SetTableName(const QString& name) {
    requireClosed("TableName");
    tableName_ = name;
}

std::string TQuery::SourceName() const {
    return databaseName_.toStdString();
}
bool TQuery::PasswordInName() const {
    return false;
}
std::vector<std::string> TQuery::SourceFiles() const {
    return {};
}
int64_t TQuery::RecordCount() const {
    return 0;
}
bool TQuery::IsSqliteFile(const std::string&) {
    return false;
}
std::vector<TFieldDef> TQuery::readStructure() {
    return {};
}
void TQuery::openCursor() {}
void TQuery::closeCursor() {}
bool TQuery::seek(int64_t) {
    return false;
}
Variant TQuery::fieldValue(int) const {
    return Variant::null();
}
Variant TQuery::valueAt(int64_t, int) {
    return Variant::null();
}
void TQuery::writeRecord(const std::vector<Variant>&, bool) {}
void TQuery::deleteRecord() {}
void TQuery::checkWritable() {}
std::string TQuery::displayName() const {
    return SourceName();
}

}  // namespace data
