#!/usr/bin/env bash
# Engine logic must not include platform library headers: only src/platform/
# and src/app/ may talk to SDL, FreeType, fontconfig, iconv, FFmpeg, ImGui or
# the operating system directly.
set -u
src="$1"
pattern='#\s*include\s*[<"](SDL|ft2build|freetype|fontconfig|iconv|libav|imgui|unistd|sys/|fcntl|dirent|windows)'
hits=$(grep -rEn "$pattern" "$src" --include='*.cpp' --include='*.h' | grep -vE "^$src/(platform|app)/" || true)
if [ -n "$hits" ]; then
  echo "platform headers included from engine code:"
  echo "$hits"
  exit 1
fi
echo "engine code includes no platform header"
