#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in, installs it to
# ~/.vst3, runs it in the host stand-in over the built-in test signal and
# takes a snapshot of its editor.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build tests windows
scripts/build.sh build

bundle="build/VozarevReverb_artefacts/Release/VST3/Vozarev Reverb.vst3"
mkdir -p "$HOME/.vst3" out
rm -rf "$HOME/.vst3/Vozarev Reverb.vst3"
cp -R "$bundle" "$HOME/.vst3/"
installed="$HOME/.vst3/Vozarev Reverb.vst3"
echo "Installed: $installed"

host=build/tools/vozarev-host
"$host" info "$installed"
"$host" render "$installed" out/wet.wav
echo "Wrote out/wet.wav"

# A picture of the editor, on the screen there is or, when there is none or it
# cannot be opened, on a private Xvfb.
snapshot=("$host" editor "$installed" --snapshot out/editor.png)
if [ -n "${DISPLAY:-}" ] && xwd -root -silent >/dev/null 2>&1; then
    "${snapshot[@]}"
else
    xvfb-run -a -s "-screen 0 1920x1080x24" "${snapshot[@]}"
fi
echo "Wrote out/editor.png"

# The Windows module (64-bit, cross-built with mingw-w64).
scripts/build-windows.sh build-win
echo "Windows bundle: build-win/VozarevReverb_artefacts/Release/VST3/Vozarev Reverb.vst3"
