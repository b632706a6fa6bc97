#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from there, as a user would after `make install`: the installed vellum must
# find the installed demo, not the build tree's.
set -euo pipefail
cmake="$1"
build="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/usr"
fail() {
  echo "check_install: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}

for file in bin/vellum bin/vellum-tool share/vellum/demo/vx_data.vlm share/applications/vellum.desktop \
  share/man/man1/vellum.1 share/man/man1/vellum-tool.1; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for program in vellum vellum-tool; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
# Nothing but the archives: saves made while playing the build tree's demo stay behind.
extra=$(find "$prefix/share/vellum/demo" -type f ! -name '*.vlm')
[ -z "$extra" ] || fail "the installed demo holds more than archives: $extra"

# Each icon is a PNG of its folder's size (width and height are bytes 16-23).
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vellum.png"
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(od -An -tx1 -N4 -j1 "$icon" | tr -d ' \n')" = 504e470d ] || fail "$icon is not a PNG"
  want=$(printf '%08x%08x' "$size" "$size")
  [ "$(od -An -tx1 -N8 -j16 "$icon" | tr -d ' \n')" = "$want" ] || fail "$icon is not ${size}x${size}"
done

desktop="$prefix/share/applications/vellum.desktop"
grep -qx 'Exec=vellum' "$desktop" || fail "the desktop entry does not start vellum"
grep -qx 'Icon=vellum' "$desktop" || fail "the desktop entry does not name the vellum icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

# Run from elsewhere with a home of its own, so nothing of the caller's is read or written.
mkdir -p "$work/home" "$work/saves" "$work/run"
cd "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
status=0
"$prefix/bin/vellum" --headless --run-for 100 --dump-state state.json --save-dir "$work/saves" \
  >vellum.log 2>&1 || status=$?
[ "$status" = 0 ] || {
  cat vellum.log >&2
  fail "the installed vellum without a game folder exited with $status"
}
grep -Eq '"loaded_script": *"[^"]' state.json || fail "the installed vellum loaded no script: $(head -c 300 state.json)"

"$prefix/bin/vellum-tool" --help >help.txt || fail "vellum-tool --help exited with $?"
"$prefix/bin/vellum" --help >vellum-help.txt || fail "vellum --help exited with $?"

# The manual pages name every command and option the programs offer.
commands=$(sed -nE 's/^  vellum-tool ([a-z-]+) .*/\1/p' help.txt | sort -u)
[ -n "$commands" ] || fail "vellum-tool --help lists no command"
for command in $commands; do
  grep -qF ".B ${command//-/\\-} " "$prefix/share/man/man1/vellum-tool.1" ||
    fail "vellum-tool.1 does not describe the $command command"
done
for option in $(grep -oE -- '--[a-z][a-z-]*' vellum-help.txt | sort -u); do
  grep -qF -- "${option//-/\\-}" "$prefix/share/man/man1/vellum.1" || fail "vellum.1 does not describe $option"
done
if command -v groff >/dev/null; then
  for page in vellum vellum-tool; do
    warnings=$(groff -man -ww -z "$prefix/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  done
fi
echo "installed and ran from $prefix"
