#!/usr/bin/env bash
# Makes writes fail under orvelle-cli and proves by checksums that no existing file is lost
# or changed except by a complete, decodable output: a full disk, a read-only remount in the
# middle of a batch, the k-th write, fsync or rename failing (tools/faultshim.c), a cancel,
# and outputs written over their own sources. Needs root for its small tmpfs mounts.
#
#   tools/writefault.sh [--cli PATH] [--work DIR] [--faults K]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli="$root/build/bin/orvelle-cli"
work="${TMPDIR:-/tmp}/orvelle-writefault"
faults=6
sources=12
while [[ $# -gt 0 ]]; do
  case "$1" in
    --cli) cli=$(realpath "$2"); shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --faults) faults="$2"; shift 2 ;;
    *) echo "usage: $0 [--cli PATH] [--work DIR] [--faults K]" >&2; exit 2 ;;
  esac
done
"$root/scripts/install-deps.sh" --reliability
[[ -x "$cli" ]] || { echo "no $cli: build it first" >&2; exit 2; }

fs=""
mounts=0
cleanup() {
  local point
  for point in "$work"/fs.*; do mountpoint -q "$point" && umount -l "$point"; done
  return 0
}
trap cleanup EXIT
cleanup
rm -rf "$work"
mkdir -p "$work/src" "$work/log" "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local"
cc -shared -fPIC -O2 -o "$work/faultshim.so" "$root/tools/faultshim.c" -ldl

vips xyz "$work/xyz.v" 1600 1200
vips bandjoin "$work/xyz.v $work/xyz.v" "$work/xy.v"
vips bandjoin "$work/xy.v $work/xyz.v" "$work/rgb.v"
for ((i = 1; i <= sources; i++)); do
  vips linear "$work/rgb.v" "$work/src/photo$i.jpg[Q=90]" 0.$((i + 10)) "$i" --uchar
done
rm -f "$work"/*.v
# A longer batch for the faults that strike while it runs.
mkdir -p "$work/many"
for ((i = 1; i <= 10 * sources; i++)); do
  ln "$work/src/photo$(((i - 1) % sources + 1)).jpg" "$work/many/photo$i.jpg"
done

# Every scenario gets a file system of its own.
mount_fs() {
  mounts=$((mounts + 1))
  fs="$work/fs.$mounts"
  mkdir -p "$fs"
  mount -t tmpfs -o "size=$1" tmpfs "$fs"
}

# The destination as the user left it: older outputs of every source and files of their own.
prepare() {
  mkdir -p "$fs/out"
  "$cli" -q -d "$fs/out" -f jpg --set Quality=40 "${1:-$work/src}" >/dev/null 2>&1
  for ((i = 1; i <= 3; i++)); do head -c 20000 /dev/urandom >"$fs/out/keep$i.dat"; done
}

snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }

failed=0
runs=0
declare -A lost changed partial messages tried passed

# Checks one run: every file there before is still there, unchanged unless it is an output
# that decodes whole; no temporary file remains; outputs changed == images reported written.
check() {
  local name="$1" before="$2" dir="$3" code="$4" log="$5" expect_messages="${6:-}"
  local now gone=0 bad=0 replaced=0 parts summary written reported
  runs=$((runs + 1))
  now=$(snapshot "$dir")
  while read -r sum file; do
    if ! grep -qF "  $file" <<<"$now"; then
      gone=$((gone + 1))
    elif ! grep -qF "$sum  $file" <<<"$now"; then
      if [[ "$file" == *.jpg ]] && vips avg "$dir/$file[fail_on=error]" >/dev/null 2>&1; then
        replaced=$((replaced + 1))
      else
        bad=$((bad + 1))
      fi
    fi
  done <<<"$before"
  parts=$(find "$dir" -name '.*.part' | wc -l)
  summary=$(grep -oE '^[0-9]+/[0-9]+' "$log.out" || echo "0/0")
  written=${summary%/*}
  reported=$(grep -c '^orvelle-cli: ' "$log.err" || true)
  lost[$name]=$((${lost[$name]:-0} + gone))
  changed[$name]=$((${changed[$name]:-0} + bad))
  partial[$name]=$((${partial[$name]:-0} + parts))
  messages[$name]="${messages[$name]:-}$reported "
  local verdict=ok
  if ((code > 2 || gone || bad || parts || (replaced != written && code != 130))); then
    verdict="FAIL (exit $code, $gone lost, $bad changed, $parts partial, $replaced replaced, $summary)"
  elif [[ -n "$expect_messages" && "$reported" != "$expect_messages" ]]; then
    verdict="FAIL ($reported messages, $expect_messages expected)"
  fi
  if [[ "$verdict" != ok ]]; then
    failed=$((failed + 1))
    echo "$name: $verdict; see $log.err" >&2
  fi
  tried[$name]=$((${tried[$name]:-0} + 1))
  [[ "$verdict" == ok ]] && passed[$name]=$((${passed[$name]:-0} + 1))
  return 0
}

run_cli() { "$cli" -d "$fs/out" -f jpg --set Quality=85 --on-exists overwrite -j 1 "$@"; }

# A disk that fills up after a few files: what is left holds about three outputs.
mount_fs 16m
prepare
before=$(snapshot "$fs/out")
room=$(df --output=avail -B1 "$fs" | tail -1)
output=$(stat -c %s "$fs/out/photo1.jpg")
head -c $((room - 6 * output)) /dev/zero >"$fs/filler"
code=0
run_cli "$work/src" >"$work/log/full.out" 2>"$work/log/full.err" || code=$?
check full-disk "$before" "$fs/out" "$code" "$work/log/full" 1

# One document on a disk that fills up: one message, no document, no temporary file.
for doc in tif gif; do
  mount_fs 16m
  prepare
  before=$(snapshot "$fs/out")
  head -c $((room - 6 * output)) /dev/zero >"$fs/filler"
  code=0
  "$cli" -d "$fs/out" -f "$doc" --one-document album --on-exists overwrite "$work/src" \
    >"$work/log/full-$doc.out" 2>"$work/log/full-$doc.err" || code=$?
  check "full-disk-$doc-doc" "$before" "$fs/out" "$code" "$work/log/full-$doc" 1
done

# The destination removed once the first output is there: one message, the rest of the batch
# not attempted.
gone() {
  local name="$1" log="$work/log/$1" code=0 reported summary verdict=ok
  shift
  mount_fs 256m
  mkdir -p "$fs/out"
  "$cli" -d "$fs/out" --on-exists overwrite -j 1 "$@" "$work/many" >"$log.out" 2>"$log.err" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null && [[ -z "$(ls -A "$fs/out")" ]]; do sleep 0.02; done
  rm -rf "$fs/out"
  wait "$pid" || code=$?
  runs=$((runs + 1))
  reported=$(grep -c '^orvelle-cli: ' "$log.err" || true)
  summary=$(grep -oE '^[0-9]+/[0-9]+' "$log.out" || echo "0/0")
  messages[$name]="${messages[$name]:-}$reported "
  lost[$name]=0 changed[$name]=0 partial[$name]=0
  if ((code != 1 || reported != 1)) || ! grep -q 'no longer exists' "$log.err"; then
    verdict="FAIL (exit $code, $reported messages, $summary)"
  fi
  if [[ "$verdict" != ok ]]; then
    failed=$((failed + 1))
    echo "$name: $verdict; see $log.err" >&2
  fi
  tried[$name]=$((${tried[$name]:-0} + 1))
  [[ "$verdict" == ok ]] && passed[$name]=$((${passed[$name]:-0} + 1))
  return 0
}
gone destination-gone -f jpg
gone destination-gone-doc -f tif --one-document album

# The file system turns read-only once the batch has begun.
mount_fs 256m
prepare "$work/many"
before=$(snapshot "$fs/out")
first=$(sha256sum "$fs/out/photo1.jpg")
run_cli "$work/many" >"$work/log/ro.out" 2>"$work/log/ro.err" &
pid=$!
while kill -0 "$pid" 2>/dev/null && [[ "$(sha256sum "$fs/out/photo1.jpg")" == "$first" ]]; do
  sleep 0.05
done
# The kernel refuses while a file is open for writing: retry until a gap between two files.
for ((try = 0; try < 2000; try++)); do
  mount -o remount,ro "$fs" 2>/dev/null && break
  sleep 0.005
done
code=0
wait "$pid" || code=$?
check read-only-remount "$before" "$fs/out" "$code" "$work/log/ro" 1
mount -o remount,rw "$fs"

# The k-th write, fsync or rename fails.
for call in write fsync rename; do
  for ((k = 1; k <= faults; k++)); do
    mount_fs 64m
    prepare
    before=$(snapshot "$fs/out")
    code=0
    LD_PRELOAD="$work/faultshim.so" ORVELLE_FAULT="$call:$k" run_cli "$work/src" \
      >"$work/log/$call$k.out" 2>"$work/log/$call$k.err" || code=$?
    check "$call-fails" "$before" "$fs/out" "$code" "$work/log/$call$k" 1
  done
done

# Ctrl-C in the middle of the batch.
mount_fs 256m
prepare "$work/many"
before=$(snapshot "$fs/out")
first=$(sha256sum "$fs/out/photo1.jpg")
# The program itself, not a shell around it, must get the interrupt.
"$cli" -d "$fs/out" -f jpg --set Quality=85 --on-exists overwrite -j 1 "$work/many" \
  >"$work/log/cancel.out" 2>"$work/log/cancel.err" &
pid=$!
while kill -0 "$pid" 2>/dev/null && [[ "$(sha256sum "$fs/out/photo1.jpg")" == "$first" ]]; do
  sleep 0.05
done
kill -INT "$pid" 2>/dev/null || true
code=0
wait "$pid" || code=$?
check cancel "$before" "$fs/out" "$code" "$work/log/cancel"

# Outputs written over their own sources, with and without a failing write or rename.
for fault in none write:1 write:5 rename:1 rename:5 fsync:3; do
  mount_fs 64m
  mkdir -p "$fs/out"
  cp "$work"/src/*.jpg "$fs/out/"
  before=$(snapshot "$fs/out")
  code=0
  LD_PRELOAD="$work/faultshim.so" ORVELLE_FAULT="$fault" run_cli "$fs/out" \
    >"$work/log/same-${fault/:/}.out" 2>"$work/log/same-${fault/:/}.err" || code=$?
  check output-is-source "$before" "$fs/out" "$code" "$work/log/same-${fault/:/}"
done

printf '\n%-20s %5s %6s %8s %8s  %s\n' scenario runs lost changed partial "messages per run"
for name in full-disk full-disk-tif-doc full-disk-gif-doc destination-gone destination-gone-doc \
  read-only-remount write-fails fsync-fails rename-fails cancel output-is-source; do
  printf '%-20s %2d/%-2d %6d %8d %8d  %s\n' "$name" "${passed[$name]:-0}" "${tried[$name]}" "${lost[$name]}" \
    "${changed[$name]}" "${partial[$name]}" "${messages[$name]}"
done
echo "$runs runs, $failed failed"
((failed == 0))
