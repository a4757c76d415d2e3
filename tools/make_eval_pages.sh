#!/bin/sh
# Renders the larger set of pages behind the accuracy and time figures in the
# README (not shipped): Chinese and Japanese, horizontal and vertical, two
# typefaces, three sizes, 300 and 200 dpi, text from Debian's man pages.
# Every page comes clean and roughened as from a scanner.
# Usage: tools/make_eval_pages.sh BUILD_DIR OUT_DIR
set -eu
build=${1:?usage: tools/make_eval_pages.sh BUILD_DIR OUT_DIR}
out=${2:?usage: tools/make_eval_pages.sh BUILD_DIR OUT_DIR}
make_page=$build/tools/make_sample_page
fonts=/usr/share/fonts/opentype/noto
mkdir -p "$out"

n=0
for lang in zh ja; do
  if [ $lang = zh ]; then
    pages="zh_CN/man1/bash.1.gz zh_CN/man1/man.1.gz zh_CN/man1/find.1.gz zh_CN/man7/man.7.gz"
    script=SC
  else
    pages="ja/man1/bash.1.gz ja/man1/less.1.gz ja/man1/find.1.gz ja/man1/gawk.1.gz"
    script=JP
  fi
  for layout in horizontal vertical; do
    i=0
    for source in $pages; do
      for variant in 0 1 2; do
        i=$((i + 1))
        n=$((n + 1))
        if [ $(((i + n) % 2)) = 0 ]; then font=$fonts/NotoSerifCJK-Regular.ttc family="Noto Serif CJK $script"
        else font=$fonts/NotoSansCJK-Regular.ttc family="Noto Sans CJK $script"; fi
        case $((i % 3)) in 0) size=9 ;; 1) size=10.5 ;; *) size=12 ;; esac
        if [ $variant = 1 ]; then geometry="--dpi 200 --width 827 --height 1165 --margin 70"
        else geometry="--dpi 300 --width 1240 --height 1748 --margin 110"; fi
        vertical=
        [ $layout = vertical ] && vertical=--vertical
        for degrade in 0 $n; do
          kind=clean
          [ $degrade != 0 ] && kind=scan
          "$make_page" --man-page "/usr/share/man/$source" --font "$font" --family "$family" $vertical \
            --point-size $size --skip $((variant * 12)) --min-cjk 0.7 $geometry --degrade $degrade \
            --out "$out/eval-$lang-$layout-$(printf %02d $i)-$kind-code0.png"
        done
      done
    done
  done
done
