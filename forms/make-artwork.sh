#!/usr/bin/env bash
# Draws the program's built-in pictures with ImageMagick and stores them in
# the saver window's form file:
#   kolvane-logo.bmp        the logo frame "kolvane": 198 x 116, 8 bits per
#                           pixel, black (palette index 0) is transparent
#   kolvane-background.bmp  the stored background: same size and format
#   kolvane-icon.bmp        the program icon: the emblem alone, 32 x 32
# Then, through the sprite kit's spritetool (the first argument), the logo's
# frame-list block and the background picture go into Kolvmain.dfm, and the
# logo's block into the settings dialog's Kolvabou.dfm too. The BMP files are
# the source: tests check the forms against them.
#
#   forms/make-artwork.sh build/test/tools/spritetool/spritetool
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
spritetool="${1:?usage: $0 PATH/TO/spritetool}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Everything is drawn at four times the size and reduced with a box filter,
# so every edge is anti-aliased against black.
S=4
W=$((198 * S)); H=$((116 * S))
cx=$((99 * S)); cy=$((39 * S)); r=$((27 * S)); ring=$((31 * S))
font=DejaVu-Sans-Bold

# The emblem: a disc shaded from ice blue to deep blue, a gold ring around
# it and a white K in it.
d=$((2 * r))
convert -size ${W}x${H} xc:black \
  \( -size ${d}x${d} gradient:'#9af5ff'-'#1743c4' \) -geometry +$((cx - r))+$((cy - r)) -composite \
  \( -size ${W}x${H} xc:black -fill white -draw "circle $cx,$cy $((cx + r)),$cy" \) \
  -compose multiply -composite "$work/disc.png"
convert "$work/disc.png" -fill none -stroke '#ffcf4d' -strokewidth $((2 * S)) \
  -draw "circle $cx,$cy $((cx + ring)),$cy" \
  -font "$font" -pointsize $((38 * S)) -fill white -stroke none \
  -gravity Center -annotate +$((1 * S))+$((cy - H / 2 + 1 * S)) 'K' "$work/emblem.png"

# The word, white at the top of its letters fading to light blue below.
ty=$((79 * S)); th=$((28 * S))
convert -size ${W}x${H} xc:black -font "$font" -pointsize $((33 * S)) -fill white \
  -gravity North -annotate +0+$((ty - 5 * S)) 'Kolvane' "$work/wordmask.png"
convert -size ${W}x${H} xc:white \
  \( -size ${W}x${th} gradient:'#ffffff'-'#8fdcff' \) -geometry +0+$ty -composite \
  "$work/wordmask.png" -compose multiply -composite "$work/word.png"

# 8 bits per pixel, uncompressed, with the 40-byte header; pure black stays
# black, so it is the transparent colour.
bmp8() { convert -dither None "${@:1:$#-1}" -type Palette -compress none "${@: -1}"; }
convert "$work/emblem.png" "$work/word.png" -compose lighten -composite \
  -filter box -resize 198x116! "$work/logo.png"
bmp8 "$work/logo.png" -colors 256 BMP3:"$here/kolvane-logo.bmp"
# The background shares the logo's colours; the saver paints it black.
bmp8 -size 198x116 radial-gradient:'#10284a'-black -remap "$here/kolvane-logo.bmp" \
  BMP3:"$work/background.bmp"
# Written again by the kit, so that the file is byte for byte what the form
# stores after the picture's class name and size.
"$spritetool" framelist build -o "$work/background.dat" background="$work/background.bmp"
"$spritetool" framelist extract "$work/background.dat" background -o "$here/kolvane-background.bmp"
e=$((ring + 2 * S))
bmp8 "$work/emblem.png" -crop $((2 * e))x$((2 * e))+$((cx - e))+$((cy - e)) +repage \
  -filter box -resize 32x32! -colors 256 BMP3:"$here/kolvane-icon.bmp"

"$spritetool" framelist build -o "$work/logo.dat" kolvane="$here/kolvane-logo.bmp"
"$spritetool" form set "$here/Kolvmain.dfm" spriteKolvane.FrameList.Data "$work/logo.dat"
"$spritetool" form set "$here/Kolvabou.dfm" spriteLogo.FrameList.Data "$work/logo.dat"
# A picture's block: its class name, then the bitmap's size and file.
size=$(stat -c %s "$here/kolvane-background.bmp")
{
  printf '\007TBitmap'
  printf "\\$(printf %03o $((size & 255)))\\$(printf %03o $(((size >> 8) & 255)))"
  printf "\\$(printf %03o $(((size >> 16) & 255)))\\$(printf %03o $(((size >> 24) & 255)))"
  cat "$here/kolvane-background.bmp"
} > "$work/picture.dat"
"$spritetool" form set "$here/Kolvmain.dfm" sbBackground.Picture.Data "$work/picture.dat"
