#!/usr/bin/env bash
# Tests of ./run --check: every program of the suite passes its own cases, with and without
# --all; deliberately wrong versions fail, with the case named and the first difference
# shown; a version that never reads fails as soon as it waits in vain instead of hanging; a file
# that is not a program fails, saying why; a missing path and an unknown name are usage errors.
#   checkScriptTest.sh <source dir> <build dir> <scratch dir> [check options...]
set -uo pipefail
root="$1"
build="$2"
scratch="$3"
shift 3
options=("$@") # for the programs of the build under test
rm -rf "$scratch"
mkdir -p "$scratch"
export FUNDAMENTALS_RUN_BUILD="$scratch/build"
# shellcheck source=reportExpectations.sh
source "$(dirname "${BASH_SOURCE[0]}")/reportExpectations.sh"

# Every program passes its own cases.
while read -r name kind _; do
    case "$name" in "" | "#"*) continue ;; esac
    [ "$kind" = library ] && continue
    "$root/run" --check ${options[@]+"${options[@]}"} "$name" "$build/$name/$name" >"$scratch/report" 2>&1
    expect_status "$name's own check" 0 $?
    expect_line "$name's summary" "^exercise: \([0-9]*\) of \1 cases passed; suite's choices: not run"
    "$root/run" --check ${options[@]+"${options[@]}"} --all "$name" "$build/$name/$name" \
        >"$scratch/report" 2>&1
    expect_status "$name's own check with --all" 0 $?
    expect_line "$name's summary with --all" \
        "^exercise: \([0-9]*\) of \1 cases passed; suite's choices: \([0-9]*\) of \2 cases passed"
    # The exercise's cases first, then the suite's.
    awk '/^(pass|FAIL) / { if (/\(suite.s choice\)/) suite = 1; else if (suite) late = 1 }
         END { exit late }' "$scratch/report" || fail "$name: an exercise case after the suite's"
done <"$root/deliverables.txt"

# A prompt without its final blank: every case fails, and the difference is shown where the
# blank should be.
"$root/run" --check ${options[@]+"${options[@]}"} powerbill "$build/checker/tests/promptWithoutBlank" >"$scratch/report" 2>&1
expect_status "a prompt without its blank" 1 $?
expect_line "the failing case" "^FAIL  Zero: wrong output$"
expect_line "where it differs" "^      first difference at byte 13:$"
expect_line "the expected excerpt" '^        expected "Nhap so dien: So tien phai tra la: 0 don"\.\.\.$'
expect_line "the actual excerpt" '^        actual   "Nhap so dien:So tien phai tra la: 0 dong"$'
expect_line "the caret under the difference" '^                               \^$'
expect_line "the summary" "^exercise: 0 of [0-9]* cases passed"

# Computed in double: the dialogue is right, the precision cases fail.
"$root/run" --check ${options[@]+"${options[@]}"} powerbill "$build/powerbill/mistakes/TiersInDouble" >"$scratch/report" 2>&1
expect_status "computed in double" 1 $?
expect_line "a case it passes" "^pass  FirstTier$"
expect_line "the tier-two precision case" "^FAIL  PrecisionOfTierTwo: wrong output$"
expect_line "its actual output" '^      actual:   "Nhap so dien: So tien phai tra la: 94802.9 dong"$'

# Never reads: both cases fail at once, the program paused with nothing to wake it.
"$build/checker/suitecheck" ${options[@]+"${options[@]}"} "$root/checker/tests/neverReads.cases" \
    "$build/checker/tests/neverReads" >"$scratch/report" 2>&1
expect_status "a version that never reads" 1 $?
expect_line "the piped case" "^FAIL  Piped: timed out$"
expect_line "why" "^      waits for ever: every process of it asleep, reading no input, with no signal handled, so that nothing can wake it (stopped there)$"
expect_line "the answer-by-answer case" "^FAIL  AnswerByAnswer: timed out$"

# The limits are options of ./run --check.
"$root/run" --check ${options[@]+"${options[@]}"} --idle-limit 0.5 "$root/checker/tests/hostile/hostile.cases" \
    "$build/checker/tests/hostile/waitsWithoutReading" >"$scratch/report" 2>&1
expect_status "a version that sleeps without reading, with a shorter idle limit" 1 $?
expect_line "the idle limit given" "^      waited 0.5 s without writing or computing"

# A file that is not a program is a failed submission, said so.
"$root/run" --check powerbill "$root/deliverables.txt" >"$scratch/report" 2>&1
expect_status "a path that is not executable" 1 $?
expect_line "why it could not start" "^could not start: .*deliverables.txt is not executable: make it so with chmod +x"

# Where the kernel refuses namespaces (a container's seccomp profile, say), the check falls back
# to Landlock and says so at the top of the report; asked for more, it refuses in one line.
withoutNamespaces=("$build/checker/tests/withoutNamespaces" "$build/checker/suitecheck" --suite "$root")
"${withoutNamespaces[@]}" "$root/checker/tests/hostile/hostile.cases" \
    "$build/checker/tests/hostile/writesFile" >"$scratch/report" 2>&1
expect_status "the check without namespaces" 0 $?
expect_line "the isolation it fell back to" "^isolation: landlock (Landlock ABI [0-9]* and seccomp, no namespaces"
"${withoutNamespaces[@]}" --isolation strict powerbill "$build/powerbill/powerbill" \
    >"$scratch/report" 2>&1
expect_status "strict isolation without namespaces" 2 $?
expect_line "what the kernel refused and what to do" \
    "^run --check: --isolation strict is not available here: no namespaces: the kernel refused .*; the strongest isolation available is landlock (--isolation landlock)$"
[ "$(wc -l <"$scratch/report")" -eq 1 ] || fail "strict isolation without namespaces: more than one line"

# Usage errors: status 2.
"$root/run" --check powerbill "$scratch/missing" >"$scratch/report" 2>&1
expect_status "a missing path" 2 $?
"$root/run" --check nosuchprogram "$build/powerbill/powerbill" >"$scratch/report" 2>&1
expect_status "an unknown name" 2 $?
"$root/run" --check powerbill >"$scratch/report" 2>&1
expect_status "a missing path argument" 2 $?
"$root/run" --check --no-such-option powerbill "$build/powerbill/powerbill" >"$scratch/report" 2>&1
expect_status "an unknown option" 2 $?
"$root/run" --check --time-limit soon powerbill "$build/powerbill/powerbill" >"$scratch/report" 2>&1
expect_status "a limit that is not a number" 2 $?
expect_line "the usage" "^usage: ./run --check \[OPTIONS\] EXERCISE SUBMISSION...$"

end_of_tests
