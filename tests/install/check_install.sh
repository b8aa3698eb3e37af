#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with the prefix /usr and checks
# the installed tree: every file in its place, the desktop entry, the
# metainfo, the file type and the icons valid, the manual pages readable;
# then runs the installed qob on a sample and starts the installed qobeditor
# (offscreen) until it opens the welcome page from the installed folder,
# writing no desktop entry or file type of its own into the user's folders.
#   check_install.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
work=$(mktemp -d)
editor_pid=
trace_pid=
cleanup() {
  [ -n "$editor_pid" ] && kill -KILL "$editor_pid" 2>/dev/null
  [ -n "$trace_pid" ] && wait "$trace_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
passed=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { passed=$((passed + 1)); }
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then ok; else fail "$what"; fi
}
for tool in desktop-file-validate appstreamcli xmllint strace; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/deps.sh installs it)"; exit 1; }
done

root=$work/root
usr=$root/usr
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# Every file in its place.
share=$usr/share
files=(
  bin/qob bin/qobeditor
  share/qob-editor/blank.gif share/qob-editor/welcomee.qob share/qob-editor/lang/English.lng
  share/qob-editor/help/qob_help_eng.htm share/qob-editor/samples/sample.qob share/qob-editor/samples/lighthouse.qob
  share/applications/org.example.qobeditor.desktop
  share/mime/packages/qob-editor.xml
  share/metainfo/org.example.qobeditor.metainfo.xml
  share/icons/hicolor/scalable/apps/qob-editor.svg
  share/icons/hicolor/scalable/mimetypes/application-x-qob-editor.svg
  share/man/man1/qob.1.gz share/man/man1/qobeditor.1.gz
  share/doc/qob-editor/copyright share/doc/qob-editor/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  files+=("share/icons/hicolor/${size}x${size}/apps/qob-editor.png"
          "share/icons/hicolor/${size}x${size}/mimetypes/application-x-qob-editor.png")
done
for f in "${files[@]}"; do
  check "missing /usr/$f" test -f "$usr/$f"
done
for f in bin/qob bin/qobeditor; do
  check "/usr/$f is not executable" test -x "$usr/$f"
done
# Nothing but these, the shared files' own folders and the source's share folder.
unexpected=$(cd "$root" && find . -type f | sed 's|^\./usr/||' | grep -v '^share/qob-editor/' | sort |
  comm -23 - <(printf '%s\n' "${files[@]}" | grep -v '^share/qob-editor/' | sort))
check "unexpected installed files: $unexpected" test -z "$unexpected"

# The icons: PNGs of their folder's size.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }
for size in 16 22 24 32 48 64 128 256; do
  for f in "$share/icons/hicolor/${size}x${size}"/*/*.png; do
    [ -f "$f" ] || continue
    check "$f is not a PNG" test "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a
    got=$(png_size "$f")
    check "$f is $got, not ${size}x${size}" test "$got" = "${size}x${size}"
  done
done

# The desktop entry, the metainfo and the file type.
check "desktop-file-validate" desktop-file-validate "$share/applications/org.example.qobeditor.desktop"
check "Exec names qobeditor" grep -qx 'Exec=qobeditor %f' "$share/applications/org.example.qobeditor.desktop"
check "MimeType" grep -qx 'MimeType=application/x-qob-editor;' "$share/applications/org.example.qobeditor.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$share/metainfo/org.example.qobeditor.metainfo.xml"
check "metainfo version" grep -q "<release version=\"$version\"" "$share/metainfo/org.example.qobeditor.metainfo.xml"
check "MIME package is not well-formed XML" xmllint --noout "$share/mime/packages/qob-editor.xml"
check "MIME glob" grep -q 'type="application/x-qob-editor"' "$share/mime/packages/qob-editor.xml"
check "MIME pattern" grep -q '<glob pattern="\*.qob"/>' "$share/mime/packages/qob-editor.xml"

# The manual pages: compressed, with their name, version and exit codes.
for page in qob qobeditor; do
  text=$(gzip -dc "$share/man/man1/$page.1.gz")
  check "$page.1: no title line" grep -q "^\.TH ${page^^} 1 .*QOB Editor $version" <<<"$text"
  check "$page.1: no EXIT STATUS" grep -q '^\.SH EXIT STATUS' <<<"$text"
done

# The installed qob: its version, and an export that takes blank.gif from
# the installed shared files (marked here so that no other copy passes).
check "qob --version" test "$("$usr/bin/qob" --version)" = "qob (QOB Editor) $version"
check "qobeditor --version" test "$("$usr/bin/qobeditor" --version)" = "QOB Editor $version"
marked=$share/qob-editor/blank.gif
printf 'installed-tree' >>"$marked"
mkdir -p "$work/out"
if QT_QPA_PLATFORM=offscreen "$usr/bin/qob" export "$share/qob-editor/samples/lighthouse.qob" "$work/out/index.html" \
    --files-dir "$work/out/files" >"$work/export.log" 2>&1; then
  ok
  check "no page written" test -s "$work/out/index.html"
  check "blank.gif not taken from the installed files" cmp -s "$marked" "$work/out/files/blank.gif"
else
  cat "$work/export.log"
  fail "installed qob export"
fi

# The installed editor, offscreen, on a first start: it opens the welcome
# page of the installed folder and leaves the user's folders without a
# desktop entry or file type.
home=$work/home
mkdir -p "$home/tmp" "$home/config" "$home/data"
trace=$work/trace.log
HOME=$home TMPDIR=$home/tmp XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
  XDG_DATA_DIRS=$share XDG_RUNTIME_DIR= QT_QPA_PLATFORM=offscreen \
  strace -f -qq -e trace=openat,open -o "$trace" "$usr/bin/qobeditor" >"$work/editor.log" 2>&1 &
trace_pid=$!
welcome=$share/qob-editor/welcomee.qob
opened=no
for _ in $(seq 1 600); do
  if grep -F "\"$welcome\"" "$trace" 2>/dev/null | grep -qv ENOENT; then opened=yes; break; fi
  kill -0 "$trace_pid" 2>/dev/null || break
  sleep 0.1
done
editor_pid=$(pgrep -P "$trace_pid" | head -1)
if [ "$opened" = yes ]; then ok; else cat "$work/editor.log"; fail "the installed qobeditor did not open $welcome"; fi
# Let the start sequence finish, then end it as a log-out does.
sleep 1
[ -n "$editor_pid" ] && kill -TERM "$editor_pid" 2>/dev/null
for _ in $(seq 1 100); do kill -0 "$trace_pid" 2>/dev/null || break; sleep 0.1; done
wait "$trace_pid" 2>/dev/null
editor_pid=
trace_pid=
written=$(find "$home/data" -path '*applications*' -o -path '*mime*' | head -5)
check "the installed editor wrote into the user's folders: $written" test -z "$written"
other=$(grep -o '"[^"]*/welcomee\.qob"' "$trace" | grep -vF "\"$welcome\"" | head -3)
check "the installed editor looked for another welcome page: $other" test -z "$other"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
