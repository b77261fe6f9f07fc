// A palette picture in kitty's graphics protocol (see KittyImage.h).
#include "frontends/terminal/KittyImage.h"

#include <zlib.h>

#include <algorithm>

#include "pc/Palette.h"

namespace frontends::terminal {

namespace {

constexpr size_t kChunk = 4096;  // base64 characters per string, a multiple of 4

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
    out += n > 2 ? kDigits[v & 63] : '=';
  }
  return out;
}

std::string Deflate(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

std::string EncodeKitty(const IndexedImage& image, const KittyPlacement& placement) {
  if (image.width < 1 || image.height < 1) return {};
  std::string rgb;
  rgb.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const pc::Rgb& c = pc::kPalette[image.At(x, y)];
      rgb += static_cast<char>(c.r);
      rgb += static_cast<char>(c.g);
      rgb += static_cast<char>(c.b);
    }
  }
  const std::string payload = Base64(Deflate(rgb));

  std::string keys = "a=T,f=24,o=z,s=" + std::to_string(image.width) + ",v=" + std::to_string(image.height);
  if (placement.id != 0) keys += ",i=" + std::to_string(placement.id);
  if (placement.columns > 0) keys += ",c=" + std::to_string(placement.columns);
  if (placement.rows > 0) keys += ",r=" + std::to_string(placement.rows);
  if (placement.z != 0) keys += ",z=" + std::to_string(placement.z);
  keys += ",q=2,C=1";

  std::string out;
  for (size_t at = 0; at < payload.size(); at += kChunk) {
    const bool first = at == 0;
    const bool more = at + kChunk < payload.size();
    out += "\x1b_G";
    if (first) {
      out += keys;
      if (more) out += ",m=1";
    } else {
      // q=2 again: a terminal that took it from the first chunk only would
      // answer this one, and the answer would arrive as typed keys.
      out += more ? "m=1,q=2" : "m=0,q=2";
    }
    out += ';';
    out.append(payload, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace frontends::terminal
