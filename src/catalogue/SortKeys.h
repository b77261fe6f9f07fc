// The key string of one record: one fixed-width part per chosen key, in key
// order, then the record's view entry as two bytes. Pure functions of the
// records; the sort screens read the records and join the parts.
//
// Part kinds:
//   code byte   one byte of a record field, as stored
//   raw bytes   a field's stored bytes (the figure number, low byte first)
//   text        cut, or padded with blanks on the right, to the width
//   number      a whole number's digits right-aligned in the width,
//               blank-filled on the left (never an exponent, so 10,000,000
//               still sorts after 9,999,999); a longer text keeps its
//               leftmost characters
//   ordered     a single-precision value as four bytes that compare in the
//               value's numeric order (the material values, whose decimal
//               texts would compare as text: 12 before 5.5)
// Every part of one key has a fixed width, so all keys of a sort are equally
// long, and because each key ends with its own view entry no two are equal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/Records.h"

namespace catalogue {

// The number of entries in each key menu.
inline constexpr int kCoreKeyCount = 20;
inline constexpr int kMaterialKeyCount = 12;

// A number part: NumberText(value) right-aligned in `width`.
std::string NumberPart(double value, int width);
// A whole-number part: the digits of `value` (a whole number) right-aligned
// in `width`, as NumberPart but without an exponent however large.
std::string WholeNumberPart(double value, int width);
// An ordered part: four bytes that compare as `value` does with any other
// value (the sign bit turned over for positives, every bit for negatives,
// most significant byte first).
std::string OrderedNumberPart(float value);
// A text part: `text` cut or padded with blanks to `width`.
std::string TextPart(std::string_view text, int width);

// The two bytes that end every key: the signed 16-bit view entry, low byte
// first, two's complement. EntryFromTail reads them back from a key's end
// (0 for a key shorter than two bytes).
std::string EntryTail(int16_t entry);
int16_t EntryFromTail(std::string_view key);

// What a core contributes to the key of core-menu entry `choice` (1-20);
// nothing for 0 or an entry outside the menu. `partNumber` is the core's
// part-number text.
std::string CoreKeyPart(int choice, const db::CoreRecord& core, const db::DimensionRecord& dims,
                        std::string_view partNumber);

// What a material contributes for material-menu entry `choice` (1-12);
// entries 10 and 12 (hysteresis constant, maximum frequency) add nothing.
std::string MaterialKeyPart(int choice, const db::MaterialRecord& material);

}  // namespace catalogue
