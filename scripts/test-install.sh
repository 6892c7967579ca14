#!/usr/bin/env bash
# Installs Tarnwick as a user would and checks what a Linux desktop sees of it:
#   1. `cmake --install` into a temporary prefix puts exactly the expected files there (programs, menu entry,
#      icons, key file type, documentation), and the installed tarnwick-cli runs;
#   2. desktop-file-validate accepts the menu entry, and the desktop database maps key files to it;
#   3. with the temporary prefix's share as the user's data folder and Debian's own MIME database beside it,
#      xdg-mime (and GIO, where installed) call our key files application/x-falcon-key, also under another name,
#      and do not claim a presentation (zip archive), a PGP key or a TLS private key named ".key";
#   4. the committed PNG icons are the SVG as rsvg-convert renders it now;
#   5. `cpack -G DEB` makes tarnwick_VERSION_ARCH.deb with the same files under /usr and sensible Depends.
# With TARNWICK_TEST_APT=1 it also installs that package with apt, checks it, and removes it again (this changes
# the machine: run it as root on a machine without another tarnwick package).
#
# Usage: bash scripts/test-install.sh [BUILD_DIR]   (default: $TARNWICK_BUILD_DIR or build/ in the repository;
#        configured when it has no CMake cache, and the two programs are built when out of date)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-${TARNWICK_BUILD_DIR:-$root/build}}")"
passed=0
failed=0

say() { echo "test-install: $*"; }
ok()
{
    passed=$((passed + 1))
    say "ok   $*"
}
bad()
{
    failed=$((failed + 1))
    say "FAIL $*" >&2
}
finish()
{
    echo "test-install: $passed passed, $failed failed"
    exit $((failed == 0 ? 0 : 1))
}

TARNWICK_WITH_EXTRAS=1 "$root/scripts/install-deps.sh" >&2 ||
    say "installing packages failed; going on with the tools there are"
for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate update-desktop-database update-mime-database \
    xdg-mime mimetype; do
    command -v "$tool" >/dev/null || bad "$tool is not installed (see scripts/install-deps.sh)"
done
((failed == 0)) || finish

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target tarnwick tarnwick-cli -j "${TARNWICK_BUILD_JOBS:-2}" >/dev/null

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/usr"
sizes=(16 32 48 64 128 256)

# The files an install puts under the prefix, relative to it.
expected=(
    bin/tarnwick
    bin/tarnwick-cli
    lib/tarnwick/libtarnwick-print.so
    share/applications/tarnwick.desktop
    share/mime/packages/tarnwick.xml
    share/icons/hicolor/scalable/apps/tarnwick.svg
    share/doc/tarnwick/README.md
)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x$size/apps/tarnwick.png")
done
for licence in LICENSE LICENSE.md LICENSE.txt COPYING; do
    [[ -f "$root/$licence" ]] && expected+=("share/doc/tarnwick/$licence")
done
expected_list=$(printf '%s\n' "${expected[@]}" | sort)

# Width and height of a PNG file, from its header.
png_size()
{
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

# --- 1. cmake --install ------------------------------------------------------------------------------------------
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"
installed_list=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
if [[ "$installed_list" == "$expected_list" ]]; then
    ok "cmake --install put the ${#expected[@]} expected files under the prefix"
else
    bad "cmake --install: installed (>) and expected (<) files differ:"
    diff <(echo "$expected_list") <(echo "$installed_list") >&2 || true
fi
for program in tarnwick tarnwick-cli; do
    [[ -x "$prefix/bin/$program" ]] || bad "bin/$program is not executable"
done
for size in "${sizes[@]}"; do
    png="$prefix/share/icons/hicolor/${size}x$size/apps/tarnwick.png"
    [[ -f "$png" && "$(png_size "$png")" == "${size}x$size" ]] ||
        bad "share/icons/hicolor/${size}x$size/apps/tarnwick.png is not a ${size}x$size PNG"
done
"$prefix/bin/tarnwick-cli" list "$root/samples/tarnwick-sample.key" >"$tmp/list-installed.txt" || true
"$build/src/cli/tarnwick-cli" list "$root/samples/tarnwick-sample.key" >"$tmp/list-built.txt"
if grep -q OTWSelectChaseMode "$tmp/list-installed.txt" && cmp -s "$tmp/list-installed.txt" "$tmp/list-built.txt"; then
    ok "the installed tarnwick-cli lists the sample key file as the built one does"
else
    bad "the installed tarnwick-cli does not list the sample key file as the built one does"
fi

if "$prefix/bin/tarnwick-cli" print "$root/samples/tarnwick-sample.key" --pdf "$tmp/reference.pdf" 2>"$tmp/print.log" &&
    [[ "$(head -c 5 "$tmp/reference.pdf")" == "%PDF-" ]]; then
    ok "the installed tarnwick-cli prints the sample key file's reference through its module"
else
    bad "the installed tarnwick-cli does not print: $(tail -1 "$tmp/print.log")"
fi

# --- 2. the menu entry -------------------------------------------------------------------------------------------
desktop="$prefix/share/applications/tarnwick.desktop"
if desktop-file-validate "$desktop" >"$tmp/validate.log" 2>&1 && [[ ! -s "$tmp/validate.log" ]]; then
    ok "desktop-file-validate accepts tarnwick.desktop without a remark"
else
    bad "desktop-file-validate on tarnwick.desktop:"
    cat "$tmp/validate.log" >&2
fi
grep -qx 'Exec=tarnwick %f' "$desktop" || bad "tarnwick.desktop does not start 'tarnwick %f'"
grep -qx 'Icon=tarnwick' "$desktop" || bad "tarnwick.desktop does not name the icon tarnwick"
update-desktop-database "$prefix/share/applications"
if grep -qx 'application/x-falcon-key=tarnwick.desktop;' "$prefix/share/applications/mimeinfo.cache"; then
    ok "the desktop database opens application/x-falcon-key with tarnwick.desktop"
else
    bad "update-desktop-database does not map application/x-falcon-key to tarnwick.desktop"
fi

# --- 3. the key file type ----------------------------------------------------------------------------------------
# Two layouts. "prefix": the prefix's share is the user's data folder (as for an install into ~/.local) and the
# system's is a copy of Debian's own types only, so that the presentation and PGP types compete for ".key" as on a
# desktop, whatever else this machine has installed. "package": our type in the same database as Debian's, as the
# Debian package puts it.
system="$tmp/system"
merged="$tmp/merged"
mkdir -p "$system/mime/packages" "$merged/mime/packages" "$tmp/nothing"
cp /usr/share/mime/packages/freedesktop.org.xml "$system/mime/packages/"
cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/tarnwick.xml" "$merged/mime/packages/"
for mime in "$system/mime" "$merged/mime" "$prefix/share/mime"; do
    update-mime-database "$mime" 2>/dev/null
done
[[ -f "$prefix/share/mime/application/x-falcon-key.xml" ]] ||
    bad "update-mime-database made no application/x-falcon-key entry from share/mime/packages/tarnwick.xml"

# The type of a file as a reader sees it in a layout: type_of READER LAYOUT FILE. xdg-mime outside a desktop
# session asks mimetype (File::MimeInfo); GIO is what GNOME's file manager asks; Qt's database is what KDE's asks.
type_of()
{
    local home=$prefix/share dirs=$system
    if [[ "$2" == package ]]; then
        home=$tmp/nothing
        dirs=$merged
    fi
    case "$1" in
    xdg-mime)
        env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u DISPLAY \
            XDG_DATA_HOME="$home" XDG_DATA_DIRS="$dirs" xdg-mime query filetype "$3"
        ;;
    gio)
        XDG_DATA_HOME="$home" XDG_DATA_DIRS="$dirs" gio info -a standard::content-type "$3" 2>/dev/null |
            awk '$1 == "standard::content-type:" { print $2 }'
        ;;
    qt) XDG_DATA_HOME="$home" XDG_DATA_DIRS="$dirs" "$build/packaging/tarnwick-mime-type-of" "$3" ;;
    esac
}
readers=(xdg-mime)
if command -v gio >/dev/null; then
    readers+=(gio)
else
    say "note: gio is not installed; GNOME's view of the types is not checked"
fi
if cmake --build "$build" --target tarnwick-mime-type-of >"$tmp/helper.log" 2>&1; then
    readers+=(qt)
else
    bad "could not build the helper tarnwick-mime-type-of:"
    tail -n 20 "$tmp/helper.log" >&2
fi

# Files that are not key files but are named ".key".
others="$tmp/others"
mkdir -p "$others"
# A presentation: a zip archive whose one entry is index.apxl (empty, stored), and a zip of anything else.
le16() { printf '%b' "\\0$(printf %o $(($1 & 255)))\\0$(printf %o $(($1 >> 8)))"; }
le32()
{
    le16 $(($1 & 65535))
    le16 $(($1 >> 16))
}
zip_with()
{
    local name=$1 n=${#1}
    # Local header: version 2.0, no flags, stored, no time, CRC and sizes 0; the name.
    printf 'PK\003\004'
    for v in 20 0 0; do le16 $v; done
    for v in 0 0 0 0; do le32 $v; done
    le16 "$n"
    le16 0
    printf %s "$name"
    # Its central directory entry: the same, no comment, no attributes, at offset 0.
    printf 'PK\001\002'
    for v in 20 20 0 0; do le16 $v; done
    for v in 0 0 0 0; do le32 $v; done
    for v in "$n" 0 0 0 0; do le16 "$v"; done
    le32 0
    le32 0
    printf %s "$name"
    # End of the central directory: one entry, the directory's size and offset.
    printf 'PK\005\006'
    for v in 0 0 1 1; do le16 $v; done
    le32 $((46 + n))
    le32 $((30 + n))
    le16 0
}
zip_with index.apxl >"$others/presentation.key"
zip_with notes.txt >"$others/x.key"
cat >"$others/y.key" <<'EOF'
-----BEGIN PGP PUBLIC KEY BLOCK-----

mDMEZQAAABYJKwYBBAHaRw8BAQdAexampleexampleexampleexampleexampleexam
=Tarn
-----END PGP PUBLIC KEY BLOCK-----
EOF
cat >"$others/server.key" <<'EOF'
-----BEGIN PRIVATE KEY-----
MC4CAQAwBQYDK2VwBCIEIExampleExampleExampleExampleExampleExample
-----END PRIVATE KEY-----
EOF

key_files=("$root/samples/tarnwick-sample.key" "$root"/tests/data/*.key)
if [[ -d "$root/../shared/corpus/keyfiles" ]]; then
    key_files+=("$root"/../shared/corpus/keyfiles/*.key)
fi
# The content decides, not the name.
cp "$root/samples/tarnwick-sample.key" "$tmp/sample-without-extension"
key_files+=("$tmp/sample-without-extension")

for layout in prefix package; do
    for reader in "${readers[@]}"; do
        # Qt takes the first database that has a glob for the name, so a type installed in a database of its own
        # (another prefix) outweighs the system's: only the package's layout is dependable there.
        [[ "$reader/$layout" == qt/prefix ]] && continue
        wrong=()
        for file in "${key_files[@]}"; do
            type=$(type_of "$reader" "$layout" "$file")
            [[ "$type" == application/x-falcon-key ]] || wrong+=("$(basename "$file")=$type")
        done
        if ((${#wrong[@]} == 0)); then
            ok "$reader ($layout): the ${#key_files[@]} key files are application/x-falcon-key"
        else
            bad "$reader ($layout): key files of another type: ${wrong[*]}"
        fi
        wrong=()
        for file in "$others"/*; do
            type=$(type_of "$reader" "$layout" "$file")
            [[ -n "$type" && "$type" != application/x-falcon-key ]] || wrong+=("$(basename "$file")=${type:-none}")
        done
        # The presentation keeps its own type.
        type=$(type_of "$reader" "$layout" "$others/presentation.key")
        [[ "$type" == application/vnd.apple.keynote ]] || wrong+=("presentation.key=$type")
        if ((${#wrong[@]} == 0)); then
            ok "$reader ($layout): a presentation, a zip, a PGP key and a TLS key named .key are not claimed"
        else
            bad "$reader ($layout): wrongly typed: ${wrong[*]}"
        fi
    done
done

# --- 4. the icons are the SVG's current rendering ----------------------------------------------------------------
if command -v rsvg-convert >/dev/null && command -v compare >/dev/null; then
    stale=()
    for size in "${sizes[@]}"; do
        rsvg-convert --width "$size" --height "$size" "$root/packaging/icons/tarnwick.svg" -o "$tmp/render-$size.png"
        # Pixels that differ by more than a rounding error.
        differing=$(compare -metric AE -fuzz 2% "$tmp/render-$size.png" \
            "$root/packaging/icons/hicolor/${size}x$size/apps/tarnwick.png" null: 2>&1 || true)
        [[ "$differing" == 0 ]] || stale+=("${size}x$size:$differing")
    done
    if ((${#stale[@]} == 0)); then
        ok "the PNG icons are the SVG as rendered now"
    else
        bad "PNG icons differ from the SVG (pixels): ${stale[*]}; run scripts/render-icons.sh"
    fi
else
    say "note: rsvg-convert or ImageMagick's compare is missing; the PNG icons were not compared with the SVG"
fi

# --- 5. the Debian package ---------------------------------------------------------------------------------------
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
if ! (cd "$tmp" && cpack -G DEB -B "$tmp/deb" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1); then
    cat "$tmp/cpack.log" >&2
    bad "cpack -G DEB failed"
    finish
fi
deb="$tmp/deb/tarnwick_${version}_$arch.deb"
if [[ -f "$deb" ]]; then
    ok "cpack made $(basename "$deb")"
else
    bad "cpack made no tarnwick_${version}_$arch.deb: $(ls "$tmp/deb")"
    finish
fi
dpkg-deb -c "$deb" >"$tmp/contents"
packaged_list=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$tmp/contents" | sort)
if [[ "$packaged_list" == "$expected_list" ]]; then
    ok "the package holds the ${#expected[@]} expected files under /usr"
else
    bad "the package's files (>) and the expected ones (<) differ:"
    diff <(echo "$expected_list") <(echo "$packaged_list") >&2 || true
fi
depends=$(dpkg-deb -f "$deb" Depends)
say "Depends: $depends"
missing=()
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || missing+=("$lib")
done
if ((${#missing[@]} == 0)); then
    ok "the package depends on the C and C++ libraries, Qt Core, Gui, Widgets and the platform plugins"
else
    bad "the package's Depends lacks: ${missing[*]}"
fi
for field in Package Maintainer Section Description; do
    [[ -n "$(dpkg-deb -f "$deb" "$field")" ]] || bad "the package has no $field"
done
[[ "$(dpkg-deb -f "$deb" Package)" == tarnwick ]] || bad "the package is not called tarnwick"

# --- Optionally: install and remove it with apt ------------------------------------------------------------------
if [[ "${TARNWICK_TEST_APT:-0}" == 1 ]]; then
    if dpkg-query -W -f='${Status}' tarnwick 2>/dev/null | grep -q "install ok installed"; then
        bad "a tarnwick package is already installed; not touching it"
        finish
    fi
    cp "$deb" "$tmp/apt.deb"
    chmod 644 "$tmp/apt.deb"
    chmod 755 "$tmp"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$tmp/apt.deb" >"$tmp/apt.log" 2>&1 ||
        { cat "$tmp/apt.log" >&2; bad "apt could not install the package"; finish; }
    owned=$(dpkg -L tarnwick | sort)
    for file in "${expected[@]}"; do
        grep -qx "/usr/$file" <<<"$owned" || bad "dpkg -L tarnwick does not list /usr/$file"
    done
    [[ -f /usr/share/mime/application/x-falcon-key.xml ]] || bad "the MIME database was not updated on install"
    grep -q '^application/x-falcon-key=tarnwick.desktop;' /usr/share/applications/mimeinfo.cache ||
        bad "the desktop database was not updated on install"
    installed_type=$(env -u XDG_DATA_HOME -u XDG_DATA_DIRS -u XDG_CURRENT_DESKTOP xdg-mime query filetype \
        "$root/samples/tarnwick-sample.key")
    [[ "$installed_type" == application/x-falcon-key ]] || bad "installed: the sample is $installed_type"
    /usr/bin/tarnwick-cli --version >/dev/null || bad "the installed /usr/bin/tarnwick-cli does not run"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tarnwick >>"$tmp/apt.log" 2>&1 ||
        bad "apt could not remove the package"
    left=()
    for file in "${expected[@]}"; do
        [[ ! -e "/usr/$file" ]] || left+=("/usr/$file")
    done
    [[ ! -e /usr/share/mime/application/x-falcon-key.xml ]] || left+=(/usr/share/mime/application/x-falcon-key.xml)
    [[ ! -d /usr/share/doc/tarnwick ]] || left+=(/usr/share/doc/tarnwick)
    if grep -q 'x-falcon-key' /usr/share/applications/mimeinfo.cache 2>/dev/null; then
        left+=("x-falcon-key in mimeinfo.cache")
    fi
    if ((${#left[@]} == 0)); then
        ok "apt installed the package, the databases learnt the type, and apt remove took every trace away"
    else
        bad "after apt remove these are left: ${left[*]}"
    fi
fi

finish
