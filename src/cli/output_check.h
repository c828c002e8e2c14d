#pragma once

#include <string>
#include <vector>

namespace cli {

// Throws UsageError when OUTPUT is the table file or its memo file (.dbt or .fpt beside it, in
// any letter case) under another name: the same device and inode, links followed. Writing the
// workbook would replace the table it is read from.
void refuseOutputOverTable(const std::string& output, const std::string& tablePath);

// The same for an SQLite database: its file (first in files) and the -wal and -journal files
// beside it.
void refuseOutputOverDatabase(const std::string& output, const std::vector<std::string>& files);

}  // namespace cli
