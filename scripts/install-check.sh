#!/usr/bin/env bash
# Checks the game as a player and a packager meet it (in CI): installed to a temporary prefix
# and run from a copy of that install with the source tree's assets/ out of reach, the desktop
# entry and AppStream metadata validated, the Debian package built and checked with lintian,
# the command line's exit statuses and version. Builds build/default first (a no-op when current).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
EGGSTORM_PACKAGE=1 scripts/deps.sh
scripts/build.sh default >/dev/null
id=org.eggstorm.Eggstorm
release=$(head -1 VERSION)
tmp=$(mktemp -d)
fail() {
  echo "install-check: $*" >&2
  exit 1
}
restore() {
  if [[ -d "$root/assets.away" ]]; then mv "$root/assets.away" "$root/assets"; fi
  rm -rf "$tmp"
}
trap restore EXIT

cmake --install build/default --prefix "$tmp/prefix/usr" >/dev/null
mkdir -p "$tmp/copy"
cp -a "$tmp/prefix/usr" "$tmp/copy/usr"
rm -rf "$tmp/prefix"
game="$tmp/copy/usr/bin/eggstorm"
for f in "bin/eggstorm" "share/eggstorm/config/game.json" "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg" "share/man/man6/eggstorm.6.gz" \
  "share/doc/eggstorm/LICENSE" "share/doc/eggstorm/LICENSE-assets" "share/doc/eggstorm/THIRD-PARTY.md"; do
  [[ -e "$tmp/copy/usr/$f" ]] || fail "the install lacks $f"
done
for size in 16 24 32 48 64 128 256 512; do
  png="$tmp/copy/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ "$(file -b "$png")" == *"$size x $size"* ]] || fail "no $size px icon: $(file -b "$png")"
done

# From the copy, with the source tree's data out of reach.
mv assets assets.away
"$game" --lint-maps >"$tmp/lint.log" || fail "--lint-maps from the install: $(tail -5 "$tmp/lint.log")"
report=$("$game" --headless --autoplay --invincible --level 1 --seed 1 --report --save "$tmp/play.db")
[[ "$report" == *'"result": "complete"'* ]] || fail "level 1 from the install: $report"
xvfb-run -a -s "-screen 0 720x1280x24" "$game" --save "$tmp/window.db" --mute --screenshot "$tmp/home.png" \
  --frames 5 >/dev/null 2>&1 || fail "the window from the install did not run"
grep -qF "assets from $tmp/copy/usr/share/eggstorm" "$tmp/eggstorm.log" ||
  fail "the window did not log the installed data folder: $(head -3 "$tmp/eggstorm.log")"
# No data anywhere: every folder tried is named, status 1.
mv "$tmp/copy/usr/share/eggstorm" "$tmp/data.away"
set +e
"$game" --headless --level 1 --save "$tmp/none.db" 2>"$tmp/none.err"
status=$?
set -e
[[ $status == 1 ]] || fail "no data: exit status $status, not 1"
grep -qF "$tmp/copy/usr/share/eggstorm" "$tmp/none.err" && grep -qF "$root/assets" "$tmp/none.err" ||
  fail "no data: the folders tried are not named: $(cat "$tmp/none.err")"
mv "$tmp/data.away" "$tmp/copy/usr/share/eggstorm"
mv assets.away assets

desktop-file-validate "$tmp/copy/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$tmp/copy/usr/share/metainfo/$id.metainfo.xml" >/dev/null
grep -qF "<release version=\"$release\"" "$tmp/copy/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not list the release $release"

# The command line.
set +e
"$game" --bogus 2>/dev/null
status=$?
set -e
[[ $status == 2 ]] || fail "--bogus exits $status, not 2"
version=$("$game" --version)
commit=$(git describe --always --dirty 2>/dev/null || echo unknown)
[[ "$version" == "eggstorm $release ("*")" ]] || fail "--version says '$version'"
[[ "$version" == *"${commit%-dirty}"* ]] || fail "--version '$version' lacks the commit $commit"

# The package.
deb=$(scripts/package.sh | tail -1)
[[ "$(dpkg-deb --field "$deb" Version)" == "$release" ]] || fail "$deb is not version $release"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/games/eggstorm ./usr/share/eggstorm/config/game.json ./usr/share/eggstorm/sprites/ \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/icons/hicolor/256x256/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  ./usr/share/man/man6/eggstorm.6.gz ./usr/share/doc/eggstorm/copyright ./usr/share/doc/eggstorm/THIRD-PARTY.md.gz; do
  grep -qF " $f" <<<"$contents" || fail "$deb lacks $f"
done
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" | tee "$tmp/lintian.log" || true
if grep -q "^E:" "$tmp/lintian.log"; then fail "lintian reports errors on $deb"; fi
echo "install-check: the install, the copy, the package ($deb) and the command line are good"
