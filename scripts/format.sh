#!/usr/bin/env bash
# Formats the tracked C and C++ sources with clang-format and the .clang-format files of the
# tree (the root one and the folders' own).
#   scripts/format.sh             rewrite every file that differs
#   scripts/format.sh --check     list the files that differ, change nothing; status 1 if any
#   scripts/format.sh [--check] PATH...   only the tracked sources under these paths
# The clang-format program is $CLANG_FORMAT, else clang-format-14, else clang-format (the layout
# was tuned with version 14; other versions may place a few lines differently).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

check=0
if [[ ${1:-} == --check ]]; then
    check=1
    shift
elif [[ ${1:-} == -h || ${1:-} == --help ]]; then
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi

tool=${CLANG_FORMAT:-}
if [[ -z $tool ]]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null; then
            tool=$candidate
            break
        fi
    done
fi
if [[ -z $tool ]] || ! command -v "$tool" >/dev/null; then
    echo "format.sh: clang-format not found (install clang-format-14 or set CLANG_FORMAT)" >&2
    exit 2
fi

patterns=('*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.inl')
if (($# > 0)); then
    pathspecs=()
    for p in "$@"; do
        for pattern in "${patterns[@]}"; do pathspecs+=("${p%/}/$pattern" "$p"); done
    done
    mapfile -t files < <(git ls-files -- "${pathspecs[@]}" | grep -E '\.(c|cc|cpp|cxx|h|hh|hpp|inl)$' | sort -u)
else
    mapfile -t files < <(git ls-files -- "${patterns[@]}")
fi
if ((${#files[@]} == 0)); then
    echo "format.sh: no tracked C or C++ sources given" >&2
    exit 2
fi

if ((check == 0)); then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$tool" -i --style=file
    exit 0
fi

# --dry-run reports each place that differs as "file:line:col: error: code should be
# clang-formatted"; list those files. Anything else clang-format says is a failure.
status=0
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$tool" --style=file --dry-run --Werror 2>&1) || status=$?
pattern='^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*'
listed=$(sed -n "s/$pattern/\\1/p" <<<"$out" | sort -u)
if ((status != 0)) && [[ -z $listed ]]; then
    echo "$out" >&2
    exit 2
fi
if [[ -n $listed ]]; then
    echo "$listed"
    exit 1
fi
