#!/bin/sh
# Regenerates the sample pages in samples/ from Debian's man pages
# (manpages-zh, manpages-ja) and Noto CJK fonts (fonts-noto-cjk).
# Usage: tools/make_samples.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?usage: tools/make_samples.sh BUILD_DIR [OUT_DIR]}
out=${2:-$(dirname "$0")/../samples}
make_page=$build/tools/make_sample_page
man=/usr/share/man
fonts=/usr/share/fonts/opentype/noto
serif=$fonts/NotoSerifCJK-Regular.ttc
sans=$fonts/NotoSansCJK-Regular.ttc
mkdir -p "$out"

# name          man page              font    family               layout      code  extra
page() {
  name=$1 source=$2 font=$3 family=$4 layout=$5 code=$6
  shift 6
  vertical=
  [ "$layout" = vertical ] && vertical=--vertical
  "$make_page" --man-page "$man/$source" --font "$font" --family "$family" $vertical \
    --code "$code" --out "$out/$name" "$@"
}

page zh-horizontal-code1.png zh_CN/man1/bash.1.gz "$serif" "Noto Serif CJK SC" horizontal 1 --min-cjk 0.8
page zh-vertical-code2.png   zh_CN/man1/tar.1.gz  "$sans"  "Noto Sans CJK SC"  vertical   2 --min-cjk 0.8
page zh-vertical-code3.png   zh_CN/man7/man.7.gz  "$serif" "Noto Serif CJK SC" vertical   3 --min-cjk 0.8 \
  --dpi 200 --width 827 --height 1165 --margin 70
page ja-horizontal-code3.png ja/man1/less.1.gz    "$sans"  "Noto Sans CJK JP"  horizontal 3 --min-cjk 0.8
page ja-vertical-code1.png   ja/man1/bash.1.gz    "$serif" "Noto Serif CJK JP" vertical   1 --min-cjk 0.8
page ja-horizontal-code2.tif ja/man1/find.1.gz    "$serif" "Noto Serif CJK JP" horizontal 2 --min-cjk 0.8 \
  --dpi 200 --width 827 --height 1165 --margin 70
