// `corvane-db dump`: a database printed in the syntax of its text sources,
// so that what is read is also what could be edited and built again.
// Values the source syntax cannot express (codes outside the tables, curves
// the graphs would not read) are shown as comments.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "db/CodeTables.h"
#include "db/Writer.h"

namespace tools {

std::string DumpDatabaseSource(const db::DatabaseContents& contents);
std::string DumpMaterialSource(const db::DatabaseContents& contents, const db::CodeTables& codes);
std::string DumpCoreSource(const db::DatabaseContents& contents, const db::CodeTables& codes);
std::string DumpFigureSource(const db::DatabaseContents& contents);

// All four, each under a comment line naming its source file, after
// codes.txt when the contents carry code tables. The names are those of the
// contents' tables, or of the built-in ones.
std::string DumpAll(const db::DatabaseContents& contents);

// `corvane-db dump DIR SRC`: the four sources written as files into `dest`
// (created when missing; files of the same names are replaced), codes.txt
// when the contents carry code tables (else a codes.txt in `dest` is
// removed), and a copy of `helpFile` when it is given. Built again, they give the same database
// files byte for byte. Each file is written beside its target (.NAME.new)
// and renamed into place when all are written: false with the reasons in
// `errors` when a file could not be written, the files of `dest` left as
// they were.
bool DumpToFolder(const db::DatabaseContents& contents, const std::filesystem::path& helpFile,
                  const std::filesystem::path& dest, std::vector<std::string>& errors);

// The text of a dimension tolerance or an Al tolerance in source syntax
// ("+-2", "max -1.5", "min", ...); empty for none.
std::string DimensionToleranceText(uint8_t plus, uint8_t minus);
std::string AlToleranceText(uint8_t plus, uint8_t minus);

}  // namespace tools
