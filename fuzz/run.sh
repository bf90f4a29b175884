#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each one from its committed seed
# corpus. New inputs go to build/fuzz/corpus/<target>, findings to build/fuzz/findings/.
#
#   fuzz/run.sh                      every target for 1,000,000 executions
#   fuzz/run.sh --runs N [TARGET..]  N executions each (CI's short form uses a small N)
#   fuzz/run.sh --seconds S [..]     S seconds each
#
# Targets: tokenizer, script_decrypt, store_open, console_line, cloud_record. Exits non-zero on a finding.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
limit=(-runs=1000000)
targets=()
while (($#)); do
    case "$1" in
        --runs) limit=("-runs=$2"); shift 2 ;;
        --seconds) limit=("-max_total_time=$2"); shift 2 ;;
        -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
        -*) echo "fuzz/run.sh: unknown option '$1'" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done
((${#targets[@]})) || targets=(tokenizer script_decrypt store_open console_line cloud_record)

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
work="$root/build/fuzz"
mkdir -p "$work/findings"
status=0
for t in "${targets[@]}"; do
    bin="$work/bin/fuzz_$t"
    seeds="$root/fuzz/corpus/$t"
    if [[ ! -x "$bin" || ! -d "$seeds" ]]; then
        echo "fuzz/run.sh: no target '$t'" >&2
        exit 2
    fi
    mkdir -p "$work/corpus/$t"
    log="$work/findings/$t.log"
    # The first folder takes the new inputs; the committed seeds are only read.
    if "$bin" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/findings/$t-" "$work/corpus/$t" "$seeds" >"$log" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
        echo "ok   $t: $runs executions, no finding"
    else
        echo "FAIL $t: a finding; see $log and $work/findings/$t-*" >&2
        tail -n 30 "$log" >&2
        status=1
    fi
done
exit "$status"
