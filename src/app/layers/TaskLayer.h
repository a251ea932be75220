// The task screen's module. For now it holds the count of claimable task rewards that the top bar shows
// as a badge on its task button.
#pragma once

namespace TaskLayer {

// Claimable now: one for each chain's current row that is met and one for each daily row that is met and
// not yet claimed, 0..11. Reads only; a finished chain (its id past the last row) counts nothing.
int getIconNum();

} // namespace TaskLayer
