// No control byte of a database text reaches the query's output raw: a part
// number or a note holding a terminal's escape sequence is written with each
// control character as "?", in the CSV and in JSON Lines alike, and the
// other bytes of the text as they are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "output/OutputRecords.h"
#include "output/Sink.h"
#include "query/Query.h"

namespace {

using testsupport::CoreBuilder;

// The bytes of `out` that are control characters other than the line ends
// the format has (CR LF for the CSV, LF for JSON Lines).
std::string ControlBytes(const std::string& out) {
  std::string found;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    const bool lineEnd = c == '\n' || (c == '\r' && i + 1 < out.size() && out[i + 1] == '\n');
    if ((c < 32 || c == 127) && !lineEnd) found += out[i];
  }
  return found;
}

TEST(ShownText, ControlCharactersBecomeQuestionMarksAndNothingElseChanges) {
  const struct {
    std::string text, shown;
  } cases[] = {{"E42/21/15", "E42/21/15"},
               {"\x1B]0;x\x07", "?]0;x?"},
               {std::string("a\0b", 3), "a?b"},
               {"tab\there\r\n", "tab?here??"},
               {"\x7F\x80\xE6\xFF", "?\x80\xE6\xFF"},  // 127 only: code page 437 letters stay
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(output::ShownText(c.text), c.shown) << c.text;
}

TEST(QueryOutput, APartNumberHoldingATitleSequenceReachesNoOutputRaw) {
  testsupport::FixtureDb fx;
  fx.AddCore(CoreBuilder("E\x1B]0;x\x07-3C8").Material(11, 0, 3).Form(6).Ae(1780).Notes("a\x1B[2Jnote"));
  fx.AddCore(CoreBuilder("PLAIN").Material(11, 0, 3).Form(6).Ae(1000));
  fx.AddFigure("", "");
  fx.Write();
  fx.WriteMinimalHelp();
  for (const char* format : {"csv", "jsonl"}) {
    std::vector<std::string> args{"cores", "--data", fx.Dir().string(), "--format", format};
    output::StringSink out;
    std::string err;
    ASSERT_EQ(query::RunQuery(args, out, err), 0) << err;
    EXPECT_EQ(ControlBytes(out.Bytes()), "") << format;
    EXPECT_NE(out.Bytes().find("E?]0;x?-3C8"), std::string::npos) << format << ": " << out.Bytes();
    EXPECT_NE(out.Bytes().find("PLAIN"), std::string::npos) << format;
    if (std::string(format) == "jsonl") {
      const auto first = nlohmann::json::parse(out.Bytes().substr(0, out.Bytes().find('\n')));
      EXPECT_EQ(first["pn"], "E?]0;x?-3C8");
      EXPECT_EQ(first["notes"], "a?[2Jnote");
    }
  }
}

}  // namespace
