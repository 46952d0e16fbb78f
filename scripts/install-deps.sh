#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine: the system packages the
# host, its tests and the end-to-end harness need, and the npm packages of
# the interface and of the end-to-end tests (from their lock files).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtk-3-dev libwebkit2gtk-4.1-dev nlohmann-json3-dev libbrotli-dev
  libgtest-dev libgmock-dev
  xvfb xauth dbus dbus-x11 webkit2gtk-driver xdotool openbox xcompmgr x11-utils
  desktop-file-utils shared-mime-info python3-gi gir1.2-gtk-3.0
  fonts-noto-color-emoji fonts-liberation2 poppler-utils
  nodejs npm
)

# One question to the package database for all of them: asking once per
# package costs seconds on a busy machine.
declare -A installed=()
while IFS=$'\t' read -r name status; do
  if [[ "$status" == "install ok installed" ]]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for package in "${packages[@]}"; do
  if [[ -n "${installed[$package]:-}" ]]; then continue; fi
  # A newer Node.js than Debian's may already be on the machine.
  if [[ "$package" == nodejs || "$package" == npm ]] && command -v "${package/nodejs/node}" >/dev/null 2>&1; then
    continue
  fi
  missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
install_npm() {
  local folder=$1
  local stamp="$folder/node_modules/.scoreharbour-lock"
  if [[ -f "$stamp" ]] && cmp -s "$folder/package-lock.json" "$stamp"; then return; fi
  echo "Installing npm packages in $folder"
  (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$folder/package-lock.json" "$stamp"
}
install_npm ui
if [[ -f tests/e2e/package-lock.json ]]; then install_npm tests/e2e; fi
