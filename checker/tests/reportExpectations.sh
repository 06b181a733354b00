# The expectations that the shell tests of the check share, sourced by each. The caller sets
# $scratch, where each check's report is written to $scratch/report, and counts in $failures.
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

expect_status() { # what, expected, actual
    if [ "$2" != "$3" ]; then
        fail "$1: status $3, expected $2"
        cat "$scratch/report"
    fi
}

expect_line() { # what, a line of the report (grep pattern)
    grep -q -- "$2" "$scratch/report" || fail "$1: no line matching '$2' in the report"
}

# The last line of a test: its count, and its status.
end_of_tests() {
    echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
    [ "$failures" -eq 0 ]
}
