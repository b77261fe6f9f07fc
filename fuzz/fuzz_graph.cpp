// PlotGraph on an arbitrary material.db2: any frame kind, axis limits and
// entries, separators and labels anywhere, records cut short by the end of
// the file. The pen must stay in the 16-bit range, the reading must stop
// within what a record of its entry count can hold and go on to the record's
// end, a frame must exist for every kind of an axis scheme and no other, and
// the text screen must stay whole.
//
// Input: an options byte (bit 0: the 640 x 350 screen, else the 640 x 200
// one), the record's offset in the file (16 bits, little-endian), then the
// bytes of material.db2.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "db/ByteFile.h"
#include "db/Curves.h"
#include "db/Database.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "FuzzSupport.h"
#include "graphs/GraphFrames.h"
#include "graphs/PlotGraph.h"
#include "state/App.h"
#include "ui/Furniture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 64 * 1024) return -1;
  const bool ega = (data[0] & 1) != 0;
  const int64_t offset = data[1] | (data[2] << 8);
  const std::filesystem::path path = fuzzsupport::ScratchDir() / db::kMaterial2;
  fuzzsupport::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));

  db::ByteFile file;
  if (!file.Open(path)) fuzzsupport::Fail("material.db2 cannot be opened");
  const std::vector<uint8_t> bytes = db::ReadCurveBytes(file, offset);
  db::CurveCursor in(bytes);
  const graphs::GraphFrame* frame = graphs::FrameOfKind(in.Header().frameKind);
  if ((frame == nullptr) != (in.Scheme() == db::AxisScheme::kNone))
    fuzzsupport::Fail("a frame kind has a frame but no axis scheme, or the other way round");
  if (frame == nullptr) return 0;

  frontends::headless::HeadlessFrontend fe;
  state::App app(fe);
  app.machine.SetMode(ega ? pc::VideoMode::Graphics640x350 : pc::VideoMode::Graphics640x200);
  ui::SetColor(app, 8, 7);
  app.machine.Cls();
  app.machine.graphics.MoveTo(170, ega ? 258 : 147);
  graphs::PlotGraph(app, in, graphs::PlotFrameOf(*frame, ega));

  const pc::Point pen = app.machine.graphics.PenPosition();
  if (pen.x < -32768 || pen.x > 32767 || pen.y < -32768 || pen.y > 32767) fuzzsupport::Fail("pen out of range");
  if (in.Offset() > db::kCurveHeaderSize + 4 * db::CurveMaxBodySingles(in.Header().entryCount))
    fuzzsupport::Fail("read past the record");
  if (in.Next()) fuzzsupport::Fail("the plot stopped before the record's end");
  (void)frontends::headless::ScreenText(app.machine.text);
  return 0;
}
