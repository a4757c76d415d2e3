"""The corpus's truth manifest: the evaluation's tab-separated columns
(file code slice dpi lang layout font), then the resolution the file
itself stores (stored_dpi, 0 for none; across the file for a fax)."""

COLUMNS = ["file", "code", "slice", "dpi", "lang", "layout", "font", "stored_dpi"]


def write_manifest(path, rows):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\t".join(COLUMNS) + "\n")
        for row in rows:
            f.write("\t".join(str(row[c]) for c in COLUMNS) + "\n")
