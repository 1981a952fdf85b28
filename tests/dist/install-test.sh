#!/usr/bin/env bash
# install-test.sh BUILD_DIR FILE...: installs BUILD_DIR into a fresh prefix
# and checks that exactly the FILEs (paths below the prefix) arrive, that
# every man page renders without a warning, that the desktop entry is valid
# and that the installed programs run.
set -euo pipefail
build="$1"
shift

prefix="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT

fail=0
problem() {
    echo "FAIL: $*" >&2
    fail=1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in "$@"; do
    [ -f "$prefix/$file" ] || problem "$file was not installed"
done

# Nothing beyond the list: a new installed file must be named here too.
while IFS= read -r found; do
    found="${found#"$prefix"/}"
    listed=0
    for file in "$@"; do
        if [ "$file" = "$found" ]; then listed=1; fi
    done
    [ "$listed" = 1 ] || problem "$found was installed but is not expected"
done < <(find "$prefix" -type f)

for file in "$@"; do
    case "$file" in
    bin/*)
        [ -x "$prefix/$file" ] || problem "$file is not executable"
        ;;
    */man1/*.1)
        # groff's warnings reach standard error; a page that renders cleanly
        # prints nothing there.
        out="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$file" 2>&1 >/dev/null)" ||
            problem "man could not render $file"
        [ -z "$out" ] || problem "man warns about $file: $out"
        rendered="$(MANWIDTH=80 man -E UTF-8 -l "$prefix/$file" 2>/dev/null | wc -l)"
        [ "$rendered" -gt 10 ] || problem "$file renders to only $rendered lines"
        ;;
    *.desktop)
        if ! out="$(desktop-file-validate "$prefix/$file" 2>&1)" || [ -n "$out" ]; then
            problem "desktop-file-validate refuses $file: $out"
        fi
        ;;
    *.png)
        [ "$(head -c 8 "$prefix/$file" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
            problem "$file is not a PNG file"
        ;;
    esac
done

# The tools answer --help with status 0 from where they were installed.
for tool in spritetool kolvane-master; do
    if [ -x "$prefix/bin/$tool" ]; then
        "$prefix/bin/$tool" --help >/dev/null 2>&1 || problem "bin/$tool --help fails"
    fi
done

[ "$fail" = 0 ] && echo "all $# installed files checked under $prefix"
exit "$fail"
