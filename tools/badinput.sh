#!/usr/bin/env bash
# Builds a corpus of malformed, hostile and enormous inputs and runs orvelle-cli over every
# one of them, one process per input under a time limit, then once per kind as a batch.
#
#   tools/badinput.sh [--cli PATH] [--work DIR] [--limit SECONDS] [--jobs N]
#
# Checks: no exit by signal, no run over the limit, no sanitizer report (in a build made with
# -DORVELLE_SANITIZE=ON), every input reported exactly once as converted or not converted
# (with its reason), nothing left under a temporary name and every output decodes whole.
# Exits non-zero when any check fails; the table of outcomes is printed either way.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli="$root/build/bin/orvelle-cli"
work="${TMPDIR:-/tmp}/orvelle-badinput"
limit=10
jobs=2
flips=120
while [[ $# -gt 0 ]]; do
  case "$1" in
    --cli) cli=$(realpath "$2"); shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --limit) limit="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --flips) flips="$2"; shift 2 ;;
    *) echo "usage: $0 [--cli PATH] [--work DIR] [--limit S] [--jobs N] [--flips N]" >&2; exit 2 ;;
  esac
done
"$root/scripts/install-deps.sh" --reliability
[[ -x "$cli" ]] || { echo "no $cli: build it first" >&2; exit 2; }

corpus="$work/corpus"
rm -rf "$work"
mkdir -p "$corpus" "$work/seeds" "$work/out" "$work/log" "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:exitcode=99"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=99"

kind() { mkdir -p "$corpus/$1"; echo "$corpus/$1"; }

# --- Known-bad pictures of a Debian test package, never committed here.
pixbuf_corpus() {
  local dir pkg
  dir=$(kind pixbuf-fail)
  pkg="$work/pkg"
  mkdir -p "$pkg"
  (cd "$pkg" && apt-get download -qq gdk-pixbuf-tests 2>/dev/null && dpkg -x ./*.deb x)
  local images="$pkg/x/usr/libexec/installed-tests/gdk-pixbuf/test-images"
  find "$images/fail" "$images/randomly-modified" -type f -exec cp -t "$dir" {} +
  find "$images/gif-test-suite" -name 'invalid-*.gif' -exec cp -t "$dir" {} +
}

camera_corpus() {
  local dir
  dir=$(kind camera-invalid)
  find /work/shared/testdata/camera/invalid -type f ! -name '*.txt' -exec cp -t "$dir" {} +
}

# Small valid pictures of the formats the program reads, EXIF included where it can be.
make_seeds() {
  local s="$work/seeds" camera
  vips xyz "$s/xyz.v" 320 240
  vips bandjoin "$s/xyz.v $s/xyz.v" "$s/xy.v"
  vips bandjoin "$s/xy.v $s/xyz.v" "$s/rgb.v"
  vips linear "$s/rgb.v" "$s/rgb8.v" 0.6 0 --uchar
  camera=$(find /work/shared/testdata/camera -maxdepth 2 -name '*.jpg' ! -path '*invalid*' | sort | head -1)
  vipsthumbnail "$camera" --size 320 -o "$s/camera.jpg[Q=85]"
  vips copy "$s/rgb8.v" "$s/plain.jpg[Q=80]"
  vips copy "$s/rgb8.v" "$s/progressive.jpg[interlace]"
  vips copy "$s/rgb8.v" "$s/plain.png"
  vips bandjoin "$s/rgb8.v $s/xyz.v" "$s/alpha.png"
  vips copy "$s/rgb8.v" "$s/lzw.tif[compression=lzw]"
  vips copy "$s/rgb8.v" "$s/plain.webp"
  convert "$s/plain.png" "$s/plain.png" "$s/plain.png" -loop 0 "$s/frames.gif"
  convert "$s/plain.png" "$s/plain.png" "$s/pages.tif"
  convert "$s/plain.png" "BMP3:$s/plain.bmp"
  rm -f "$s"/*.v
}

truncations() {
  local dir seed size cut
  dir=$(kind truncated)
  for seed in "$work"/seeds/*; do
    size=$(stat -c %s "$seed")
    for cut in 0 1 2 4 8 16 24 32 48 64 96 128 192 256 384 512 768 1024; do
      ((cut < size)) && head -c "$cut" "$seed" >"$dir/cut$cut-$(basename "$seed")"
    done
    for part in 10 25 40 50 60 75 90 99; do
      head -c $((size * part / 100)) "$seed" >"$dir/pct$part-$(basename "$seed")"
    done
  done
}

bitflips() {
  local dir seed n
  dir=$(kind bitflip)
  for seed in "$work"/seeds/*; do
    for ((n = 1; n <= flips; n++)); do
      zzuf -s "$n" -r 0.004 <"$seed" >"$dir/flip$n-$(basename "$seed")"
    done
  done
}

# Flips only in the metadata block at the start of a camera JPEG: what Exiv2 parses.
metadata_flips() {
  local dir n
  dir=$(kind metadata-flip)
  for ((n = 1; n <= 40; n++)); do
    zzuf -s "$n" -r 0.01 -b 4-4000 <"$work/seeds/camera.jpg" >"$dir/exif$n-camera.jpg"
  done
}

# Valid pictures with something after their end, or two formats in one file.
trailing_data() {
  local dir s="$work/seeds" seed
  dir=$(kind trailing-data)
  for seed in "$s"/plain.jpg "$s"/plain.png "$s"/lzw.tif "$s"/frames.gif "$s"/plain.webp; do
    cat "$seed" /etc/services >"$dir/text-after-$(basename "$seed")"
    cat "$seed" "$s/plain.png" >"$dir/png-after-$(basename "$seed")"
  done
  (cd "$dir" && gzip -c /etc/services >services.gz && cat "$s/plain.jpg" services.gz >jpeg-and-gzip.jpg && rm services.gz)
}

bombs() { python3 "$root/tools/bombs.py" "$(kind bomb)"; }

zero_length() {
  local dir ext
  dir=$(kind zero-length)
  for ext in jpg jpeg png tif tiff gif webp bmp heic jp2 cr2 nef dng psd; do : >"$dir/empty.$ext"; done
}

wrong_extensions() {
  local dir s="$work/seeds"
  dir=$(kind wrong-extension)
  cp "$s/plain.png" "$dir/png-as.jpg"
  cp "$s/plain.jpg" "$dir/jpeg-as.png"
  cp "$s/plain.jpg" "$dir/jpeg-as.tif"
  cp "$s/lzw.tif" "$dir/tiff-as.gif"
  cp "$s/frames.gif" "$dir/gif-as.webp"
  cp "$s/plain.webp" "$dir/webp-as.jpg"
  cp "$s/plain.bmp" "$dir/bmp-as.png"
  cp "$s/camera.jpg" "$dir/jpeg-as.cr2"
  cp "$s/lzw.tif" "$dir/tiff-as.nef"
  cp "$s/pages.tif" "$dir/tiff-as.dng"
}

non_images() {
  local dir
  dir=$(kind non-image)
  printf 'just some text\n' >"$dir/text.jpg"
  printf '<html><body>Not found</body></html>\n' >"$dir/page.png"
  printf '%%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%%%EOF\n' >"$dir/document.jpg"
  printf 'push graphic-context\nviewbox 0 0 640 480\nimage over 0,0 0,0 "/etc/passwd"\npop graphic-context\n' >"$dir/drawing.jpg"
  printf '<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaaaaaa">]><svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>&a;</text><image href="file:///etc/passwd"/></svg>' >"$dir/entity.svg"
  cp /bin/true "$dir/program.tif"
  head -c 65536 /dev/urandom >"$dir/random.jpg"
  gzip -c /etc/passwd >"$dir/archive.png"
  printf 'P6\n99999 99999\n255\n' >"$dir/netpbm.ppm"
  printf 'SIMPLE  = T\n' >"$dir/fits.fits"
}

special_files() {
  local dir
  dir=$(kind special-file)
  mkfifo "$dir/fifo.jpg"
  ln -s /dev/zero "$dir/zero.jpg"
  ln -s /dev/urandom "$dir/urandom.png"
  ln -s "$dir/nowhere.jpg" "$dir/dangling.jpg"
  mkdir "$dir/folder.jpg"
  ln -s "$dir/selfloop.jpg" "$dir/selfloop.jpg"
}

hostile_names() {
  local dir s="$work/seeds"
  dir=$(kind hostile-name)
  cp "$s/plain.jpg" "$dir/$(printf 'bad\xff\xfeutf8.jpg')"
  cp "$s/plain.jpg" "$dir/$(printf 'new\nline.jpg')"
  cp "$s/plain.jpg" "$dir/-d.jpg"
  cp "$s/plain.jpg" "$dir/--help.jpg"
  cp "$s/plain.jpg" "$dir/photo.jpg[shrink=2]"
  cp "$s/plain.jpg" "$dir/$(printf 'tab\tand\rreturn.jpg')"
  cp "$s/plain.jpg" "$dir/ spaces .jpg"
  cp "$s/plain.jpg" "$dir/$(printf '%0240d.jpg' 0)"
  cp "$s/plain.png" "$dir/{Original_Name}.png"
  cp "$s/plain.png" "$dir/%s%n%x.png"
}

echo "building the corpus in $corpus"
make_seeds
pixbuf_corpus
camera_corpus
truncations
bitflips
metadata_flips
trailing_data
bombs
zero_length
wrong_extensions
non_images
special_files
hostile_names
find "$corpus" -mindepth 2 -print0 | sort -z >"$work/inputs"
find "$corpus" -mindepth 2 -printf '%P %s %T@\n' | sort >"$work/corpus-before"

# One input, one process. Prints: kind<TAB>outcome<TAB>detail.
run_one() {
  local index="$1" input="$2" out="$work/out/$1" log="$work/log/$1" code=0 kind lines
  kind=${input#"$corpus"/}
  kind=${kind%%/*}
  mkdir -p "$out"
  timeout -k 2 "$limit" "$cli" -q -d "$out" -f jpg -- "$input" >"$log.out" 2>"$log.err" || code=$?
  lines=$(grep -c '^orvelle-cli: ' "$log.err" || true)
  if grep -qE 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:' "$log.err"; then
    printf '%s\tsanitizer\t%s\n' "$kind" "$index"
  elif ((code == 124 || code == 137)); then
    printf '%s\thang\t%s\n' "$kind" "$index"
  elif ((code > 128 || code == 99)); then
    printf '%s\tsignal\t%s (exit %s)\n' "$kind" "$index" "$code"
  elif find "$out" -name '.*.part' | grep -q .; then
    printf '%s\tpartial\t%s\n' "$kind" "$index"
  elif grep -qE '@ (error|warning|fatal)/|\.c/' "$log.err"; then
    printf '%s\tlibrary-words\t%s\n' "$kind" "$index"
  elif ((code == 0)); then
    local files bad=0 f
    files=$(find "$out" -type f | wc -l)
    while IFS= read -r -d '' f; do
      vips avg "$f[fail_on=error]" >/dev/null 2>&1 || bad=1
    done < <(find "$out" -type f -print0)
    if ((files == 0 || lines != 0 || bad)); then
      printf '%s\tbad-output\t%s\n' "$kind" "$index"
    else
      printf '%s\tconverted\t-\n' "$kind"
    fi
  elif ((code == 1 && lines == 1 && $(find "$out" -type f | wc -l) == 0)); then
    if grep -qE 'too large|Not a regular file|Unknown or unsupported|missing: |no image files found' "$log.err"; then
      printf '%s\trefused\t-\n' "$kind"
    else
      printf '%s\tinvalid\t-\n' "$kind"
    fi
  else
    printf '%s\tunaccounted\t%s (exit %s, %s lines)\n' "$kind" "$index" "$code" "$lines"
  fi
}
export -f run_one
export work corpus cli limit

echo "running orvelle-cli over $(tr -cd '\0' <"$work/inputs" | wc -c) inputs, $limit s each"
started=$(date +%s)
# Each record is "index<NUL>path<NUL>" for xargs to hand over as two arguments.
awk 'BEGIN { RS = "\0"; ORS = "\0" } { print NR; print $0 }' "$work/inputs" |
  xargs -0 -n 2 -P "$jobs" bash -c 'run_one "$1" "$2"' _ >"$work/results"
elapsed=$(($(date +%s) - started))

# Every kind once more as one batch: each source counted once, converted or reported.
batch_failures=0
for dir in "$corpus"/*/; do
  name=$(basename "$dir")
  rm -rf "$work/batch"
  mkdir -p "$work/batch"
  code=0
  timeout -k 2 600 "$cli" -d "$work/batch" -f jpg "$dir" >"$work/log/batch-$name.out" \
    2>"$work/log/batch-$name.err" || code=$?
  summary=$(grep -oE '^[0-9]+/[0-9]+' "$work/log/batch-$name.out" || echo "0/0")
  # A folder with no image file to read says so once; that line reports no input.
  reported=$(grep '^orvelle-cli: ' "$work/log/batch-$name.err" | grep -vc 'no image files found' || true)
  converted=${summary%/*}
  total=${summary#*/}
  if ((code > 1)) || ((converted + reported != total)) || find "$work/batch" -name '.*.part' | grep -q .; then
    echo "batch $name: exit $code, $summary converted, $reported reported" >&2
    batch_failures=$((batch_failures + 1))
  fi
done

find "$corpus" -mindepth 2 -printf '%P %s %T@\n' | sort >"$work/corpus-after"
changed=0
cmp -s "$work/corpus-before" "$work/corpus-after" || changed=1

echo
awk -F'\t' '{ n[$1 FS $2]++; kinds[$1]; outcomes[$2]; total++ }
  END {
    printf "%-16s", "kind"; for (o in outcomes) printf " %11s", o; printf " %7s\n", "inputs"
    for (k in kinds) {
      printf "%-16s", k; sum = 0
      for (o in outcomes) { printf " %11d", n[k FS o]; sum += n[k FS o] }
      printf " %7d\n", sum
    }
    printf "%d inputs of %d kinds\n", total, length(kinds)
  }' "$work/results"
inputs=$(tr -cd '\0' <"$work/inputs" | wc -c)
records=$(wc -l <"$work/results")
faults=$(grep -cvP '\t(converted|invalid|refused)\t' "$work/results" || true)
echo "$records records for $inputs inputs, $faults faults, $batch_failures batch faults," \
  "corpus changed: $changed, $elapsed s"
grep -vP '\t(converted|invalid|refused)\t' "$work/results" || true
((records == inputs && faults == 0 && batch_failures == 0 && changed == 0))
