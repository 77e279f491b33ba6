#!/usr/bin/env bash
# Installs what is missing, builds the simulator and runs it on the example
# platform in examples/ (four processing elements, on a shared bus and on a
# 2x2 mesh, two applications). The outputs are written to
# build/example-run/bus/ and build/example-run/mesh/; each run prints its
# vesk command line first.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
pkg-config --exists systemc 2>/dev/null || need+=(libsystemc-dev pkg-config)
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v ninja >/dev/null || need+=(ninja-build)
[ -e /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake ] || [ -d /usr/include/gtest ] || need+=(libgtest-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target vesk
# Two runs of the example platform: the four elements on a shared bus, then
# on a 2x2 mesh. Each run writes its output files into its own directory.
for topology in bus mesh; do
  run="build/example-run/$topology"
  rm -rf "$run"
  mkdir -p "$run"
  cp examples/*.tg examples/*.rsc examples/comm.cmm examples/ocp.params "$run"/
  cp "examples/$topology.prt" "$run"/
  # task graphs, processor types, communication costs, configuration,
  # OCP parameters, 4 processing elements, 400000 ns of simulated time
  cmd=(../../vesk -app mp3.tg gsm.tg -rsc GPP0.rsc ASIC0.rsc -cmm comm.cmm
       -prt "$topology.prt" ocp.params 4 400000)
  echo
  echo "### $topology: outputs in $run"
  echo "\$ ${cmd[*]}"
  (cd "$run" && "${cmd[@]}")
done
