#!/usr/bin/env bash
# Installs the desktop entry, the application icon at its usual sizes and the
# document type of .scoreharbour files for the current user, in
# ${XDG_DATA_HOME:-~/.local/share}. Nothing outside that folder is touched.
#   scripts/install-desktop.sh [path of the program]   (default: out/release/scoreharbour)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=${1:-$root/out/release/scoreharbour}
case "$program" in /*) ;; *) program="$PWD/$program" ;; esac
data_home=${XDG_DATA_HOME:-$HOME/.local/share}

# The Exec key's quoting: the path in double quotes, with \, ", ` and $
# escaped, so a folder with blanks or symbols still starts the program.
quoted=$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\&/g')
# In a desktop file "\" itself must also be doubled once more as a string escape.
quoted=$(printf '%s' "$quoted" | sed -e 's/\\/\\\\/g')
exec_line="\"$quoted\""
# %-signs are field codes there.
exec_line=${exec_line//%/%%}
try_exec=$(printf '%s' "$program" | sed -e 's/\\/\\\\/g')

install -d "$data_home/applications" "$data_home/mime/packages"
changed=0
# Installs one file unless the same bytes are already there.
place() {
  local source=$1 target=$2
  if cmp -s "$source" "$target"; then return; fi
  install -D -m 644 "$source" "$target"
  changed=1
}

entry="$data_home/applications/scoreharbour.desktop"
temporary="$entry.tmp.$$"
# Taken from the environment, which awk leaves unescaped (unlike -v).
EXEC_LINE=$exec_line TRY_EXEC=$try_exec awk '
  $0 == "Exec=@EXEC@ %f" { print "Exec=" ENVIRON["EXEC_LINE"] " %f"; next }
  $0 == "TryExec=@TRYEXEC@" { print "TryExec=" ENVIRON["TRY_EXEC"]; next }
  { print }' "$root/config/desktop/scoreharbour.desktop.in" >"$temporary"
if cmp -s "$temporary" "$entry"; then
  rm -f "$temporary"
else
  mv -f "$temporary" "$entry"
  changed=1
fi

for size in 32x32 128x128; do
  place "$root/config/icons/$size.png" "$data_home/icons/hicolor/$size/apps/scoreharbour.png"
done
place "$root/config/icons/128x128@2x.png" "$data_home/icons/hicolor/256x256/apps/scoreharbour.png"
place "$root/config/icons/icon.svg" "$data_home/icons/hicolor/scalable/apps/scoreharbour.svg"
place "$root/config/desktop/scoreharbour-mime.xml" "$data_home/mime/packages/scoreharbour.xml"

# The desktop's caches, where its tools are installed and only when a file
# changed (they take seconds on a busy machine); without them the files are
# still found, only later.
if ((changed == 0)); then exit 0; fi
if command -v update-mime-database >/dev/null 2>&1; then update-mime-database "$data_home/mime" >/dev/null 2>&1 || true; fi
if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database "$data_home/applications" >/dev/null 2>&1 || true; fi
if command -v gtk-update-icon-cache >/dev/null 2>&1; then
  gtk-update-icon-cache --quiet --ignore-theme-index "$data_home/icons/hicolor" >/dev/null 2>&1 || true
fi
