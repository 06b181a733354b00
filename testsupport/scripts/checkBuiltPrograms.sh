#!/usr/bin/env bash
# Runs every dialogue case of every program (suitecheck --all) against programs built
# elsewhere than in the presets that carry the tests: a 32-bit build, or a Windows build run
# under Wine. The check itself is the suitecheck of a native build.
#   checkBuiltPrograms.sh [--wine] SUITECHECK BUILD_DIR [SUITECHECK OPTIONS...]
# With --wine, BUILD_DIR holds NAME/NAME.exe: each runs under Wine through a small wrapper
# (the check runs a path with no arguments) that reads its "\r\n" line ends as "\n", and a
# persistent wineserver serves every run. Options after BUILD_DIR go to suitecheck before
# the cases file (for instance --isolation none).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

wine=no
if [ "${1:-}" = --wine ]; then
    wine=yes
    shift
fi
if [ $# -lt 2 ]; then
    echo "usage: checkBuiltPrograms.sh [--wine] SUITECHECK BUILD_DIR [SUITECHECK OPTIONS...]" >&2
    exit 2
fi
suitecheck="$1"
build="$(cd "$2" && pwd)"
shift 2
options=("$@")

if [ "$wine" = yes ]; then
    # A program under Wine talks to the wineserver through a Unix socket in the user's folders,
    # which a sandbox refuses: these programs, the suite's own, are checked without one.
    options+=(--isolation none)
    # Wine's own prefix, made once, without the .NET and HTML engines that it would offer to
    # download; the wineserver is kept running between the runs and stopped at the end,
    # whatever happens.
    export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot --init </dev/null >"$build/wineboot.log" 2>&1
    fi
    wineserver --wait # until the server that wineboot started has gone
    wineserver --persistent
    trap 'wineserver --kill' EXIT
    # The first program run starts Wine's own services, which then stay until the end; a
    # program run by the check then starts and ends alone, in a few hundredths of a second.
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    mkdir -p "$build/wine"
fi

failed=()
checked=0
while read -r name kind _; do
    case "$name" in "" | "#"*) continue ;; esac
    [ "$kind" = library ] && continue
    program="$build/$name/$name"
    if [ "$wine" = yes ]; then
        program="$build/wine/$name"
        cat >"$program" <<WRAPPER
#!/usr/bin/env bash
# $name.exe under Wine, its standard output with "\\r\\n" read as "\\n".
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=;mshtml='
wine '$build/$name/$name.exe' | perl '$root/testsupport/scripts/crlfAsLf.pl'
exit "\${PIPESTATUS[0]}"
WRAPPER
        chmod +x "$program"
    fi
    echo "== $name"
    checked=$((checked + 1))
    if ! "$suitecheck" --all "${options[@]}" "$root/$name/tests/dialogue.cases" "$program" \
        </dev/null >"$build/check-$name.txt" 2>&1; then
        grep -v '^pass ' "$build/check-$name.txt" || true
        failed+=("$name")
    else
        tail -n 1 "$build/check-$name.txt"
    fi
done <"$root/deliverables.txt"

if [ ${#failed[@]} -gt 0 ]; then
    echo "checkBuiltPrograms: ${#failed[@]} of $checked programs failed a case: ${failed[*]}"
    exit 1
fi
echo "checkBuiltPrograms: every case of all $checked programs passed"
