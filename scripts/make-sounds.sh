#!/usr/bin/env bash
# Generates the game's short sound effects into assets/sound/<name>.wav with sox.
#
# Every effect the game plays by name gets a clip here, plus every name in the `sound` column
# of assets/tables/Item.tsv. Clips are mono, 16 kHz, 16-bit and well under a second, so the
# whole set stays small enough to keep in the repository. The output is repeatable (sox -R):
# running the script again gives the same bytes.
#
#   scripts/make-sounds.sh            # write assets/sound/
#   scripts/make-sounds.sh --check    # fail when a clip is missing or differs from a fresh one
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$repo/assets/sound"
check=0
if [[ "${1:-}" == "--check" ]]; then check=1; fi

command -v sox >/dev/null || { echo "make-sounds: sox is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# sox with the common output format: mono, 16 kHz, 16-bit, no comment chunk, repeatable noise.
SOX=(sox -R --no-show-progress)
FMT=(-r 16000 -c 1 -b 16 -e signed-integer)

tone() {  # tone FILE SECONDS SYNTH-ARGS... -- EFFECTS...
  local file="$1" len="$2"; shift 2
  local synth=() effects=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do synth+=("$1"); shift; done
  [[ "${1:-}" == "--" ]] && shift
  effects=("$@")
  "${SOX[@]}" -n "${FMT[@]}" --comment "" "$file" synth "$len" "${synth[@]}" "${effects[@]}"
}

join() {  # join OUT IN...
  local outfile="$1"; shift
  "${SOX[@]}" "$@" "${FMT[@]}" --comment "" "$outfile"
}

make_clip() {
  local name="$1" dest="$2" t="$work/$1"
  case "$name" in
    pick)         # a short, soft tick
      tone "$dest" 0.06 sine 1250 -- fade q 0.004 0.06 0.045 vol 0.45 ;;
    pickall)      # two ticks going up
      tone "$t.1.wav" 0.05 sine 950 -- fade q 0.004 0.05 0.035 vol 0.45
      tone "$t.2.wav" 0.08 sine 1500 -- fade q 0.004 0.08 0.06 vol 0.45
      join "$dest" "$t.1.wav" "$t.2.wav" ;;
    all_in)       # a sweep falling into the box, then a thud
      tone "$t.1.wav" 0.22 sine 1300-380 -- fade q 0.01 0.22 0.05 vol 0.4
      tone "$t.2.wav" 0.10 sine 90 -- fade q 0.002 0.1 0.08 vol 0.6
      join "$dest" "$t.1.wav" "$t.2.wav" ;;
    build)        # two hammer knocks
      tone "$t.1.wav" 0.07 brownnoise -- vol 0.5 lowpass 900 fade q 0.001 0.07 0.06 gain -n -3
      tone "$t.g.wav" 0.08 sine 1 -- vol 0
      join "$dest" "$t.1.wav" "$t.g.wav" "$t.1.wav" ;;
    open)         # a short rising swish
      tone "$dest" 0.18 sine 420-950 -- fade q 0.01 0.18 0.06 vol 0.4 ;;
    wear)         # cloth rustle
      tone "$dest" 0.22 pinknoise -- highpass 1800 fade q 0.03 0.22 0.1 vol 0.35 ;;
    scroll)       # a shimmering rise
      tone "$dest" 0.42 sine 300-1600 -- tremolo 18 60 fade q 0.02 0.42 0.15 vol 0.35 ;;
    bell)         # a small shop bell
      tone "$dest" 0.6 sine 1318.5 sine 1975.5 -- remix - fade q 0.002 0.6 0.55 vol 0.4 ;;
    door)         # a creak and a low knock
      tone "$t.1.wav" 0.2 square 130-95 -- vol 0.25 lowpass 700 fade q 0.02 0.2 0.05
      tone "$t.2.wav" 0.1 brownnoise -- vol 0.5 lowpass 400 fade q 0.001 0.1 0.08 gain -n -4
      join "$dest" "$t.1.wav" "$t.2.wav" ;;
    door_closed)  # a door shutting: one dull thump
      tone "$dest" 0.2 sine 75 -- fade q 0.002 0.2 0.17 vol 0.7 ;;
    eat)          # three crunches
      tone "$t.1.wav" 0.05 whitenoise -- bandpass 2500 1000h fade q 0.002 0.05 0.04 vol 0.6
      tone "$t.g.wav" 0.05 sine 1 -- vol 0
      join "$dest" "$t.1.wav" "$t.g.wav" "$t.1.wav" "$t.g.wav" "$t.1.wav" ;;
    drink)        # two gulps
      tone "$t.1.wav" 0.09 sine 260-520 -- fade q 0.01 0.09 0.05 vol 0.5
      tone "$t.g.wav" 0.06 sine 1 -- vol 0
      join "$dest" "$t.1.wav" "$t.g.wav" "$t.1.wav" ;;
    *)            # a name from the item table without a sound of its own: a neutral blip
      tone "$dest" 0.08 sine 880 -- fade q 0.004 0.08 0.06 vol 0.4 ;;
  esac
}

names=(pick pickall all_in build open wear scroll bell door door_closed eat drink)
items="$repo/assets/tables/Item.tsv"
if [[ -f "$items" ]]; then
  # The column named "sound"; "0" and empty mean "pick".
  while IFS= read -r n; do
    [[ -z "$n" || "$n" == "0" ]] && continue
    if [[ ! "$n" =~ ^[A-Za-z0-9_-]+$ ]]; then
      echo "make-sounds: item sound name '$n' is not a plain name; skipped" >&2
      continue
    fi
    names+=("$n")
  done < <(awk -F'\t' 'NR==1{for(i=1;i<=NF;i++) if($i=="sound") c=i; next} c{print $c}' "$items" \
           | tr -d '\r' | sort -u)
fi
mapfile -t names < <(printf '%s\n' "${names[@]}" | awk '!seen[$0]++')

status=0
mkdir -p "$out"
for name in "${names[@]}"; do
  fresh="$work/fresh-$name.wav"
  make_clip "$name" "$fresh"
  if [[ $check -eq 1 ]]; then
    if ! cmp -s "$fresh" "$out/$name.wav"; then
      echo "make-sounds: assets/sound/$name.wav is missing or out of date" >&2
      status=1
    fi
  else
    mv "$fresh" "$out/$name.wav"
  fi
done
if [[ $check -eq 0 ]]; then
  echo "make-sounds: wrote ${#names[@]} clips to assets/sound/"
fi
exit $status
