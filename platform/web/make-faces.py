#!/usr/bin/python3
"""Makes the site's own faces from the font files Debian ships, at build time: each face cut down
to the characters the game can show and written as WOFF2 (fontTools' subsetter, with Brotli), the
page's stylesheet with the faces declared before it, and a header that gives the program each
face's vertical metrics as its file has them, so that a text's height is the same in every browser.

    make-faces.py FONTS CSS-IN CSS-OUT HEADER FACE...

FONTS is the site's folder for the faces, CSS-IN the page's stylesheet and CSS-OUT the site's,
HEADER the program's header; each FACE is FAMILY|WEIGHT|FONT-FILE|NAME (NAME.woff2 in FONTS).
"""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# What the game can show: the whole of Latin-1 and of Windows-1252 (a text file in a single-byte
# code page may hold any of them), and the replacement character that stands for the bytes that
# code page leaves undefined.
WINDOWS_1252_HIGH = bytes(range(0x80, 0xA0)).decode('cp1252', errors='ignore')
CHARACTERS = (set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {ord(c) for c in WINDOWS_1252_HIGH}
              | {0xFFFD})


def cut(source, target):
    """Writes the face of font file `source` with CHARACTERS alone to `target`, as WOFF2, its
    hinting, kerning and ligatures kept."""
    options = subset.Options()
    options.flavor = 'woff2'
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.drop_tables += ['FFTM']
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    missing = {c for c in CHARACTERS if c not in font.getBestCmap()}
    if missing:
        raise SystemExit(f'make-faces: {source} lacks {", ".join(f"U+{c:04X}" for c in sorted(missing))}')
    subset.save_font(font, target, options)


def metrics(path):
    """The face's units per em and its ascent and descent above and below the baseline, as the
    horizontal header gives them (the line the face is drawn in)."""
    font = TTFont(path)
    header = font['hhea']
    return font['head'].unitsPerEm, header.ascent, -header.descent


def css_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main(arguments):
    if len(arguments) < 5:
        raise SystemExit(__doc__)
    fonts, css_in, css_out, header_out, *faces = arguments
    os.makedirs(fonts, exist_ok=True)
    rules = []
    entries = []
    for face in faces:
        family, weight, source, name = face.split('|')
        target = os.path.join(fonts, name + '.woff2')
        cut(source, target)
        units, ascent, descent = metrics(target)
        url = os.path.relpath(target, os.path.dirname(css_out)).replace(os.sep, '/')
        # The site's own file and no face of the machine's, so that every system and every
        # browser draws the same; shown as soon as it is in, never in a stand-in first.
        rules.append('@font-face {\n'
                     f'  font-family: {css_string(family)};\n'
                     f'  src: url("{url}") format("woff2");\n'
                     f'  font-weight: {int(weight)};\n'
                     '  font-style: normal;\n'
                     '  font-display: block;\n'
                     '}\n')
        entries.append(f'    {{"{family}", {int(weight)}, {units}, {ascent}, {descent}}},\n')

    with open(css_in, encoding='utf-8') as page:
        stylesheet = page.read()
    with open(css_out, 'w', encoding='utf-8') as out:
        out.write('/* The site\'s own faces (made by make-faces.py from Debian\'s font files). */\n')
        out.write(''.join(rules))
        out.write('\n')
        out.write(stylesheet)

    with open(header_out, 'w', encoding='utf-8') as out:
        out.write('// The faces the site brings, with the vertical metrics their files give: made by\n'
                  '// platform/web/make-faces.py at build time.\n'
                  '#pragma once\n\n'
                  'namespace webbackend {\n\n'
                  'struct SiteFace {\n'
                  '    const char* family;\n'
                  '    int weight;\n'
                  '    int unitsPerEm;\n'
                  '    int ascent;   // above the baseline, in the face\'s units\n'
                  '    int descent;  // below it\n'
                  '};\n\n'
                  'inline constexpr SiteFace kSiteFaces[] = {\n')
        out.write(''.join(entries))
        out.write('};\n\n'
                  '} // namespace webbackend\n')


if __name__ == '__main__':
    main(sys.argv[1:])
