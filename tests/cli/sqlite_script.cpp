/*
 * Opens the database and runs the script only if that succeeded; failure text is copied before
 * SQLite's buffer is freed and the handle closed.
 */
#include "sqlite_script.h"

#include <sqlite3.h>

std::string runSqliteScript(const QString& path, const std::string& script) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) error = sqlite3_errmsg(db);
    char* message = nullptr;
    if (error.empty() && sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        error = message ? message : "failed";
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}
