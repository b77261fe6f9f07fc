// The reading of a curve record; see Curves.h.
#include "db/Curves.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "db/ByteFile.h"

namespace db {

AxisScheme AxisSchemeOf(int frameKind) {
  switch (frameKind) {
    case 3: case 7: case 11: return AxisScheme::kLinear;
    case 4: case 5: return AxisScheme::kLogX;
    case 1: case 6: case 8: case 9: case 10: return AxisScheme::kLogXY;
    default: return AxisScheme::kNone;
  }
}

CurveCursor::CurveCursor(std::span<const uint8_t> record)
    : bytes_(record), header_(DecodeCurveHeader(record)), scheme_(AxisSchemeOf(header_.frameKind)) {}

// The next single; the bytes of it past the end read as 0.
float CurveCursor::Single() {
  std::array<uint8_t, 4> b{};
  const size_t at = Offset();
  if (at < bytes_.size()) std::memcpy(b.data(), bytes_.data() + at, std::min<size_t>(4, bytes_.size() - at));
  ++singles_;
  return LoadSingle(b.data());
}

CurveStep CurveCursor::Pair(int entry) {
  CurveStep s;
  s.entry = entry;
  s.x = Single();
  s.y = Single();
  return s;
}

std::optional<CurveStep> CurveCursor::Next() {
  const int count = header_.entryCount;
  switch (state_) {
    case State::kDone:
      return std::nullopt;
    case State::kFirst: {
      if (count == 0) break;
      CurveStep s = Pair(++entry_);
      s.startsCurve = true;
      if (LogY(scheme_) && (s.x < 0 || s.y < 0)) {
        s.kind = CurveStep::Kind::kEnd;
        state_ = State::kDone;
        return s;
      }
      state_ = State::kEntries;
      return s;
    }
    case State::kEntries:
      return NextEntry();
    case State::kLabel: {
      CurveStep s;
      s.kind = CurveStep::Kind::kLabel;
      s.entry = entry_;
      s.label = Single();
      state_ = State::kNextCurve;
      return s;
    }
    case State::kNextCurve: {
      CurveStep s = Pair(entry_);
      s.startsCurve = true;
      if (s.x < 0 || s.y < 0) {
        s.kind = CurveStep::Kind::kEnd;
        state_ = State::kDone;
        return s;
      }
      state_ = State::kEntries;
      return s;
    }
    case State::kLastLabel: {
      CurveStep s;
      s.kind = CurveStep::Kind::kLastLabel;
      s.entry = count;
      s.label = Single();
      state_ = State::kDone;
      return s;
    }
  }
  state_ = State::kDone;
  return std::nullopt;
}

// An entry after the first one of the record.
std::optional<CurveStep> CurveCursor::NextEntry() {
  if (entry_ >= header_.entryCount) {
    state_ = separated_ ? State::kLastLabel : State::kDone;
    return Next();
  }
  CurveStep s = Pair(++entry_);
  if (!LogY(scheme_)) return s;
  if (s.x < 0 || s.y < 0) {
    s.kind = CurveStep::Kind::kEnd;
    state_ = State::kDone;
  } else if (s.x == 0 || s.y == 0) {
    s.kind = CurveStep::Kind::kZero;
  } else if (s.x < header_.horizontalMin || s.y < header_.verticalMin) {
    s.kind = CurveStep::Kind::kSeparator;
    separated_ = true;
    state_ = State::kLabel;
  }
  return s;
}

CurveRecord ReadCurveRecord(std::span<const uint8_t> record, bool* whole) {
  CurveCursor in(record);
  while (in.Next()) {
  }
  if (whole != nullptr) *whole = !in.PastEnd();
  return DecodeCurve(record.first(std::min(in.Offset(), record.size())));
}

std::span<const uint8_t> CurveBytesAt(std::span<const uint8_t> file, int64_t offset) {
  if (offset < 0 || static_cast<uint64_t>(offset) >= file.size()) return {};
  const std::span<const uint8_t> rest = file.subspan(static_cast<size_t>(offset));
  const CurveHeader h = DecodeCurveHeader(rest);
  return rest.first(std::min(rest.size(), kCurveHeaderSize + 4 * CurveMaxBodySingles(h.entryCount)));
}

std::vector<uint8_t> ReadCurveBytes(const ByteFile& file, int64_t offset) {
  if (offset < 0) return {};
  std::array<uint8_t, kCurveHeaderSize> header{};
  file.Read(offset, header);
  const CurveHeader h = DecodeCurveHeader(header);
  std::vector<uint8_t> bytes(kCurveHeaderSize + 4 * CurveMaxBodySingles(h.entryCount));
  bytes.resize(file.Read(offset, bytes));
  return bytes;
}

}  // namespace db
