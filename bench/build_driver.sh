# Sourced by the bench scripts: builds the driver bench_$1 in an optimised build folder of its own
# (NEX_BENCH_BUILD, default build-bench) and sets $driver to its path.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NEX_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNEX_BUILD_BENCH=ON \
  -DNEX_BUILD_SHELL=OFF -DNEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "bench_$1" >/dev/null
driver=$build/bench/bench_$1
