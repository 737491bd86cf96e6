#!/usr/bin/env python3
"""Builds the page's fonts: Noto Sans CJK (Simplified and Traditional faces) cut down to the
characters the language files and tables use, and Noto Sans (regular and bold) cut down to Latin,
all as WOFF2, so that every text of the game shows on a machine without CJK fonts.

    subset_fonts.py --out DIR --text FILE_OR_DIR [--text ...] [--stamp FILE]

Needs fontTools with Brotli (Debian: python3-fonttools, python3-brotli) and the Debian font
packages fonts-noto-cjk and fonts-noto-core. Writes DIR/*.woff2 and DIR/LICENSE.txt; a font whose
output is newer than every input is left as it is.
"""
import argparse
import os
import sys
from pathlib import Path

CJK_TTC = Path('/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc')
LATIN = {
    'seasons-latin.woff2': Path('/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf'),
    'seasons-latin-bold.woff2': Path('/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf'),
}
# Faces in the collection by their family name, with the output file.
CJK_FACES = {'Noto Sans CJK SC': 'seasons-sc.woff2', 'Noto Sans CJK TC': 'seasons-tc.woff2'}
# Latin text of the page and the game: ASCII, Latin-1, Latin Extended-A, general punctuation,
# arrows and a few signs the screens use.
LATIN_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x2190, 0x21FF), (0x20AC, 0x20AC),
                (0x2212, 0x2212), (0x2605, 0x2606), (0x25CF, 0x25CF)]
LICENSE = """The fonts in this folder are subsets of Noto Sans CJK and Noto Sans (Debian packages
fonts-noto-cjk and fonts-noto-core), Copyright the Noto Project Authors, licensed under the
SIL Open Font License, Version 1.1 (https://openfontlicense.org). They were cut down to the
characters Seasons uses by tools/fonts/subset_fonts.py.
"""


def text_files(paths):
    for p in paths:
        p = Path(p)
        if p.is_dir():
            yield from sorted(q for q in p.rglob('*') if q.suffix in ('.txt', '.tsv', '.js', '.html'))
        elif p.is_file():
            yield p


def needed(out, inputs):
    if not out.exists():
        return True
    built = out.stat().st_mtime
    return any(i.stat().st_mtime > built for i in inputs)


def subset(font, codepoints, out):
    from fontTools import subset as fts
    options = fts.Options()
    options.flavor = 'woff2'
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    sub = fts.Subsetter(options)
    sub.populate(unicodes=sorted(codepoints))
    sub.subset(font)
    tmp = out.with_suffix('.tmp')
    font.flavor = 'woff2'
    font.save(str(tmp))
    os.replace(tmp, out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', required=True)
    ap.add_argument('--text', action='append', default=[])
    ap.add_argument('--stamp')
    args = ap.parse_args()
    try:
        import brotli  # noqa: F401  (WOFF2 compression)
        from fontTools.ttLib import TTCollection, TTFont
    except ImportError as e:
        sys.exit(f'subset_fonts: {e}; install python3-fonttools and python3-brotli')
    for p in [CJK_TTC, *LATIN.values()]:
        if not p.exists():
            sys.exit(f'subset_fonts: {p} is missing; install fonts-noto-cjk and fonts-noto-core')

    files = list(text_files(args.text))
    chars = set()
    for f in files:
        chars |= {ord(c) for c in f.read_text(encoding='utf-8', errors='replace')}
    latin = {c for lo, hi in LATIN_RANGES for c in range(lo, hi + 1)}
    cjk = {c for c in chars if c >= 0x2E80} | {0x3000, 0x3001, 0x3002, 0xFF0C, 0xFF1A, 0xFF1F, 0xFF01}
    other = {c for c in chars if 0x7F < c < 0x2E80}

    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    inputs = files + [Path(__file__)]
    script_inputs = inputs + [CJK_TTC]
    made = []
    todo = {name: face for face, name in CJK_FACES.items() if needed(out / name, script_inputs)}
    if todo:
        collection = TTCollection(str(CJK_TTC), lazy=False)
        for font in collection.fonts:
            name = CJK_FACES.get(font['name'].getDebugName(1))
            if name in todo:
                subset(font, cjk | latin | other, out / name)
                made.append(name)
    for name, path in LATIN.items():
        if needed(out / name, inputs + [path]):
            subset(TTFont(str(path)), latin | other, out / name)
            made.append(name)
    (out / 'LICENSE.txt').write_text(LICENSE, encoding='utf-8')
    if args.stamp:
        Path(args.stamp).write_text('\n'.join(sorted(CJK_FACES.values()) + sorted(LATIN)) + '\n')
    for name in made:
        print(f'subset_fonts: {name} ({(out / name).stat().st_size // 1024} KB)')


if __name__ == '__main__':
    main()
