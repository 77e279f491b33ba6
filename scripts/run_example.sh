#!/usr/bin/env bash
# Installs what is missing, builds the simulator and runs it on the example
# platform in examples/ (two processing elements on a shared bus, two
# applications). The outputs are written to build/example-run/.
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
run=build/example-run
rm -rf "$run"
mkdir -p "$run"
cp examples/* "$run"/
cd "$run"
# task graphs, processor types, communication costs, configuration,
# OCP parameters, 2 processing elements, 400000 ns per iteration
../vesk -app mp3.tg gsm.tg -rsc GPP0.rsc ASIC0.rsc -cmm comm.cmm -prt arch.prt \
  ocp.params 2 400000
