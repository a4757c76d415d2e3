"""Screenshots: part of a page shown in a window, with a title bar,
toolbar, side panel and scroll bar, and optionally the colour fringes of
subpixel-smoothed text."""

import numpy as np
from PIL import Image, ImageDraw

from figures import label_font

MENUS = {
    "jpn": "ファイル 編集 表示 移動 ブックマーク ツール ヘルプ".split(),
    "chi_sim": "文件 编辑 查看 转到 书签 工具 帮助".split(),
    "chi_tra": "檔案 編輯 檢視 前往 書籤 工具 說明".split(),
}
THEMES = [  # title bar, toolbar, panel, panel text
    ("2B2B2B", "3C3F41", "313335", "BBBBBB"),
    ("DEDEDE", "F2F2F2", "E8E8E8", "333333"),
    ("1E5AA8", "E9EEF6", "F5F7FA", "1F1F1F"),
    ("6C2C64", "EFEFEF", "FAFAFA", "202020"),
]


def rgb(hex_value):
    return tuple(int(hex_value[i:i + 2], 16) for i in (0, 2, 4))


def subpixel(wide):
    """Folds an image rendered three times as wide into RGB subpixels."""
    values = np.asarray(wide.convert("L"), dtype=np.float32)
    w = values.shape[1] // 3
    values = values[:, :3 * w]
    # A light filter across neighbouring subpixels, as screens do.
    padded = np.pad(values, ((0, 0), (1, 1)), mode="edge")
    smooth = 0.25 * padded[:, :-2] + 0.5 * padded[:, 1:-1] + 0.25 * padded[:, 2:]
    channels = [smooth[:, k::3] for k in range(3)]
    return Image.fromarray(np.clip(np.stack(channels, axis=2), 0, 255).astype(np.uint8), "RGB")


def window(page, rng, lang, title, view):
    """page (RGB) seen through a view of view=(w, h) pixels in a window."""
    bar_c, tool_c, panel_c, panel_text = THEMES[rng.randrange(len(THEMES))]
    w, h = view
    scale = max(12, h // 45)
    bar_h, tool_h = int(scale * 2.2), int(scale * 2.4) if rng.random() < 0.7 else 0
    panel_w = int(w * rng.uniform(0.15, 0.24)) if rng.random() < 0.5 else 0
    status_h = int(scale * 1.6) if rng.random() < 0.5 else 0
    out = Image.new("RGB", (w, h), rgb(tool_c))
    draw = ImageDraw.Draw(out)
    draw.rectangle([0, 0, w, bar_h], fill=rgb(bar_c))
    dark_bar = sum(rgb(bar_c)) < 400
    text_c = (235, 235, 235) if dark_bar else (30, 30, 30)
    font = label_font(lang, int(scale * 1.0))
    draw.text((w // 2, bar_h // 2), title[:30], fill=text_c, font=font, anchor="mm")
    for i in range(3):
        x = w - (i + 1) * int(scale * 2.2)
        draw.ellipse([x, bar_h // 2 - scale // 2, x + scale, bar_h // 2 + scale // 2],
                     outline=text_c, width=2)
    if tool_h:
        menu_c = (220, 220, 220) if sum(rgb(tool_c)) < 400 else (40, 40, 40)
        x = scale
        for word in MENUS[lang]:
            draw.text((x, bar_h + tool_h // 2), word, fill=menu_c, font=font, anchor="lm")
            x += int(font.getlength(word)) + scale * 2
    top = bar_h + tool_h
    if panel_w:
        draw.rectangle([0, top, panel_w, h], fill=rgb(panel_c))
        small = label_font(lang, int(scale * 0.9))
        for i, word in enumerate(rng.sample(MENUS[lang], 4) * 3):
            draw.text((scale, top + scale + i * int(scale * 1.8)), word, fill=rgb(panel_text), font=small)
    view_w, view_h = w - panel_w - scale, h - top - status_h
    # The part of the page the window shows, from its top or further down.
    down = rng.randrange(0, max(1, page.height - view_h) // 2 + 1) if page.height > view_h else 0
    shown = page.crop((0, down, view_w, down + view_h))
    out.paste(shown, (panel_w, top))
    draw.rectangle([w - scale, top, w, h - status_h], fill=(225, 225, 225))
    thumb = top + rng.randrange(0, max(1, view_h // 2))
    draw.rectangle([w - scale + 3, thumb, w - 3, thumb + view_h // 4], fill=(160, 160, 160))
    if status_h:
        draw.rectangle([0, h - status_h, w, h], fill=rgb(tool_c))
        draw.text((scale, h - status_h // 2), f"{rng.randrange(1, 400)} / {rng.randrange(400, 900)}",
                  fill=(60, 60, 60), font=font, anchor="lm")
    return out
