// corvane query: the core and material criteria of the selection screens,
// answered without a terminal, for scripts and pipelines.
//
//   corvane query cores|materials [OPTIONS]
//
// Every criterion option narrows the selection in the order given, through
// the very passes the "Select by" menus run; --sort sorts through the sort
// screens' key parts and engine; the records come out as the comma-delimited
// lines of the file output (with a header line), as JSON Lines, or as a
// count. The query runs on the catalogue alone: its own database, opened with
// the checks start-up makes, and its own core and material selections. No
// screen, front-end or key is involved.
//
// Exit status: 0 when something was found, 1 when nothing was, 2 for a usage
// error (the message names the option and the value) or a database that
// cannot be used.
#pragma once

#include <span>
#include <string>

#include "output/Sink.h"

namespace query {

// The query's arguments are those after "query". Records (or the count) go
// to `out`; messages, each one line, to `err`; --help goes to `out`.
int RunQuery(std::span<const std::string> args, output::Sink& out, std::string& err);

// RunQuery as the programs run it: records to standard output, messages to
// standard error.
int RunQueryOnStandardStreams(std::span<const std::string> args);

// The --help text.
const char* QueryUsage();

}  // namespace query
