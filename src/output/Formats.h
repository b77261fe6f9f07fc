// The printed and filed formats: pure functions of the records that write
// their bytes to a sink. Printer and file receive the same bytes, control
// codes included; every line ends with CR LF. Each answers whether the sink
// took everything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/Records.h"
#include "output/Sink.h"

namespace output {

// One core as the formats need it: its records, its two texts and the
// names of its codes.
struct CoreForOutput {
  db::CoreRecord core;
  db::DimensionRecord dims;
  std::string partNumber;
  std::string notes;
  std::string vendorName;
  std::string typeName;
  std::string materialName;
  std::string formName;
};

// One material with the names of its codes.
struct MaterialForOutput {
  db::MaterialRecord material;
  std::string vendorName;
  std::string typeName;
  std::string materialName;
};

// Printer codes of the browse formats.
inline constexpr std::string_view kCondensedOn = "\x1B\x0F";
inline constexpr std::string_view kCondensedOff = "\x12";
inline constexpr std::string_view kFormFeed = "\x0C";
inline constexpr std::string_view kLineEnd = "\r\n";

bool CoreBrowseHeader(Sink& sink);
bool CoreBrowseEntry(Sink& sink, const CoreForOutput& c);
bool CoreDetailEntry(Sink& sink, const CoreForOutput& c);
bool CoreCsvLine(Sink& sink, const CoreForOutput& c);

bool MaterialBrowseHeader(Sink& sink);
bool MaterialBrowseEntry(Sink& sink, const MaterialForOutput& m);
bool MaterialDetailEntry(Sink& sink, const MaterialForOutput& m);
bool MaterialCsvLine(Sink& sink, const MaterialForOutput& m);

// A comma-delimited text field: in double quotes, an embedded double quote
// doubled (RFC 4180), so commas, quotes and line breaks stay in one field.
std::string CsvText(std::string_view text);
// A comma-delimited number: the general number text without its leading
// blank (".15", "-2", "1E+07"), up to 7 significant digits.
std::string CsvNumber(double value);

// The comma-delimited line of a core (CR LF included), appended to `out`:
// what CoreCsvLine writes.
void AppendCoreCsvLine(std::string& out, const CoreForOutput& c);
// CsvText, appended to `out`.
void AppendCsvText(std::string& out, std::string_view text);
// A stored integer over 10^decimals (decimals 0-3, |value| below 10^6) as
// CsvNumber writes the single-precision quotient, made from the integer
// alone: the same text byte for byte ("1.78", ".001", "-2", "0").
void AppendScaledNumber(std::string& out, int32_t value, int decimals);
// The stored dimension and weight (db::DimensionMm, db::WeightGrams) as
// CsvNumber writes them, by AppendScaledNumber.
void AppendDimensionMm(std::string& out, int16_t stored);
void AppendWeightGrams(std::string& out, int16_t stored);


}  // namespace output
