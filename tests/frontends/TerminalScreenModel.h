// What the pty suites read in the front-end's output: a model of an
// xterm-like terminal's cells, the markers between pieces of output, the
// picture every graphics test draws, and decoders of the kitty and sixel
// images.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pc/Cp437.h"
#include "pc/Machine.h"

namespace frontends::terminal::ptytest {


// What an xterm-like terminal shows after the child's output: the cells
// with their glyph and colours (xterm-256color's strings). An image string
// (sixel's DCS) covers the cells under it with kImage: at the top-left
// corner in sixel display mode (CSI ? 80 h), else at the cursor, as many
// cells as its raster size takes of the cells' pixels (SetCellPixels;
// every cell when they are not given). kitty's APC strings and the OSC
// strings are collected and change no cell.
class ScreenModel {
 public:
  static constexpr char32_t kImage = U'\uFFFC';
  struct Cell {
    char32_t glyph = U'~';  // what stood there before the program
    int fg = -1, bg = -1;
  };

  // A terminal of rows x cols cells.
  explicit ScreenModel(int rows = 25, int cols = 80)
      : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols)) {}

  void SetCellPixels(int width, int height) {
    cellWidth_ = width;
    cellHeight_ = height;
  }

  void Play(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b && i + 1 < bytes.size()) {
        char kind = bytes[i + 1];
        if (kind == 'P' || kind == '_' || kind == ']') {  // DCS, APC or OSC, up to ESC backslash
          size_t end = bytes.find("\x1b\\", i + 2);
          if (end == std::string_view::npos) end = bytes.size();
          std::string_view body = bytes.substr(i + 2, end - i - 2);
          if (kind == 'P') {
            ++images;
            Cover(body);
          } else if (kind == '_') {
            apcs.emplace_back(body);
          } else {
            oscs.emplace_back(body);
          }
          i = end + 2;
          continue;
        }
        if (kind == '[') {
          size_t end = i + 2;
          while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
          if (end >= bytes.size()) return;
          Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
          i = end + 1;
          continue;
        }
        i += kind == '(' ? 3 : 2;  // a character set, or ESC = and ESC >
        continue;
      }
      if (b < 0x20) {
        ++i;
        continue;
      }
      size_t n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
      char32_t cp = n == 1 ? b : b & (0xff >> (n + 1));
      for (size_t k = 1; k < n && i + k < bytes.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
      Print(cp);
      i += n;
    }
  }

  // (row, col) from 1.
  const Cell& At(int row, int col) const { return cells_[static_cast<size_t>((row - 1) * cols_ + col - 1)]; }
  // Where the cursor stands, from 1.
  int CursorRow() const { return row_ + 1; }
  int CursorCol() const { return col_ + 1; }
  std::string Text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c) out += pc::cp437::EncodeUtf8(At(row, c).glyph);
    return out;
  }

  int images = 0;                 // sixel images drawn
  std::vector<std::string> apcs;  // kitty strings, their keys and payload
  std::vector<std::string> oscs;  // operating system commands (the palette)

 private:
  // The cells under a sixel image whose string (after ESC P) is `body`.
  void Cover(std::string_view body) {
    const int top = displayMode_ ? 0 : row_, left = displayMode_ ? 0 : col_;
    int rows = rows_, cols = cols_;
    const size_t raster = body.find('"');
    if (cellWidth_ > 0 && cellHeight_ > 0 && raster != std::string_view::npos) {
      int values[4] = {};
      size_t at = raster + 1;
      for (int& v : values) {
        while (at < body.size() && body[at] >= '0' && body[at] <= '9') v = v * 10 + (body[at++] - '0');
        if (at < body.size() && body[at] == ';') ++at;
      }
      cols = (values[2] + cellWidth_ - 1) / cellWidth_;
      rows = (values[3] + cellHeight_ - 1) / cellHeight_;
    }
    for (int r = top; r < std::min(rows_, top + rows); ++r)
      for (int c = left; c < std::min(cols_, left + cols); ++c)
        cells_[static_cast<size_t>(r * cols_ + c)].glyph = kImage;
  }

  void Print(char32_t cp) {
    if (row_ < rows_ && col_ < cols_) cells_[static_cast<size_t>(row_ * cols_ + col_)] = {cp, fg_, bg_};
    ++col_;
  }

  void Control(std::string_view params, char final) {
    if (params == "?80" && (final == 'h' || final == 'l')) displayMode_ = final == 'h';
    if (!params.empty() && (params[0] == '?' || params[0] == '>')) return;  // modes
    std::vector<int> p;
    int cur = -1;
    for (char ch : params) {
      if (ch == ';') {
        p.push_back(cur);
        cur = -1;
      } else if (ch >= '0' && ch <= '9') {
        cur = (cur < 0 ? 0 : cur * 10) + (ch - '0');
      }
    }
    p.push_back(cur);
    auto arg = [&p](size_t k) { return k < p.size() && p[k] > 0 ? p[k] : 1; };
    switch (final) {
      case 'H': row_ = arg(0) - 1, col_ = arg(1) - 1; break;
      case 'G': col_ = arg(0) - 1; break;
      case 'C': col_ += arg(0); break;
      case 'd': row_ = arg(0) - 1; break;
      case 'J':
        for (Cell& c : cells_) c = Cell{U' ', -1, -1};
        break;
      case 'm':
        for (size_t k = 0; k < p.size(); ++k) {
          int v = p[k] < 0 ? 0 : p[k];
          if (v == 0) fg_ = bg_ = -1;
          else if (v >= 30 && v <= 37) fg_ = v - 30;
          else if (v >= 90 && v <= 97) fg_ = v - 90 + 8;
          else if (v >= 40 && v <= 47) bg_ = v - 40;
          else if (v >= 100 && v <= 107) bg_ = v - 100 + 8;
          else if ((v == 38 || v == 48) && k + 2 < p.size()) {
            (v == 38 ? fg_ : bg_) = p[k + 2];
            k += 2;
          } else if (v == 39) fg_ = -1;
          else if (v == 49) bg_ = -1;
        }
        break;
      default: break;
    }
  }

  int rows_, cols_;
  int cellWidth_ = 0, cellHeight_ = 0;
  bool displayMode_ = false;  // sixel display mode
  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  int fg_ = -1, bg_ = -1;
};


// The output between two markers (or from the start, or to the end, where
// a marker is null).
inline std::string Between(const std::string& out, const char* from, const char* to) {
  size_t a = from == nullptr ? 0 : out.find(from);
  if (a == std::string::npos) return "<no " + std::string(from) + ">";
  if (from != nullptr) a += std::strlen(from);
  size_t b = to == nullptr ? out.size() : out.find(to, a);
  if (b == std::string::npos) return "<no " + std::string(to) + ">";
  return out.substr(a, b - a);
}

inline size_t Count(const std::string& haystack, std::string_view needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// The picture every graphics test draws: a title, a one-pixel horizontal
// line through text row 11 (its second pixel row) from column 11 to 70,
// and a one-pixel vertical line down column 41 over rows 16-20.
inline void DrawPicture(pc::Machine& machine, pc::VideoMode mode) {
  machine.SetMode(mode);
  const int h = machine.CellFont().height;
  const int colour = mode == pc::VideoMode::Graphics640x200 ? 1 : 14;
  machine.text.Locate(1, 3);
  machine.text.Print("OUTLINE TITLE");
  machine.graphics.Line(80, 10 * h + 1, 559, 10 * h + 1, colour);
  machine.graphics.Line(321, 15 * h, 321, 20 * h - 1, colour);
}

inline std::string FromBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
  };
  std::string out;
  int bits = 0, have = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) continue;
    bits = (bits << 6) | v;
    have += 6;
    if (have >= 8) {
      have -= 8;
      out += static_cast<char>((bits >> have) & 0xff);
    }
  }
  return out;
}

// The RGB pixels of the kitty image whose first string is apcs[first],
// inflated.
inline std::string KittyPixels(const std::vector<std::string>& apcs, size_t first) {
  std::string payload;
  for (size_t k = first; k < apcs.size(); ++k) {
    const std::string& a = apcs[k];
    size_t semi = a.find(';');
    if (semi == std::string::npos) break;
    if (k > first && a.find("a=") < semi) break;
    payload += a.substr(semi + 1);
    if (a.substr(0, semi).find("m=1") == std::string::npos) break;
  }
  // Compressed (o=z): a zlib stream of the RGB bytes.
  const std::string packed = FromBase64(payload);
  std::string rgb(1 << 22, '\0');
  uLongf size = rgb.size();
  if (uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK)
    return "<not a zlib stream>";
  rgb.resize(size);
  return rgb;
}

// The palette index of each pixel of the sixel string in `image` (its
// first), row by row, width * height of them as its raster says; -1 where
// nothing is drawn.
struct SixelPixels {
  int width = 0, height = 0;
  std::vector<int> pixels;
  int At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline SixelPixels DecodeSixel(const std::string& image) {
  SixelPixels out;
  size_t at = image.find("\x1bP");
  if (at == std::string::npos) return out;
  at = image.find('q', at);
  const size_t end = image.find("\x1b\\", at);
  if (at == std::string::npos || end == std::string::npos) return out;
  std::string_view data(image.data() + at + 1, end - at - 1);
  auto number = [&data](size_t* i) {
    int n = 0;
    while (*i < data.size() && data[*i] >= '0' && data[*i] <= '9') n = n * 10 + (data[(*i)++] - '0');
    return n;
  };
  int x = 0, band = 0, colour = 0;
  for (size_t i = 0; i < data.size();) {
    const char c = data[i];
    if (c == '"') {  // raster attributes: aspect, aspect, width, height
      ++i;
      int values[4] = {};
      for (int& v : values) {
        v = number(&i);
        if (i < data.size() && data[i] == ';') ++i;
      }
      out.width = values[2];
      out.height = values[3];
      out.pixels.assign(static_cast<size_t>(out.width * out.height), -1);
    } else if (c == '#') {  // a colour: chosen, or defined when parameters follow
      ++i;
      colour = number(&i);
      while (i < data.size() && data[i] == ';') {
        ++i;
        number(&i);
      }
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else {
      int count = 1;
      if (c == '!') {
        ++i;
        count = number(&i);
      }
      if (i >= data.size()) break;
      const int bits = data[i++] - 63;
      for (int k = 0; k < count; ++k, ++x)
        for (int row = 0; row < 6; ++row)
          if ((bits >> row & 1) != 0 && x < out.width && band * 6 + row < out.height)
            out.pixels[static_cast<size_t>((band * 6 + row) * out.width + x)] = colour;
    }
  }
  return out;
}

}  // namespace frontends::terminal::ptytest
