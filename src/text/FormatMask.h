// The one number formatter: display masks ("number pictures") and the plain
// number-to-text form. Every screen, printout and output file goes through
// here, so a figure reads the same wherever it appears.
//
// A mask is literal text with fields in it:
//
//   numeric field   an optional "+", an optional ",", then "#" and "," before
//                   an optional ".", "#" after it, and an optional "^^^^".
//                   A field may also start with "." when a "#" follows it.
//                   Every character of the field is one position.
//   text field      "\", any number of blanks, "\": as wide as all of them.
//
// Any other character (a "-" or "%" included) prints as it stands. Values fill
// the fields in order. Output stops at the first field that has no value left;
// when values remain after the last field, the mask starts over, as PRINT
// USING does with a list. A mask without fields prints as it stands.
//
// Numbers are single precision throughout the program, so every value is
// first narrowed to float and read as its 7-significant-digit decimal form.
// Rounding is half away from zero on those decimal digits, never on the
// binary value: 2.675 with "#.##" gives "2.68".
//
// Rules of a numeric field (f = the field's width):
//   - right-aligned in f, blank-filled on the left;
//   - a "#" before the point guarantees one digit there ("0.78"), which is
//     dropped when a minus sign would not fit otherwise ("-.50" in "#.##");
//   - a minus sign takes a position next to the first digit; a leading "+"
//     makes the sign always print ("+2.5", "-5.0");
//   - a "," anywhere before the point, a leading one included, groups the
//     digits before the point in threes ("2,000");
//   - a point with no "#" after it still prints ("250.");
//   - "^^^^" gives exponent form: the digits fill the "#" positions with a
//     significant first digit, then "E", sign and two digits ("1.23E+04").
//     A negative number gives its first position to the minus sign
//     ("-.600E-06") unless the field has a "+";
//   - a number that needs more than f positions prints as "%" and the number
//     formatted as the field would, with as many digits as it needs ("%123").
//   - a value that rounds to zero prints without a minus sign.
//
// A text value in a text field is cut, or padded with blanks on the right.
// A number given for a text field is shown as NumberText would show it, cut
// or padded the same way; a text given for a numeric field is cut or padded
// to the field's width. Values that are not finite print as "%INF", "%-INF"
// or "%NAN" in a numeric field.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace text {

// One value for a mask field: a number or a text. Any arithmetic type and any
// string-like type converts implicitly, so {figure, count} and
// {vendorName, ae, lm} both work as argument lists.
struct MaskValue {
  template <typename T>
    requires std::is_arithmetic_v<T>
  MaskValue(T number) : value(static_cast<double>(number)) {}
  MaskValue(std::string_view text) : value(std::string(text)) {}
  MaskValue(const char* text) : value(std::string(text)) {}
  MaskValue(const std::string& text) : value(text) {}
  MaskValue(std::string&& text) : value(std::move(text)) {}

  std::variant<double, std::string> value;  // the number or the text
};

// Formats one number with a mask holding one numeric field.
std::string FormatMask(std::string_view mask, double value);

// Formats two numbers with a mask holding two fields ("##  ####").
std::string FormatMask(std::string_view mask, double first, double second);

// Formats any mix of numbers and texts, filling the fields in order.
std::string FormatMask(std::string_view mask, std::initializer_list<MaskValue> values);
std::string FormatMask(std::string_view mask, std::span<const MaskValue> values);

// Whether FormatMask(mask, value) shows the value in the mask's first field
// without the overflow mark: the number's digits, sign and point fit the
// field's width. A value that is not finite never fits. A mask whose first
// field is a text field, or that has no field, always fits (a text field
// cuts what it shows). Entries check this before they take a value that
// they echo in the mask, so that nothing is ever drawn past its box.
bool FitsMask(std::string_view mask, double value);

// The largest number that FitsMask(mask, ...) takes, over the single
// precision numbers (every value is narrowed to one first): the last before
// the field would overflow. The largest finite float when every number fits
// (an exponent field, a text field, no field). What the mask shows for it,
// FormatMask(mask, LargestThatFits(mask)), is the largest value it shows.
float LargestThatFits(std::string_view mask);

// The general number-to-text form: a blank (zero or positive) or "-", then up
// to 7 significant digits with trailing zeros dropped and no zero before the
// point (" .15", " 12", "-1.5"). Exponent form ("1E+07", " 1.5E-08") when the
// magnitude is at least 10^7, or when the significant digits plus the zeros
// between the point and the first of them would exceed 8.
std::string NumberText(double value);

}  // namespace text
