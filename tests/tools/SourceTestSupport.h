// What the source parser tests share: the built-in code tables, and a bad
// line with the one message it must give.
#pragma once

#include "db/CodeTables.h"

namespace tools {

inline db::CodeTables Codes() {
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  return codes;
}

struct BadLine {
  const char* line;
  const char* message;
};

}  // namespace tools
