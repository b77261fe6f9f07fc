// The criterion options of a core query and of a material query: each
// parses its value and adds the step that runs its pass.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "query/QueryPlan.h"

namespace query {

// An option's parser: adds to the plan, or answers a usage error.
using Handler = std::function<std::optional<std::string>(Plan&, const std::string& option, const std::string& value)>;

struct OptionRule {
  const char* name;
  bool takesValue;
  Handler handle;
};

std::vector<OptionRule> CoreOptions();
std::vector<OptionRule> MaterialOptions();

}  // namespace query
