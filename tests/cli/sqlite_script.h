#pragma once

#include <QString>
#include <string>

// Runs a script of statements on an SQLite database, creating its file; SQLite's message when
// it fails, empty when it ran.
std::string runSqliteScript(const QString& path, const std::string& script);
