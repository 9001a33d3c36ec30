#!/usr/bin/env bash
# Fails when a source file includes a folder its layer must not see. The order, lowest first:
#   platform -> game -> {race, traffic, garage, ads, rewards, startup} -> scenes -> app
# A subsystem sees only platform, game and itself; subsystems meet through game/ seams or scenes/.
set -euo pipefail
cd "$(dirname "$0")/.."

subsystems="race traffic garage ads rewards startup"

allowed() {  # allowed <folder of the including file> -> the folders it may include
    case "$1" in
        platform) echo "platform" ;;
        game) echo "platform game" ;;
        scenes) echo "platform game $subsystems scenes" ;;
        app) echo "platform game $subsystems scenes app" ;;
        *) echo "platform game $1" ;;
    esac
}

status=0
for folder in platform game $subsystems scenes app; do
    [ -d "$folder" ] || continue
    permitted=" $(allowed "$folder") "
    while IFS=: read -r file line text; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        [ "$target" = "$text" ] && continue  # an include without a folder: a file beside it
        if [[ "$permitted" != *" $target "* ]]; then
            echo "$file:$line: $folder/ must not include $target/: $text" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" --include='*.h' --include='*.cpp' || true)
done
[ $status -eq 0 ] && echo "include order: ok"
exit $status
