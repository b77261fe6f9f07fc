// Running a query's plan on its own catalogue: the database opened as
// start-up opens it, the selections reset as start-up leaves them, every
// step in the order given, then the sort. Nothing is drawn and no key is
// read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "query/QueryPlan.h"

namespace query {

// Opens `plan.data` in `session` and runs the plan: `records` gets the
// record numbers of the selected entries in view order. Answers the message
// of a database that cannot be used or of a step refused as it ran.
std::optional<std::string> RunPlan(Session& session, const Plan& plan, std::vector<int>& records);

// "M- Match a Core" against core record `reference`: the whole selection
// again, narrowed to the cores of the reference's form (and, with
// `sameType`, its material type) whose dimensions are within `tolerance`
// (a fraction) of its own.
void MatchAgainst(Session& session, int reference, float tolerance, bool sameType);

// "F- Selected Cores": the materials keep those of the selected, untagged
// cores.
void MaterialsOfSelectedCores(Session& session);

}  // namespace query
