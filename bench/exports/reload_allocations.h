// What the module allocates in its process calls right after loads: a host that reloads
// between blocks must not see the first block after each load allocate.
#pragma once

namespace bench {

// Allocations per reload, counted in the two process calls after each of 80 loads that turn
// through files of every decoder and width; -1 if the module would not start.
double allocationsAfterReloads();

}  // namespace bench
