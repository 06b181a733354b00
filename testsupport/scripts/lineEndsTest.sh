#!/usr/bin/env bash
# A checkout made with core.autocrlf=true (Git for Windows' default) keeps "\n" line ends:
# every file is the same bytes as in the repository, and ./run starts. The committed files
# (HEAD) are checked out through a scratch index, so the repository itself is not touched.
# Skipped (status 77) outside a git work tree.
#   lineEndsTest.sh <source dir> <scratch dir>
set -euo pipefail
root="$1"
scratch="$2"
if ! command -v git >/dev/null || ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
    echo "not a git work tree: nothing to check"
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch/checkout"
export GIT_INDEX_FILE="$scratch/index"
git -C "$root" read-tree HEAD
git -C "$root" -c core.autocrlf=true -c core.eol=crlf checkout-index --all \
    --prefix="$scratch/checkout/"

failures=0
while IFS= read -r -d '' file; do
    if ! git -C "$root" cat-file blob "HEAD:$file" | cmp -s - "$scratch/checkout/$file"; then
        echo "FAILED: $file is checked out with other bytes than the repository holds"
        failures=$((failures + 1))
    fi
done < <(git -C "$root" ls-files -z)

if ! "$scratch/checkout/run" >"$scratch/runOutput" 2>&1; then
    echo "FAILED: ./run of that checkout does not start:"
    cat "$scratch/runOutput"
    failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "a checkout with core.autocrlf=true keeps every file as it is, and ./run starts"
