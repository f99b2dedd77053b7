#pragma once
// How many processors this process may run on: those of its affinity mask (a program started
// with `taskset`, or in a container limited to some cores, gets fewer than the machine has), at
// least one.

namespace morvandel {

unsigned usable_processors();

}  // namespace morvandel
