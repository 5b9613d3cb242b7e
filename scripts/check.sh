#!/usr/bin/env bash
# The rules CI holds on the source before any test runs. Each finding is one line, `file:line: what`,
# and any finding makes the script exit non-zero; when all is well it says what it checked.
#
#   1. every tracked C++ file (src, tests, bench, scripts) is in `.clang-format` form;
#   2. nothing under src/platform/ includes a game header;
#   3. no library header is included outside src/platform/;
#   4. no raw store key text in src/ outside src/profile/ (the keys live in profile/profile_keys.h);
#   5. every JSON file under assets/ is in the scene form (scripts/format_scenes.cpp);
#   6. clang-tidy (`.clang-tidy`) finds nothing in the checked translation units.
#
# Environment:
#   CHECK_JOBS       parallel clang-tidy runs (default: nproc)
#   CHECK_BASE       the commit that tests/, bench/ and scripts/ changes are counted from for clang-tidy
#                    (default: the merge-base with origin/main, or HEAD~1 on main itself)
#   CHECK_TIDY_ALL   1: clang-tidy on every unit, tests included
#   CHECK_BUILD_DIR  build tree whose compile_commands.json clang-tidy reads (default: build/release,
#                    configured with the release preset when it has none yet)
#   CLANG_FORMAT, CLANG_TIDY   the tools (default: clang-format, clang-tidy; Debian 12 ships 14)
set -euo pipefail
cd "$(dirname "$0")/.."
# clang-format, clang-tidy, and what configuring the build needs for compile_commands.json.
scripts/install-deps.sh

clang_format="${CLANG_FORMAT:-clang-format}"
clang_tidy="${CLANG_TIDY:-clang-tidy}"
jobs="${CHECK_JOBS:-$(nproc)}"
build_dir="${CHECK_BUILD_DIR:-build/release}"

findings=0
# Prints the findings given (one `file:line: message` a line) and counts them.
report() {
    local line
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        echo "$line"
        findings=$((findings + 1))
    done <<<"$1"
}
# grep that fails only on a real error, not on finding nothing.
search() { grep "$@" || [ $? -eq 1 ]; }

mapfile -t cpp_files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'scripts/*.cpp' 'scripts/*.h')
[ "${#cpp_files[@]}" -gt 0 ] || { echo "check: no tracked C++ files found" >&2; exit 1; }
mapfile -t platform_files < <(printf '%s\n' "${cpp_files[@]}" | search '^src/platform/')
mapfile -t outside_platform < <(printf '%s\n' "${cpp_files[@]}" | search -v '^src/platform/')
mapfile -t key_scope < <(printf '%s\n' "${cpp_files[@]}" | search '^src/' | search -v '^src/profile/')

# ---- 1. format
# --ferror-limit=1: one line per file, at its first difference. clang-format also fails on a file it
# cannot read or a broken .clang-format: then its own words are shown.
format_status=0
format_output="$("$clang_format" --dry-run -Werror --ferror-limit=1 "${cpp_files[@]}" 2>&1)" || format_status=$?
format_findings="$(sed -n "s#^\(\./\)\{0,1\}\([^:]*\):\([0-9]*\):[0-9]*: error: code should be clang-formatted.*#\2:\3: not in .clang-format form (clang-format -i \2)#p" <<<"$format_output")"
if [ "$format_status" -ne 0 ] && [ -z "$format_findings" ]; then
    echo "$format_output" >&2
    echo "check: $clang_format failed" >&2
    exit 1
fi
report "$format_findings"

# ---- 2. the engine knows nothing of the game
game_dirs='profile|world|battle|camera|stadium|ui|ads|content|app'
report "$(search -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($game_dirs)/" "${platform_files[@]}" |
    sed -E 's#^([^:]*:[0-9]+):.*include[[:space:]]*(.*)$#\1: game header \2 included by the engine#')"

# ---- 3. libraries stay behind the engine
# SDL, OpenGL through epoxy (and EGL/KHR), Bullet, Recast & Detour, SQLite, nlohmann json, stb and fmt
# (the engine's log and text formatting) are the engine's business. Allowed everywhere: the standard
# library and POSIX, GLM (the engine's public math types appear in game headers), and GoogleTest /
# Google Benchmark in tests/ and bench/.
library_headers='SDL[A-Za-z0-9_]*\.h|SDL2/|epoxy/|GL/|GLES[0-9]*/|EGL/|KHR/'
library_headers+='|bt[A-Z][A-Za-z0-9]*\.h|BulletCollision/|BulletDynamics/|BulletSoftBody/|LinearMath/|Bullet3'
library_headers+='|Recast|Detour|recastnavigation/|sqlite3|nlohmann/|stb_|stb/|fmt/'
report "$(search -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($library_headers)" "${outside_platform[@]}" |
    sed -E 's#^([^:]*:[0-9]+):.*include[[:space:]]*(.*)$#\1: library header \2 outside src/platform/#')"

# ---- 4. raw store key texts
# The key list is read from profile/profile_keys.h, so a new key is covered the day it is added.
# Game code outside src/profile/ must name a key by its constant or function. Found:
#   - any text literal as the key of a store call (ReadInt/ReadFloat/ReadText/WriteInt/WriteFloat/
#     WriteText/TypeOf), key list or not;
#   - anywhere, a literal that is a whole fixed key ("CountRateGame"), except a key that is one plain
#     word (Gold, Sound, Quality, ...) or also names something else (CatchObject, the catching
#     device's behaviour and template): the same words name objects and widgets, so those count only
#     as store keys (above);
#   - anywhere, a literal that is a whole patterned key ("Animal7Level", "Area3Checkpoint0", also
#     with {} or %d for the numbers), a key's first piece joined on with `+` ("Animal" + ...), or
#     keys::Join called with literal pieces.
# tests/ and bench/ write key texts out on purpose: they are the second witness of what the profile
# stores (a constant whose text drifted must fail them), and the runner's `pref get Gold` speaks in
# key texts.
read -r -d '' key_scanner <<'PERL' || true
use strict;
use warnings;

my ($header, @files) = @ARGV;
my %alsoAName = (CatchObject => 1);

sub Slurp {
    my ($path) = @_;
    open(my $fh, '<', $path) or die "check: cannot read $path\n";
    local $/;
    return <$fh>;
}

# Comments become blanks (newlines kept, so line numbers hold); literals stay as they are.
sub StripComments {
    my ($text) = @_;
    $text =~ s{(R"([^(\s]*)\(.*?\)\2")|("(?:\\.|[^"\\\n])*")|('(?:\\.|[^'\\\n])*')|(//[^\n]*|/\*.*?\*/)}{
        defined $5 ? ($5 =~ s/[^\n]/ /gr) : $&
    }gse;
    return $text;
}

# One word ("Gold", "Area", "NPC"): also the name of many things that are no keys.
sub PlainWord { return $_[0] =~ /^(?:[A-Z][a-z]+|[A-Z]+)$/; }

my $keys = StripComments(Slurp($header));
my %fixed;
while ($keys =~ /constexpr\s+std::string_view\s+(k\w+)\s*=\s*"([^"]*)"/g) {
    my ($name, $text) = ($1, $2);
    next if $name =~ /^kFlag/;  # flag values, not keys
    $fixed{$text} = 1 unless PlainWord($text) || $alsoAName{$text};
}
# A patterned key's literal pieces give both the whole-key pattern and the shapes of a key built
# by hand: its first piece joined on with `+`, or, when that piece is a plain word ("Area" also
# starts scene names), the first two pieces with something `+`-joined between them.
my (@patterns, @handBuilt);
while ($keys =~ /\bJoin\(\s*("[^()]*(?:\([^()]*\)[^()]*)*)\)/g) {
    my @pieces = split /\s*,\s*/, $1;
    my $regex = join '', map {
        /^"(.*)"$/          ? quotemeta($1)
        : /StatTag\s*\(/    ? '[A-Za-z]+'
        :                     '(?:-?[0-9]+|\{\}|%d)'
    } @pieces;
    push @patterns, qr/^$regex$/;
    my @literals = map { /^"(.*)"$/ ? ($1) : () } @pieces;
    if (!PlainWord($literals[0])) {
        push @handBuilt, [$literals[0], qr/"\Q$literals[0]\E"\s*\)?\s*\+/];
    } elsif (@literals > 1) {
        push @handBuilt, [$literals[0], qr/"\Q$literals[0]\E"\s*\)?\s*\+[^;"]*\+\s*"\Q$literals[1]\E/];
    }
}
die "check: no keys found in $header\n" unless %fixed && @patterns;

# One finding a line: the first rule that sees it tells.
my %seen;
sub Finding {
    my ($file, $line, $message) = @_;
    print "$file:$line: $message\n" unless $seen{"$file:$line"}++;
}

for my $file (@files) {
    my $code = StripComments(Slurp($file));
    my $lineOf = sub { 1 + (substr($code, 0, $_[0]) =~ tr/\n//) };
    while ($code =~ /\b((?:Read|Write)(?:Int|Float|Text)|TypeOf)\s*\(\s*"([^"]*)"/g) {
        Finding($file, $lineOf->($-[0]), "raw store key \"$2\" in $1 (use its name in profile/profile_keys.h)");
    }
    while ($code =~ /\bJoin\s*\(\s*"([^"]*)"/g) {
        Finding($file, $lineOf->($-[0]), "store key joined from raw pieces \"$1\", ... (use its function in profile/profile_keys.h)");
    }
    while ($code =~ /"((?:\\.|[^"\\\n])*)"/g) {
        my ($text, $at) = ($1, $-[0]);
        Finding($file, $lineOf->($at), "raw store key \"$text\" (use its name in profile/profile_keys.h)")
            if $fixed{$text} || grep { $text =~ $_ } @patterns;
    }
    for my $shape (@handBuilt) {
        my ($first, $regex) = @$shape;
        while ($code =~ /$regex/g) {
            Finding($file, $lineOf->($-[0]), "store key built by hand from \"$first\" (use its function in profile/profile_keys.h)");
        }
    }
}
PERL
report "$(perl -e "$key_scanner" src/profile/profile_keys.h "${key_scope[@]}")"

# The build tree gives clang-tidy its compile commands and builds the scene formatter.
if [ -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" >/dev/null
else
    cmake --preset release -B "$build_dir" >/dev/null
fi

# ---- 5. scene data in the scene form
# Every JSON file under assets/ is laid out by our own formatter (vectors on one line, a node's
# header on its first line); `format-scenes assets` puts them back in form.
cmake --build "$build_dir" --target format-scenes >/dev/null
scene_status=0
scene_output="$("$build_dir/scripts/format-scenes" --check assets 2>&1)" || scene_status=$?
if [ "$scene_status" -ne 0 ] && [ -z "$scene_output" ]; then
    echo "check: format-scenes failed" >&2
    exit 1
fi
report "$scene_output"
mapfile -t scene_files < <(git ls-files -- 'assets/*.json')

# ---- 6. clang-tidy
# Measured at 2 cores' worth: all of src/ (97 units) takes about 4 min, the whole tree (with the
# GoogleTest units) about 8, too much beside CI's two test builds. So every unit of src/ is checked
# (headers of src/ through them), and the units of tests/, bench/ and scripts/ that changed since
# the base, or include a test header that did: CHECK_BASE, else the merge-base with origin/main (or a
# local main), or the last commit when that is HEAD itself (CI on main). With no base at all (a
# shallow clone), or CHECK_TIDY_ALL=1, every unit is checked.
# The units the build knows that are tracked files (a stale entry would only make noise).
mapfile -t all_units < <(sed -n 's#^ *"file": "\(.*\)",\{0,1\}$#\1#p' "$build_dir/compile_commands.json" |
    sed "s#^$PWD/##" | sort -u | search -xF -f <(printf '%s\n' "${cpp_files[@]}"))
base="${CHECK_BASE:-}"
if [ -z "$base" ]; then
    base="$(git merge-base HEAD origin/main 2>/dev/null || git merge-base HEAD main 2>/dev/null || true)"
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
        base="$(git rev-parse --verify --quiet HEAD~1 || true)"
    fi
elif ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
    echo "check: CHECK_BASE=$base is no commit" >&2
    exit 1
fi
units=()
if [ "${CHECK_TIDY_ALL:-0}" = 1 ] || [ -z "$base" ]; then
    units=("${all_units[@]}")
    tidy_scope="every unit"
else
    mapfile -t changed < <(git diff --name-only "$base" -- tests bench scripts)
    for unit in "${all_units[@]}"; do
        if [[ "$unit" == src/* ]]; then
            units+=("$unit")
            continue
        fi
        for file in "${changed[@]}"; do
            # A changed test header brings in the units that include it.
            if [ "$unit" = "$file" ] || { [[ "$file" == *.h ]] &&
                grep -qE "^#include \"([^\"]*/)?${file##*/}\"" "$unit"; }; then
                units+=("$unit")
                break
            fi
        done
    done
    tidy_scope="all of src/, and of tests/, bench/, scripts/ what changed since $(git rev-parse --short "$base")"
fi
tidy_status=0
tidy_output="$(printf '%s\n' "${units[@]}" |
    xargs -P "$jobs" -n 1 "$clang_tidy" -p "$build_dir" --quiet 2>&1)" || tidy_status=$?
tidy_findings="$(search -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' <<<"$tidy_output" |
    sed -E "s#^$PWD/##; s#^([^:]*:[0-9]+):[0-9]+: (warning|error): #\1: #; s#,-warnings-as-errors\]#]#" |
    sort -u)"
if [ "$tidy_status" -ne 0 ] && [ -z "$tidy_findings" ]; then
    echo "$tidy_output" >&2
    echo "check: $clang_tidy failed" >&2
    exit 1
fi
report "$tidy_findings"

if [ "$findings" -gt 0 ]; then
    echo "check: $findings finding(s)" >&2
    exit 1
fi
echo "check: ${#cpp_files[@]} C++ files in .clang-format form; ${#platform_files[@]} engine files free of game" \
    "headers; ${#outside_platform[@]} files free of library headers; ${#key_scope[@]} files of src/ free of" \
    "raw store keys; ${#scene_files[@]} data files in the scene form; clang-tidy clean on ${#units[@]} units ($tidy_scope)"
