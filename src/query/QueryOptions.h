// The query's command line: the mode, then the options in the order given.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "query/QueryPlan.h"

namespace query {

// Parses `args` (the mode first) into `plan`; answers the usage error, or
// nothing. In a materials query, the options before --from-cores are core
// criteria: the cores whose materials it keeps.
std::optional<std::string> Parse(std::span<const std::string> args, Plan& plan);

}  // namespace query
