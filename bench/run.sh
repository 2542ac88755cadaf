#!/usr/bin/env bash
# Times whole korvel2 processes, and korvelweb writing season.html, on generated seasons
# against one plain read of the file; korvelweb also against the work it cannot avoid.
#
#   bench/run.sh [DAYS...]          (default: 1000 10000 100000)
#   RUNS=7 bench/run.sh 10000       (runs per operation; default 5)
#   OPS="season period" bench/run.sh (some of the operations only)
#
# Builds korvel2 and make_season in Release into bench/work/build, makes the seasons in
# bench/work/days-N (32 teams; made again only when the generator changed), and runs every
# operation with its answers from a file and its output to /dev/null, side by side with
# `cat results.kln > /dev/null`, on a warm page cache. Prints a table of medians, their
# ratio to the baseline, the time per record and the peak resident memory (GNU time's
# maximum resident set size), and writes the same table to bench/work/results.md.
#
# korvelweb ("web") has a baseline of its own, "web-base", timed right after it in every
# run: the same plain read of results.kln, then a file of the size of the page just written
# written and flushed to disk (dd conv=fsync). The web row's ratio is to that baseline; the
# web-base row's to the plain read.
#
# Last, one line of korvelimport's closest-name search (bench/closest_names.cpp): 20
# unknown names against a team list of 32,767 names.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
work="$here/work"
build="$work/build"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000)
RECORD_SIZE=8307
NEED_BYTES=3000000000  # a season of 100,000 days (830 MB), its kalen1.kln and room to spare

mkdir -p "$work"

if [ ! -x /usr/bin/time ]; then
    echo "GNU time (/usr/bin/time) is missing: install the package time first" >&2
    exit 1
fi

echo "Building in Release into $build" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvel2 korvelweb korvelimport make_season closest_names_bench >/dev/null
korvel2="$build/korvel2"
korvelweb="$build/korvelweb"
korvelimport="$build/korvelimport"
make_season="$build/bench/make_season"
generator_stamp=$(cksum <"$here/make_season.cpp" | cut -d' ' -f1)

# The answers of each operation, as a user would type them. Every pause reads one line and
# drops it, so the answers end in lines of "9": each pause takes one, and the first that
# reaches the main menu ends the program. There are more than any listing can pause for.
write_answers() {
    local folder=$1 days=$2
    local nines=$((2 * days + 100))
    mkdir -p "$folder"
    tail_nines() { awk -v n="$nines" 'BEGIN { for (i = 0; i < n; i++) print 9 }'; }
    { printf '3\n'; tail_nines; } >"$folder/season.txt"
    # All games of team 1 with statistics.
    { printf '4\n3\n1\n'; tail_nines; } >"$folder/team.txt"
    # Games between teams 1 and 2.
    { printf '5\n1\n2\n'; tail_nines; } >"$folder/between.txt"
    # Goes past the one day dated 30.2 (the first record) with 3: the file stays the same
    # from run to run, and the pass still reads and rewrites all of it. (30.2 cannot be
    # typed as a new date: a re-dating to it would ask again and take the 9s.)
    { printf '6\n30\n2\n3\n'; tail_nines; } >"$folder/edit.txt"
    # One day of one game added (teams 1 and 2, 90:80, no overtime); the file is cut back
    # to its size after the runs.
    { printf '2\n1\n1\n1\n90\n2\n80\nn\ny\n'; tail_nines; } >"$folder/add.txt"
    # Every game from 1.1 to 31.12.
    { printf '7\n1\n1\n1\n31\n12\n'; tail_nines; } >"$folder/period.txt"
    # The table of all teams, each kind.
    { printf '8\n1\n1\n'; tail_nines; } >"$folder/table-nba.txt"
    { printf '8\n1\n2\n'; tail_nines; } >"$folder/table-nhl.txt"
    { printf '8\n1\n3\n'; tail_nines; } >"$folder/table-football.txt"
}

default_ops="add season team between edit period table-nba table-nhl table-football web import"
# How long headless Chromium takes to open the page korvelweb wrote (after "web").
chromium=$(command -v chromium || true)
[ -n "$chromium" ] && default_ops="$default_ops web-load"
operations=()
for op in ${OPS:-$default_ops}; do
    [ "$op" = web-base ] || [ "$op" = import-base ] && continue
    operations+=("$op")
    [ "$op" = web ] && operations+=(web-base)
    [ "$op" = import ] && operations+=(import-base)
done
declare -A describe=(
    [baseline]='cat results.kln > /dev/null'
    [add]='add one day (2)'
    [season]='season listing (3)'
    [team]='one team, all games, statistics (4)'
    [between]='games between two teams (5)'
    [edit]='edit: a pass past one day (6)'
    [period]='period 1.1 to 31.12, all games (7)'
    [table-nba]='table of 32 teams, NBA (8)'
    [table-nhl]='table of 32 teams, NHL (8)'
    [table-football]='table of 32 teams, football (8)'
    [web]='korvelweb: season.html (x web baseline)'
    [web-base]='web baseline: cat results.kln, then a file of the page size written, fsync'
    [web-load]='season.html opened in headless Chromium'
    [import]='korvelimport: the season as a football CSV into a fresh folder (x import baseline)'
    [import-base]='import baseline: cat season.csv, then a file of the new results.kln size written, fsync'
)

# One timed run in the current folder: appends "seconds kib" to the operation's file.
measure() {
    local name=$1 out=$2
    shift 2
    local t0 t1 status=0
    t0=${EPOCHREALTIME/[.,]/}
    /usr/bin/time -f '%M' -o "$work/time.out" "$@" >/dev/null 2>"$work/stderr.out" || status=$?
    t1=${EPOCHREALTIME/[.,]/}
    if [ "$status" -ne 0 ]; then
        echo "warning: $name ended with status $status: $(head -c 200 "$work/stderr.out")" >&2
    fi
    echo "$((t1 - t0)) $(tail -n 1 "$work/time.out")" >>"$out"
}

median_of() {  # column of a file -> median
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

table="$work/results.md"
{
    echo "| days | operation | median ms | x baseline | ns/record | peak RSS MiB |"
    echo "|---:|---|---:|---:|---:|---:|"
} >"$table"
cat "$table"

for days in "${sizes[@]}"; do
    folder="$work/days-$days"
    records=$((days + 1))
    expected=$((records * RECORD_SIZE))
    if [ "$days" -ge 100000 ]; then
        have=0
        [ -f "$folder/results.kln" ] && have=$(stat -c %s "$folder/results.kln")
        avail=$(( $(df -Pk "$work" | awk 'NR == 2 { print $4 }') * 1024 ))
        if [ $((avail + have)) -lt "$NEED_BYTES" ]; then
            echo "Skipping $days days: under 3 GB free in $work" >&2
            continue
        fi
    fi
    # A season is made again when its size, its generator or its first record (the
    # sentinel 30.2, which no run may change) is not what it should be.
    if [ ! -f "$folder/results.kln" ] || [ "$(stat -c %s "$folder/results.kln")" -ne "$expected" ] ||
        [ "$(cat "$folder/stamp" 2>/dev/null)" != "$generator_stamp" ] ||
        [ "$(od -An -tu1 -j1 -N2 "$folder/results.kln" | tr -s ' ')" != " 30 2" ]; then
        echo "Making a season of $days days" >&2
        rm -rf "$folder"
        "$make_season" "$folder" --days "$days" --teams 32 --football-csv "$folder/season.csv"
        echo "$generator_stamp" >"$folder/stamp"
    fi
    write_answers "$folder/answers" "$days"
    runs=${RUNS:-5}
    rm -f "$folder"/*.times
    (
        cd "$folder"
        cat results.kln >/dev/null  # warm the page cache
        for ((run = 1; run <= runs; run++)); do
            measure baseline baseline.times cat results.kln
            for op in "${operations[@]}"; do
                if [ "$op" = web ]; then
                    measure "$op" "$op.times" "$korvelweb" --output "$work/season-$days.html" </dev/null
                elif [ "$op" = web-base ]; then
                    page_bytes=$(stat -c %s "$work/season-$days.html")
                    measure "$op" "$op.times" sh -c 'cat results.kln >/dev/null &&
                        exec dd if=/dev/zero of="$1" bs=256K count="$2" iflag=count_bytes conv=fsync status=none' \
                        sh "$work/page-size-$days.bin" "$page_bytes"
                elif [ "$op" = import ]; then
                    rm -rf "$work/import-$days" && mkdir "$work/import-$days"
                    measure "$op" "$op.times" sh -c 'cd "$1" && exec "$2" "$3"' \
                        sh "$work/import-$days" "$korvelimport" "$folder/season.csv" </dev/null
                elif [ "$op" = import-base ]; then
                    kln_bytes=$(stat -c %s "$work/import-$days/results.kln")
                    measure "$op" "$op.times" sh -c 'cat "$1" >/dev/null &&
                        exec dd if=/dev/zero of="$2" bs=256K count="$3" iflag=count_bytes conv=fsync status=none' \
                        sh "$folder/season.csv" "$work/import-size-$days.bin" "$kln_bytes"
                elif [ "$op" = web-load ]; then
                    measure "$op" "$op.times" "$chromium" --headless=new --no-sandbox --disable-gpu \
                        --user-data-dir="$work/chromium-profile" --screenshot="$work/season-$days.png" \
                        --window-size=1280,900 "file://$work/season-$days.html" </dev/null
                else
                    measure "$op" "$op.times" "$korvel2" <"answers/$op.txt"
                fi
            done
            # The days added go again, so every run sees the same season.
            truncate -s "$expected" results.kln
        done
    )
    if [ "$(stat -c %s "$folder/results.kln")" -ne "$expected" ]; then
        echo "warning: results.kln of $days days changed size; it is made again next time" >&2
    fi
    rm -f "$work/page-size-$days.bin" "$work/import-size-$days.bin"
    rm -rf "$work/import-$days"
    cat_us=$(cut -d' ' -f1 "$folder/baseline.times" | median_of)
    for op in baseline "${operations[@]}"; do
        us=$(cut -d' ' -f1 "$folder/$op.times" | median_of)
        kib=$(cut -d' ' -f2 "$folder/$op.times" | sort -n | tail -n 1)
        base_us=$cat_us
        [ "$op" = web ] && base_us=$(cut -d' ' -f1 "$folder/web-base.times" | median_of)
        [ "$op" = import ] && base_us=$(cut -d' ' -f1 "$folder/import-base.times" | median_of)
        awk -v days="$days" -v op="${describe[$op]}" -v us="$us" -v base="$base_us" -v kib="$kib" -v records="$records" \
            'BEGIN { printf "| %d | %s | %.1f | %.2f | %.0f | %.1f |\n", days, op, us / 1000, us / base, us * 1000 / records, kib / 1024 }' |
            tee -a "$table"
    done
done
# korvelimport's search for the listed names closest to an unknown one, in process: the
# most names teamlist.lst holds against the 20 unknown names its screen lists.
"$build/bench/closest_names_bench" | tee -a "$table"
echo >&2
echo "Table written to $table" >&2
