#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it from the build
# folder, dpkg installs it into a scratch root (the machine stays as it is),
# and the installed programs, manual pages, completion, desktop entry,
# AppStream metadata and Python module are tried there; then dpkg removes it
# and nothing of it may be left.
#
#   debian_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian_package.sh: $*" >&2; exit 1; }

# The package, and what dpkg will ask for.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/pkg/zenphal_"$version"_*.deb) || fail "no zenphal_${version}_*.deb made"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libqt6svg6 fonts-dejavu-core python3; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
# Every dependency resolves with this machine's packages (a simulation).
apt-get install --simulate -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get cannot install it"; }

# Install into a scratch root with its own dpkg database.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless -i "$deb" \
  >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }

usr=$root/usr
for file in bin/zenphal bin/zenphal-cli \
  share/applications/org.zenphal.Zenphal.desktop share/metainfo/org.zenphal.Zenphal.metainfo.xml \
  share/mime/packages/org.zenphal.Zenphal.xml share/icons/hicolor/32x32/apps/org.zenphal.Zenphal.png \
  share/bash-completion/completions/zenphal-cli share/doc/zenphal/copyright \
  lib/python3/dist-packages/zenphal/__init__.py; do
  [ -f "$usr/$file" ] || fail "/usr/$file is not installed"
done

# The programs from /usr/bin.
[ "$("$usr/bin/zenphal-cli" --version)" = "zenphal-cli $version" ] || fail "zenphal-cli --version"
[ "$(env -u DISPLAY "$usr/bin/zenphal" --version)" = "zenphal $version" ] || fail "zenphal --version"
"$usr/bin/zenphal-cli" decompose example:5 example:6 >"$work/report.txt" || fail "zenphal-cli decompose failed"
"$build/bin/zenphal-cli" decompose example:5 example:6 | cmp -s - "$work/report.txt" ||
  fail "the installed zenphal-cli reports otherwise than the built one"

# The manual pages, as man finds them.
for page in zenphal zenphal-cli zenphal-cli-examples zenphal-cli-align zenphal-cli-decompose zenphal-cli-batch; do
  found=$(MANPATH="$usr/share/man" man -w "$page") || fail "man -w $page finds nothing"
  [[ $found == "$usr/share/man/man1/$page.1.gz" ]] || fail "man -w $page gives $found"
done
MANPATH="$usr/share/man" MANWIDTH=100 man zenphal-cli-align 2>/dev/null | grep -q -- "--line-ends" ||
  fail "man zenphal-cli-align does not show --line-ends"

# Bash completion: the commands, a command's options, the format names.
complete_words() {
  PATH="$usr/bin:$PATH" bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1));
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}; _zenphal_cli; echo "${COMPREPLY[*]}"' _ \
    "$usr/share/bash-completion/completions/zenphal-cli" "$@"
}
[ "$(complete_words zenphal-cli de)" = "decompose" ] || fail "completion of 'de': $(complete_words zenphal-cli de)"
[[ " $(complete_words zenphal-cli align example:5 --li) " == *" --line-ends "* ]] || fail "completion of align --li"
[ "$(complete_words zenphal-cli decompose --format st)" = "stockholm" ] || fail "completion of --format"

# The desktop entry, the metadata, the MIME type.
desktop-file-validate "$usr/share/applications/org.zenphal.Zenphal.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.zenphal.Zenphal.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
grep -q '^Categories=.*Science;Biology;' "$usr/share/applications/org.zenphal.Zenphal.desktop" || fail "categories"
cp -r "$usr/share/mime" "$work/mime"
update-mime-database "$work/mime" 2>/dev/null || true
if [ -f "$work/mime/globs2" ]; then
  grep -q 'application/x-zenphal:\*\.zenph' "$work/mime/globs2" || fail "*.zenph is not application/x-zenphal"
fi

# The Python module for Debian's python3.
PYTHONPATH="$usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c "
import sys, zenphal
assert zenphal.__file__.startswith('$usr/'), zenphal.__file__
assert zenphal.__version__ == '$version', zenphal.__version__
print(len(zenphal.decompose('example:5', 'example:6').polygons))" >"$work/py.txt" || fail "import zenphal"

# Removed, nothing is left but dpkg's own records.
dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless --purge zenphal >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
left=$(cd "$root" && find . -mindepth 1 ! -type d ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "left after removal: $left"
echo "debian_package.sh: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) installs, works and removes cleanly"
