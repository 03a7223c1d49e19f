# Sourced by the bench scripts that send page commands: builds nex-bridge optimised in a build
# folder of its own (NEX_BENCH_BRIDGE_BUILD, default build-bench-bridge) and sets $bridge to it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bridge_build=${NEX_BENCH_BRIDGE_BUILD:-$root/build-bench-bridge}
cmake -S "$root" -B "$bridge_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNEX_BUILD_SHELL=OFF \
  -DNEX_BUILD_TESTS=ON >/dev/null
cmake --build "$bridge_build" --target nex-bridge >/dev/null
bridge=$bridge_build/bin/nex-bridge
