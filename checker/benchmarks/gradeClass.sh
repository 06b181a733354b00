#!/usr/bin/env bash
# Grades classes of powerbill submissions with the check and prints two ratios, measured in
# one run: a class checked with --jobs 1 against the same class with one job per core, and a
# wrong submission against a right one (each class checked with --jobs 1). Then the sandbox's
# cost: a right powerbill, already built, checked on its cases in the strongest sandbox this
# machine offers and with none (the median of five checks each), and what a case costs in each.
#   gradeClass.sh SUITECHECK SOURCE_DIR SCRATCH_DIR [COPIES]
# The right submission is the suite's own powerbill; the wrong ones are the deliberately wrong
# versions of the checker's tests: tiers in double, a prompt without its blank, and a program
# that never answers. COPIES (4) copies of each make up the mixed class.
set -euo pipefail
suitecheck="$1"
root="$2"
scratch="$3"
copies="${4:-4}"
rm -rf "$scratch"
mkdir -p "$scratch/mixed" "$scratch/right" "$scratch/wrong"

# The wrong versions' sources are made by the build (each is powerbill's own source with one
# change), in the build folder that holds the check.
build="$(dirname "$(dirname "$suitecheck")")"
for i in $(seq 1 "$copies"); do
    cp "$root/powerbill/main.cpp" "$scratch/right/right$i.cpp"
    cp "$build/powerbill/mistakeSources/TiersInDouble.cpp" "$scratch/wrong/inDouble$i.cpp"
    cp "$build/checker/tests/promptWithoutBlank.cpp" "$scratch/wrong/withoutBlank$i.cpp"
    cp "$root/checker/tests/wrongVersions/neverReads.cpp" "$scratch/wrong/neverReads$i.cpp"
done
cp "$scratch"/right/*.cpp "$scratch"/wrong/*.cpp "$scratch/mixed/"

# The seconds that grading the .cpp files of a folder takes with the given options.
grade() {
    local folder="$1"
    shift
    local start end
    start=$(date +%s.%N)
    "$suitecheck" --suite "$root" "$@" --format csv powerbill "$folder"/*.cpp >/dev/null || true
    end=$(date +%s.%N)
    calc "$end - $start"
}

calc() { awk "BEGIN { print $1 }"; }

cores=$(nproc)
count() { find "$1" -name '*.cpp' | wc -l; }
oneJob=$(grade "$scratch/mixed" --jobs 1)
allJobs=$(grade "$scratch/mixed" --jobs "$cores")
rightSeconds=$(grade "$scratch/right" --jobs 1)
wrongSeconds=$(grade "$scratch/wrong" --jobs 1)
perRight=$(calc "$rightSeconds / $(count "$scratch/right")")
perWrong=$(calc "$wrongSeconds / $(count "$scratch/wrong")")
printf 'mixed class of %d: --jobs 1 %.1f s, --jobs %d %.1f s: %.2f times as fast\n' \
    "$(count "$scratch/mixed")" "$oneJob" "$cores" "$allJobs" "$(calc "$oneJob / $allJobs")"
printf 'a right submission %.2f s, a wrong one %.2f s on average: %.2f times as long\n' \
    "$perRight" "$perWrong" "$(calc "$perWrong / $perRight")"

# The median of five checks of the built powerbill with the given options, in seconds.
checkBuilt() {
    local runs=() start end
    for _ in 1 2 3 4 5; do
        start=$(date +%s.%N)
        "$suitecheck" --suite "$root" "$@" powerbill "$build/powerbill/powerbill" >/dev/null
        end=$(date +%s.%N)
        runs+=("$(calc "$end - $start")")
    done
    printf '%s\n' "${runs[@]}" | sort -g | sed -n 3p
}
cases=$("$suitecheck" --suite "$root" --format csv powerbill "$build/powerbill/powerbill" |
    tail -n 1 | cut -d, -f4)
# The whole report is read: a reader that stops early (head) would leave the check a report it
# cannot write, which it says with status 3.
isolation=$("$suitecheck" --suite "$root" powerbill "$build/powerbill/powerbill" |
    sed -n '1s/^isolation: \([a-z]*\).*/\1/p')
sandboxed=$(checkBuilt)
bare=$(checkBuilt --isolation none)
printf 'a right powerbill, built, on its %d cases: %.3f s in the sandbox (%s), %.3f s with none\n' \
    "$cases" "$sandboxed" "$isolation" "$bare"
printf 'a case: %.1f ms in the sandbox, %.1f ms with none, %.1f ms more\n' \
    "$(calc "1000 * $sandboxed / $cases")" "$(calc "1000 * $bare / $cases")" \
    "$(calc "1000 * ($sandboxed - $bare) / $cases")"
