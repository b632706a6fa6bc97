#!/usr/bin/env bash
# The source folders are layers: a folder includes only itself and the folders
# below it. The screen folders (menus, save, choices, extras) form one layer.
# The platform interfaces (src/platform/*.h) may be included from anywhere;
# the platform backends (src/platform/<backend>/) only from src/app/. The
# platform code itself includes nothing of the engine.
set -u
root="$1"
declare -A rank=(
  [base]=1 [resources]=2 [settings]=3 [script]=4 [sound]=5 [graphics]=6 [text]=7
  [menus]=8 [save]=8 [choices]=8 [extras]=8 [core]=9 [commands]=10 [app]=11
)
status=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${rest#*:}")
  from=$(cut -d/ -f1 <<<"${file#"$root"/src/}")
  to=${target%%/*}
  [ "$to" = "$target" ] && continue  # a header of the same folder
  if [ "$from" = platform ]; then
    [ "$to" = platform ] && continue
    echo "${file#"$root"/}:$line: platform code includes $target"
    status=1
    continue
  fi
  if [ "$to" = platform ]; then
    rel=${target#platform/}
    if [[ $rel == */* ]] && [ "$from" != app ]; then
      echo "${file#"$root"/}:$line: only src/app/ may include the platform backend $target"
      status=1
    fi
    continue
  fi
  [ "$from" = "$to" ] && continue
  from_rank=${rank[$from]:-}
  to_rank=${rank[$to]:-}
  if [ -z "$from_rank" ] || [ -z "$to_rank" ]; then
    echo "${file#"$root"/}:$line: folder '$from' or '$to' has no place in the layer order (tests/check_layers.sh)"
    status=1
  elif [ "$to_rank" -gt "$from_rank" ]; then
    echo "${file#"$root"/}:$line: $from includes $target from the layer above it"
    status=1
  fi
done < <(grep -rnE '^\s*#\s*include\s*"[a-z_]+/' "$root/src" --include='*.cpp' --include='*.h')
if [ $status -eq 0 ]; then
  echo "every folder includes only the folders below it"
fi
exit $status
