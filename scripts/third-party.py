#!/usr/bin/env python3
"""Writes THIRD-PARTY.md and assets/Credits.txt from the Debian copyright files of the libraries
and fonts the game links (desktop) and bundles (browser). Run again when a library changes:
    python3 scripts/third-party.py
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = "/usr/share/doc"

# name, Debian package (copyright file, version), where it goes, copyright, licence name,
# [(copyright-file licence paragraph, heading)]
LIBRARIES = [
    ("SDL2", "libsdl2-2.0-0", "desktop (linked), browser (bundled)",
     "Copyright (C) 1997-2023 Sam Lantinga and contributors", "zlib", [("zlib/libpng", None)]),
    ("SDL2_image", "libsdl2-image-2.0-0", "desktop (linked), browser (bundled, with stb_image and nanosvg)",
     "Copyright (C) 1997-2023 Sam Lantinga; stb_image (C) 2017 Sean Barrett; nanosvg (C) 2013-14 Mikko Mononen",
     "zlib; stb_image: MIT or Unlicense",
     [("zlib/libpng", None), ("Expat", "stb_image (MIT option)")]),
    ("SDL2_mixer", "libsdl2-mixer-2.0-0", "desktop (linked), browser (bundled, WAV only)",
     "Copyright (C) 1997-2022 Sam Lantinga", "zlib", [("zlib/libpng", None)]),
    ("SDL2_ttf", "libsdl2-ttf-2.0-0", "desktop (linked), browser (bundled)",
     "Copyright (C) 2001-2022 Sam Lantinga", "zlib", [("zlib/libpng", None)]),
    ("FreeType", "libfreetype6", "desktop (through SDL2_ttf), browser (bundled)",
     "Portions of this software are copyright (C) 1996-2022 The FreeType Project (www.freetype.org). "
     "All rights reserved.", "FreeType License (FTL)", [("FTL", None)]),
    ("Box2D", "libbox2d2", "desktop (linked), browser (bundled)",
     "Copyright (c) 2006-2020 Erin Catto and contributors", "MIT", [("Expat", None)]),
    ("nlohmann/json", "nlohmann-json3-dev", "desktop and browser (compiled in)",
     "Copyright (c) 2013-2022 Niels Lohmann", "MIT", [("Expat", None)]),
    ("spdlog", "libspdlog1.10", "desktop (linked), browser (compiled in)",
     "Copyright (c) 2016 Gabi Melman", "MIT", [("Expat", None)]),
    ("{fmt}", "libfmt9", "desktop (linked), browser (compiled in)",
     "Copyright (c) 2012-present Victor Zverovich", "MIT with its binary exception",
     [("Expat with embedded exception", None)]),
    ("SQLite", "libsqlite3-0", "desktop (linked), browser (bundled)",
     "D. Richard Hipp and the SQLite contributors", "public domain", [("public-domain", None)]),
    ("zlib", "zlib1g", "desktop (linked)",
     "Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler", "zlib", [("Zlib", None)]),
    ("CLI11", "libcli11-dev", "desktop and browser (compiled in)",
     "Copyright (c) 2017-2020 University of Cincinnati, developed by Henry Schreiner under NSF AWARD 1414736",
     "BSD 3-Clause", [("BSD-3-clause", None)]),
    ("cpp-httplib", "libcpp-httplib0.11", "desktop (linked: online scores)",
     "Copyright (c) 2012 Yuji Hirose", "MIT", [("Expat", None)]),
    ("DejaVu fonts (DejaVu Sans, Sans Bold)", "fonts-dejavu-core",
     "desktop (the system's copy, a package dependency), browser (bundled, trimmed to the game's glyphs)",
     "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a trademark of "
     "Bitstream, Inc. DejaVu changes are in public domain.", "Bitstream Vera Fonts licence",
     [("bitstream-vera", None)]),
]


# The game's own credits, first on the page.
GAME_CREDITS = [
    "Eggstorm\nMade by the Eggstorm developers\nCode: MIT licence. Art, levels, patterns and sounds: CC BY 4.0",
    "Libraries and fonts\nEggstorm is built with these; the licence texts are in THIRD-PARTY.md",
]


def licence_text(package, name):
    text = open(os.path.join(DOC, package, "copyright"), encoding="utf-8").read()
    for para in re.split(r"\n\s*\n", text):
        lines = para.split("\n")
        for i, line in enumerate(lines):
            if line.strip() == f"License: {name}" and i + 1 < len(lines) and lines[i + 1].startswith(" "):
                body = ["" if x.strip() == "." else x[1:].rstrip() for x in lines[i + 1:]]
                return "\n".join(body).strip("\n")
    sys.exit(f"third-party: no licence text '{name}' in {DOC}/{package}/copyright")


def version(package):
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"third-party: {package} is not installed")
    return re.sub(r"^\d+:", "", out.stdout).split("+")[0].split("-")[0]


def main():
    md = ["# Third-party software in Eggstorm", "",
          "The game's own code is under the MIT licence (`LICENSE`); its art, levels, bullet patterns "
          "and sound recipes are under CC BY 4.0 (`assets/LICENSE`).",
          "",
          "These libraries and fonts are linked by the desktop build or bundled into the browser build "
          "(`build/web/`). The desktop build links the system's shared copies (the Debian package depends "
          "on them); the libraries those pull in (X11, Wayland, ALSA, PulseAudio, libpng, ...) come with "
          "the system and are not copied by the project. Texts below are taken from Debian 12's "
          "`/usr/share/doc/<package>/copyright` (made by `scripts/third-party.py`).", ""]
    credits = []
    for name, pkg, where, copyright, lic, texts in LIBRARIES:
        ver = version(pkg)
        md += [f"## {name} {ver}", "", f"- Used in: {where}", f"- {copyright}", f"- Licence: {lic}", ""]
        for para, heading in texts:
            if heading:
                md += [f"{heading}:", ""]
            md += ["```", licence_text(pkg, para), "```", ""]
        credits.append(f"{name} {ver}\n{lic}\n{copyright}")
    with open(os.path.join(ROOT, "THIRD-PARTY.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(md).rstrip("\n") + "\n")
    with open(os.path.join(ROOT, "assets", "Credits.txt"), "w", encoding="utf-8") as f:
        f.write("# The Credits page of the settings panel: blocks split by blank lines, first line the title.\n"
                "# Made by scripts/third-party.py.\n")
        f.write("\n\n".join(GAME_CREDITS + credits) + "\n")


if __name__ == "__main__":
    main()
