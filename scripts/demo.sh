#!/usr/bin/env bash
# Builds everything, then runs the demo session in cadhost on the sample floor plan of the
# installation: the evacuation plan is written to build/demo/ as plan.dxf, plan.png,
# plan.svg and plan.pdf, with the library dialog's snapshots (dialog-*.png) and the
# command-line transcript in transcript.txt.
#   scripts/demo.sh --gui   builds, then opens the sample plan in cadhost's window instead
#                           (needs a display); what is saved there goes to build/demo-gui/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"${JOBS:-$(nproc)}"

if [ "${1:-}" = "--gui" ]; then
  out="$root/build/demo-gui"
  mkdir -p "$out"
  cd "$out"
  exec "$root/build/cadhost" --gui --install "$root/build/install" --appdata "$out/appdata" \
    --open "$root/build/install/Samples/Office.dwg" --transcript "$out/transcript.txt"
fi

out="$root/build/demo"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
"$root/build/cadhost" --install "$root/build/install" --appdata "$out/appdata" \
  --open "$root/build/install/Samples/Office.dwg" \
  --script "$root/samples/demo/demo.scr" --transcript "$out/transcript.txt"
echo
echo "Demo output in $out: plan.dxf plan.png plan.svg plan.pdf dialog-*.png transcript.txt"
