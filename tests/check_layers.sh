#!/usr/bin/env bash
# The source folders are layers: a folder includes only itself and the folders
# below it. The screen folders (menus, save, choices, extras) form one layer.
# The platform interfaces (src/platform/*.h) may be included from anywhere;
# the platform backends (src/platform/<backend>/) only from src/app/. The
# platform code itself includes nothing of the engine.
set -u
root="$1"
grep -rnE '^\s*#\s*include\s*"[a-z_]+/' "$root/src" --include='*.cpp' --include='*.h' |
  awk -v src="$root/src/" '
BEGIN {
  n = split("base:1 resources:2 settings:3 script:4 sound:5 graphics:6 text:7 " \
            "menus:8 save:8 choices:8 extras:8 translation:9 core:10 commands:11 check:12 app:13", pairs, " ")
  for (i = 1; i <= n; i++) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
  status = 0
}
function fail(message) { print message; status = 1 }
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
  shown = substr(file, length(src) - 3)
  from = substr(file, length(src) + 1); sub(/\/.*/, "", from)
  to = target; sub(/\/.*/, "", to)
  if (to == target) next                      # a header of the same folder
  if (from == "platform") {
    if (to != "platform") fail(shown ":" line ": platform code includes " target)
    next
  }
  if (to == "platform") {
    if (substr(target, 10) ~ /\// && from != "app")
      fail(shown ":" line ": only src/app/ may include the platform backend " target)
    next
  }
  if (from == to) next
  if (!(from in rank) || !(to in rank))
    fail(shown ":" line ": folder '\''" from "'\'' or '\''" to "'\'' has no place in the layer order (tests/check_layers.sh)")
  else if (rank[to] + 0 > rank[from] + 0)
    fail(shown ":" line ": " from " includes " target " from the layer above it")
}
END {
  if (status == 0) print "every folder includes only the folders below it"
  exit status
}'
