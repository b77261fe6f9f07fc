// The two pages of counts of the current core selection.
#pragma once

namespace state { struct App; }

namespace stats {

// Counts the selected cores by vendor, form factor, material type (page 1)
// and outline figure (page 2) from the index columns; changes nothing.
void StatisticsScreen(state::App& app);

}  // namespace stats
