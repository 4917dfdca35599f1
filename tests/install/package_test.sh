#!/usr/bin/env bash
# package_test.sh BUILD-DIR VERSION: installs the built project into a temporary prefix, builds
# the Debian package, checks its control fields and contents, unpacks it and runs the programs
# from the unpacked tree, zonebatch on a one-page corpus included.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. cmake --install puts both programs and both manual pages under the prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/zoneforge bin/zonecut bin/zonebatch share/zonebatch/zonebatch/steps.py \
         share/man/man1/zoneforge.1 share/man/man1/zonecut.1; do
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
for p in python3 python3-yaml python3-jinja2 python3-pil snakemake; do  # zonebatch's
  grep -Eq "(^|, )$p(,|\$| )" <<<"$depends" || fail "Depends lacks $p: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/zoneforge ./usr/bin/zonecut ./usr/bin/zonebatch \
         ./usr/share/zonebatch/zonebatch/cli.py ./usr/share/man/man1/zoneforge.1 \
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

# 4. The unpacked zonebatch: its help, and a one-page corpus run with the unpacked zoneforge,
#    which it finds beside itself.
out=$(COLUMNS=80 "$work/root/usr/bin/zonebatch" --help) || fail "zonebatch --help failed"
[ "${out%%$'\n'*}" = "usage: zonebatch [-h] [--cores CORES] [--config CONFIG]" ] ||
  fail "zonebatch --help printed: $out"
samples=$(cd "$(dirname "$0")/../../samples" && pwd)
mkdir "$work/corpus"
cp "$samples/sample.tif" "$samples/sample.txt" "$work/corpus/"
PATH=/usr/bin:/bin "$work/root/usr/bin/zonebatch" "$work/corpus" "$work/run" --cores 1 \
  >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "zonebatch run failed"; }
grep -qx "pages: 1 run, 1 done, 0 failed; 0 skipped; verify matched 1 of 1" "$work/run.log" ||
  fail "zonebatch run printed: $(cat "$work/run.log")"
grep -q "\"program\": \"$work/root/usr/bin/zoneforge\"" "$work/run/.zonebatch/settings.json" ||
  fail "zonebatch did not run the unpacked zoneforge: $(cat "$work/run/.zonebatch/settings.json")"
[ -f "$work/run/pages/sample/5b-words.xml" ] || fail "the run wrote no 5b-words.xml"
[ -f "$work/run/report/index.html" ] || fail "zonebatch wrote no report"
echo "package $(basename "$deb"): Depends: $depends"
