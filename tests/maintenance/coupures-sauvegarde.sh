#!/usr/bin/env bash
# A backup killed at any moment leaves at the target either the previous archive or a new,
# complete one, and the next run clears what the killed one left. A full disk (a small tmpfs,
# when this runs as root) gives the error and leaves the previous archive whole.
# Usage: coupures-sauvegarde.sh PATH/TO/ordival-cli
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'umount "$work/petit" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME" "$work/racine/Ordival/Dossiers" "$work/racine/Ordival/Images" "$work/cible"
for i in $(seq 1 40); do
  printf '<dossier numero="%d">%s</dossier>\n' "$i" "$(head -c 20000 /dev/zero | tr '\0' 'x')" > "$work/racine/Ordival/Dossiers/D$i.xml"
done
head -c 12000000 /dev/urandom > "$work/racine/Ordival/Images/photo.jpg"
backup() { "$cli" --data-root "$work/racine" backup --to "$1" --name Nuit >/dev/null 2>"$work/err"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

backup "$work/cible" || fail "first backup: $(cat "$work/err")"
archive=$work/cible/Nuit.KMR
previous=$(sha1sum < "$archive")
kills=0
for i in $(seq 1 25); do
  echo "change $i" > "$work/racine/Ordival/Dossiers/change.xml"
  "$cli" --data-root "$work/racine" backup --to "$work/cible" --name Nuit >/dev/null 2>&1 &
  pid=$!
  sleep "$(( RANDOM % 2 )).$(( RANDOM % 10 ))$(( RANDOM % 10 ))"
  kill -9 "$pid" 2>/dev/null && kills=$((kills + 1)) || true
  wait "$pid" 2>/dev/null || true
  [ -f "$archive" ] || fail "run $i: no archive left"
  now=$(sha1sum < "$archive")
  if [ "$now" != "$previous" ]; then
    unzip -tqq "$archive" || fail "run $i: the archive at the target is not whole"
    previous=$now
  fi
done
echo "$kills of 25 runs killed"
backup "$work/cible" || fail "backup after the kills: $(cat "$work/err")"
left=$(find "$work/cible" -name '*ordival-tmp*' | wc -l)
[ "$left" -eq 0 ] || fail "temporary files left: $(ls "$work/cible")"

# Full disk: room for one archive, not for the temporary copy beside it.
mkdir -p "$work/petit"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=20m tmpfs "$work/petit" 2>/dev/null; then
  backup "$work/petit" || fail "backup on the small disk: $(cat "$work/err")"
  head -c 1000000 /dev/urandom > "$work/racine/Ordival/Images/autre.jpg"
  before=$(sha1sum < "$work/petit/Nuit.KMR")
  if backup "$work/petit"; then fail "a backup on a full disk succeeded"; fi
  grep -q "Erreur lors de la sauvegarde" "$work/err" || fail "no error text: $(cat "$work/err")"
  grep -q "plus de place sur le disque" "$work/err" || fail "the reason is not the full disk: $(cat "$work/err")"
  [ "$(sha1sum < "$work/petit/Nuit.KMR")" = "$before" ] || fail "the previous archive changed on a full disk"
  [ "$(ls "$work/petit")" = "Nuit.KMR" ] || fail "files left on the full disk: $(ls "$work/petit")"
  echo "full disk: $(cat "$work/err")"
else
  echo "full disk check skipped (needs root to mount a tmpfs)"
fi
echo OK
