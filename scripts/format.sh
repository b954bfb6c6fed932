#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format (clang-format 14). With --check it changes
# nothing and fails, listing the files whose formatting differs.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

if ! command -v clang-format-14 >/dev/null; then
  echo "clang-format-14 is missing; scripts/install-deps.sh installs it" >&2
  exit 1
fi

mapfile -d '' files < <(find . -path './build*' -prune -o -path './.*' -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" clang-format-14 -i
  exit 0
fi

differing=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$(nproc)" sh -c 'clang-format-14 "$1" | cmp -s "$1" - || echo "${1#./}"' sh | sort)
if [ -n "$differing" ]; then
  echo "Not formatted (run scripts/format.sh):"
  echo "$differing"
  exit 1
fi
