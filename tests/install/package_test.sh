#!/usr/bin/env bash
# package_test.sh BUILD-DIR VERSION: installs the built project into a temporary prefix, builds
# the Debian package, checks its control fields and contents, unpacks it and runs the programs
# from the unpacked tree.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. cmake --install puts both programs and both manual pages under the prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/zoneforge bin/zonecut share/man/man1/zoneforge.1 share/man/man1/zonecut.1; do
  [ -f "$work/prefix/$f" ] || fail "cmake --install did not install $f"
done
[ -x "$work/prefix/bin/zoneforge" ] || fail "installed zoneforge is not executable"

# 2. The package, built from the same build tree into a folder of its own.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >cpack.log 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/zoneforge_*.deb)
[ "$(basename "$deb")" = "zoneforge_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected package file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zoneforge ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# Here-strings rather than pipes into grep -q: with pipefail, a writer cut off by grep's early
# exit would fail the check.
grep -q "Arabic pages" <<<"$(field Description)" || fail "Description: $(field Description)"
depends=$(field Depends)
grep -Eq '(^|, )libtiff[0-9]' <<<"$depends" || fail "Depends lacks libtiff: $depends"
grep -Eq '(^|, )libjpeg[0-9]' <<<"$depends" ||
  fail "Depends lacks libjpeg: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/zoneforge ./usr/bin/zonecut ./usr/share/man/man1/zoneforge.1 \
         ./usr/share/man/man1/zonecut.1; do
  grep -qx -- "$f" <<<"$contents" || fail "package lacks $f: $contents"
done

# 3. The unpacked programs run.
dpkg-deb -x "$deb" "$work/root"
out=$("$work/root/usr/bin/zoneforge" --version) || fail "zoneforge --version failed"
[ "$out" = "zoneforge $version" ] || fail "zoneforge --version printed: $out"
out=$("$work/root/usr/bin/zonecut" --help) || fail "zonecut --help failed"
[ "${out%%$'\n'*}" = "usage: zonecut COMMAND ARGUMENT..." ] ||
  fail "zonecut --help printed: $out"
echo "package $(basename "$deb"): Depends: $depends"
