#!/usr/bin/env bash
# Tests of the check where it must not go wrong in silence: option values that are not plain
# decimal numbers or that round to 0 are usage errors; a check started with SIGCHLD ignored and
# signals blocked, or with a relative TMPDIR, works; a C source that calls an undeclared
# function, leaves an int implicit or takes an int as a pointer is not built, with the
# compiler's message; a named pipe given as a submission is refused at once, not waited on; a
# report that cannot be written is said, with status 3.
#   checkCornersTest.sh <source dir> <build dir> <scratch dir> [check options...]
set -uo pipefail
root="$1"
build="$2"
scratch="$3"
shift 3
options=("$@") # for the programs of the build under test
rm -rf "$scratch"
mkdir -p "$scratch"
suitecheck=("$build/checker/suitecheck" --suite "$root")
rightProgram="$build/powerbill/powerbill"
# shellcheck source=reportExpectations.sh
source "$(dirname "${BASH_SOURCE[0]}")/reportExpectations.sh"

check() { # [check arguments...]: the report and standard error into $scratch/report
    "${suitecheck[@]}" ${options[@]+"${options[@]}"} "$@" >"$scratch/report" 2>&1
}

# Option values: plain decimal numbers (whole for counts), and none that rounds to 0 in the
# unit its limit is kept in; 0 itself where it means none.
while IFS='|' read -r option value status line; do
    check "$option" "$value" --case Zero powerbill "$rightProgram"
    expect_status "$option $value" "$status" $?
    expect_line "$option $value" "$line"
done <<'EOF'
--memory-limit|1e-9|2|^run --check: --memory-limit needs a plain decimal number, such as 2.5, not 1e-9$
--time-limit|0x10|2|^run --check: --time-limit needs a plain decimal number, such as 2.5, not 0x10$
--time-limit|.5|2|^run --check: --time-limit needs a plain decimal number
--idle-limit|inf|2|^run --check: --idle-limit needs a plain decimal number
--process-limit|-1|2|^run --check: --process-limit needs a whole number, such as 4, not -1$
--jobs|1.5|2|^run --check: --jobs needs a whole number
--idle-limit|0.0004|2|^run --check: --idle-limit 0.0004 rounds to 0 ms, which would mean none: give 0 for none, or more$
--memory-limit|0.0000001|2|^run --check: --memory-limit 0.0000001 rounds to 0 bytes
--output-limit|0.0001|2|^run --check: --output-limit 0.0001 rounds to 0 bytes: give more$
--time-limit|0|2|^run --check: --time-limit must be more than 0$
--jobs|0|2|^run --check: --jobs must be more than 0$
--time-limit|1000000000|2|^run --check: --time-limit 1000000000 is too large
--idle-limit|0.0|0|^pass  Zero$
--memory-limit|0|0|^pass  Zero$
--time-limit|2.5|0|^pass  Zero$
EOF
check --time-limit 0x10 powerbill "$rightProgram"
expect_line "the usage after a refused value" "^usage: ./run --check \[OPTIONS\] EXERCISE SUBMISSION...$"

# Started by a parent that ignores SIGCHLD and blocks signals, which its children inherit: a
# right program passes (the check does not wait for ever on children it can no longer see).
timeout -s KILL 60 python3 -c '
import os, signal, sys
signal.signal(signal.SIGCHLD, signal.SIG_IGN)
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGCHLD, signal.SIGINT, signal.SIGTERM})
os.execv(sys.argv[1], sys.argv[1:])' "${suitecheck[@]}" ${options[@]+"${options[@]}"} \
    --case Zero --case FirstTier powerbill "$rightProgram" >"$scratch/report" 2>&1
expect_status "started with SIGCHLD ignored and signals blocked" 0 $?
expect_line "a case passed" "^pass  FirstTier$"

# A relative TMPDIR: a source is built and passes, with the sandbox and without, and nothing is
# left in that folder.
cp "$root/powerbill/main.cpp" "$scratch/right.cpp"
mkdir -p "$scratch/tmp"
for isolation in "" none; do
    (cd "$scratch" && TMPDIR=tmp "${suitecheck[@]}" ${isolation:+--isolation "$isolation"} \
        --case Zero powerbill right.cpp >report 2>&1)
    expect_status "a relative TMPDIR (isolation ${isolation:-strongest})" 0 $?
    expect_line "a relative TMPDIR (isolation ${isolation:-strongest})" "^pass  Zero$"
done
[ -z "$(ls -A "$scratch/tmp")" ] || fail "a relative TMPDIR: left behind: $(ls -A "$scratch/tmp")"

# C sources that C17 would only warn about, and that would then run with a pointer cut to an
# int: not built, with the compiler's message.
while IFS='|' read -r name source message; do
    printf '%b\n' "$source" >"$scratch/$name.c"
    check --case Zero powerbill "$scratch/$name.c"
    expect_status "a C source with $name" 1 $?
    expect_line "a C source with $name, not built" "^not built:$"
    expect_line "a C source with $name, the compiler's message" "$message"
done <<'EOF'
undeclaredCall|int main(void) { return atoi("0"); }|error: implicit declaration of function .atoi.*implicit-function-declaration\]$
undeclaredPointer|#include <stdio.h>\nint main(void) { char* copy = strdup("0"); puts(copy); return 0; }|error: .*int-conversion\]$
implicitInt|static answer = 0; int main(void) { return answer; }|error: .*implicit-int\]$
EOF

# A named pipe given as a submission: refused at once, not opened and waited on.
while read -r name status; do
    rm -f "$scratch/$name"
    mkfifo "$scratch/$name"
    timeout -s KILL 30 "${suitecheck[@]}" ${options[@]+"${options[@]}"} --case Zero powerbill \
        "$scratch/$name" >"$scratch/report" 2>&1
    expect_status "a named pipe named $name" 1 $?
    expect_line "a named pipe named $name" "^$status"
    expect_line "a named pipe named $name" "/$name is a named pipe (FIFO), which cannot be read as a program or a source: a submission is a regular file or a folder$"
done <<'EOF'
x.py could not start:
x.cpp not built:
x could not start:
EOF

# A report that cannot be written: one line on standard error and status 3, in every format.
for format in text csv json junit gradescope classroom; do
    "${suitecheck[@]}" ${options[@]+"${options[@]}"} --format "$format" --case Zero powerbill \
        "$rightProgram" >/dev/full 2>"$scratch/report"
    expect_status "a $format report to a full disk" 3 $?
    expect_line "a $format report to a full disk" \
        "^run --check: the report could not be written to standard output$"
    [ "$(wc -l <"$scratch/report")" -eq 1 ] || fail "a $format report to a full disk: more than one line"
done

end_of_tests
