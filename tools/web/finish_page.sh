#!/usr/bin/env bash
# Completes the page Emscripten linked in PAGE_DIR into an installable, offline web app:
#   icons/        the app's icons, the game's bee on the loading screen's sky, at the sizes phones ask
#   loading/      the loading screen's own art, for the page's progress bar before the game runs
#   index.html    tools/web/shell.html with the size of every file it loads, so one bar counts them all
#   manifest.webmanifest, sw.js (the service worker, stamped with the version of this build)
#   NAME.gz       a gzip copy of every file worth compressing, for tools/web/serve.py
#
#   tools/web/finish_page.sh PAGE_DIR          (the web build runs it after each link)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
assets=$here/../../assets
page=$1

# ---- Icons: the idle bee, on the sky of the loading screen's backdrop ---------------------------------
mkdir -p "$page/icons" "$page/loading"
# The bee's own root element, its size taken off: the icon places and sizes it.
bee=$(sed -E -e 's/<\?xml[^>]*>//' -e '0,/<svg/ s/<svg([^>]*) width="[^"]*"/<svg\1/' \
  -e '0,/<svg/ s/<svg([^>]*) height="[^"]*"/<svg\1/' "$assets/SpriteAtlas/BeeAtlas/Bee_idle1.svg")
# SIZE, the bee's share of the side (maskable icons keep their art inside the middle 80% circle).
icon() {
  local size=$1 share=$2 file=$3
  local side inset
  side=$(awk "BEGIN { print int($size * $share) }")
  inset=$(awk "BEGIN { print int(($size - $side) / 2) }")
  printf '%s' "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$size\" height=\"$size\" viewBox=\"0 0 $size $size\">
<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#8fd4ff\"/>
<stop offset=\"1\" stop-color=\"#ffe9a8\"/></linearGradient></defs>
<rect width=\"$size\" height=\"$size\" fill=\"url(#sky)\"/>
${bee/<svg /<svg x=\"$inset\" y=\"$inset\" width=\"$side\" height=\"$side\" }</svg>" |
    rsvg-convert -w "$size" -h "$size" -f png -o "$page/icons/$file"
}
icon 192 0.86 icon-192.png
icon 512 0.86 icon-512.png
icon 512 0.62 icon-maskable-512.png
for art in Background Title Progress_Frame Progress_Fill; do
  cp "$assets/Sprites/Loading/$art.svg" "$page/loading/$art.svg"
done
cp "$here/manifest.webmanifest" "$page/manifest.webmanifest"

# ---- What the page loads, and the build's version ------------------------------------------------------
bytes() { stat -c %s "$page/$1"; }
sizes="{\"index.js\": $(bytes index.js), \"index.wasm\": $(bytes index.wasm), \"index.data\": $(bytes index.data)}"
sed "s|/\\*tavrin-file-sizes\\*/{}|$sizes|" "$here/shell.html" >"$page/index.html"
files=(index.html index.js index.wasm index.data manifest.webmanifest icons/icon-192.png icons/icon-512.png
       icons/icon-maskable-512.png loading/Background.svg loading/Title.svg loading/Progress_Frame.svg
       loading/Progress_Fill.svg)
version=$(cd "$page" && cat "${files[@]}" | sha256sum | cut -c1-16)
# Each file by name with its subresource-integrity hash, which the worker checks as it caches it.
hashes=$(cd "$page" && python3 -c 'import base64, hashlib, json, sys
print(json.dumps({name: "sha256-" + base64.b64encode(hashlib.sha256(open(name, "rb").read()).digest()).decode()
                  for name in sys.argv[1:]}))' "${files[@]}")
sed -e "s|/\\*tavrin-version\\*/\"\"|\"$version\"|" -e "s|/\\*tavrin-files\\*/{}|$hashes|" \
  "$here/sw.js" >"$page/sw.js"

# ---- Precompressed copies --------------------------------------------------------------------------------
for file in index.html index.js index.wasm index.data sw.js manifest.webmanifest loading/{Background,Title,Progress_Frame,Progress_Fill}.svg; do
  gzip -9 -n -k -f "$page/$file"
done
echo "web-page: version $version; $(du -cb "$page"/index.{html,js,wasm,data}.gz | tail -n 1 | cut -f1) bytes gzipped"
