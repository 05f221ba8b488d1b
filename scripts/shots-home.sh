# Sourced by the screenshot scripts: finds the build and the camera photographs, and makes a
# throw-away home with a settings file in it. Before sourcing, set `photos` to a folder or
# leave it empty for the shared camera photographs. Afterwards: root, photos, program, home,
# config (the settings folder) and SHOTS_ENV (the variables that point the program at home).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ -z "${photos:-}" ]]; then
  for shared in "$root/../shared" "$root/../../shared"; do
    [[ -d "$shared/testdata/camera" ]] && photos=$shared/testdata/camera && break
  done
fi
[[ -d "${photos:-}" ]] || { echo "no photo folder; pass one" >&2; exit 1; }
photos=$(cd "$photos" && pwd)
program=$root/build/bin/orvelle
[[ -x "$program" ]] || { echo "build the program first: make build" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
config="$home/.local/share/Orvelle Photo Watermark/config"
mkdir -p "$config" "$home/Pictures" "$home/tmp"
SHOTS_ENV=(HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
  XDG_CACHE_HOME="$home/.cache" TMPDIR="$home/tmp" PROGRAM="$program" DOCS="$root/docs")

# Writes config.ini: the add dialog opens in the photo folder; with "quiet" the template
# dialog stays closed at start.
write_config() {
  local quiet=""
  [[ "${1:-}" == quiet ]] && quiet='[Dont show template dialog]\nvalue=1\n'
  printf "${quiet}[FOpenImageDir]\nInitDir=%s\n" "$photos" > "$config/config.ini"
}
