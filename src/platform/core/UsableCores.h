#pragma once
// How many cores this process may run on: its CPU affinity (taskset, a CPU
// set or a container may allow fewer than the machine has), at least 1.
namespace cvx {

unsigned UsableCores();

}  // namespace cvx
