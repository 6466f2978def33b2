#!/usr/bin/env python3
"""check_links.py FILE.md...: every relative link and #anchor in the files points at something.

A link's file must exist beside the Markdown file that names it; an anchor must be one that
GitHub makes for a heading of the file it points into (lower case, punctuation dropped, blanks
as hyphens, letters of any script kept, a repeated heading numbered -1, -2, ...). Links inside
code are text, not links. Prints one line per broken link and exits 1 if there is any."""
import os
import re
import sys
import unicodedata
from urllib.parse import unquote

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
# [text](target) and ![alt](target); the target ends at a blank or the closing parenthesis.
LINK = re.compile(r"!?\[((?:[^\[\]]|\[[^\]]*\])*)\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")


def prose_lines(text):
    """The lines outside fenced code blocks, with their numbers."""
    fenced = None
    for number, line in enumerate(text.split("\n"), 1):
        match = FENCE.match(line)
        if match:
            if fenced is None:
                fenced = match.group(1)
            elif fenced == match.group(1):
                fenced = None
            continue
        if fenced is None:
            yield number, line


def plain_heading(text):
    """A heading as GitHub renders it to text: code spans, links, emphasis and tags unwrapped."""
    text = CODE_SPAN.sub(lambda m: m.group(2), text)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    return re.sub(r"(\*\*|__|\*|_(?=\W)|(?<=\W)_|~~)", "", text)


def slug(text):
    kept = []
    for char in plain_heading(text).lower():
        category = unicodedata.category(char)
        if char in " -" or category[0] in "LNM" or category == "Pc":
            kept.append(char)
    return "".join(kept).replace(" ", "-")


def anchors(path):
    found, seen = set(), {}
    with open(path, encoding="utf-8") as f:
        for _, line in prose_lines(f.read()):
            match = HEADING.match(line)
            if not match:
                continue
            base = slug(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
    return found


def broken_links(path):
    folder = os.path.dirname(os.path.abspath(path))
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for number, line in prose_lines(text):
        for match in LINK.finditer(CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)):
            target = match.group(2)
            if re.match(r"[a-z][a-z0-9+.-]*:", target, re.I):
                continue  # a URL: out of this check's reach
            file_part, _, anchor = target.partition("#")
            into = os.path.join(folder, unquote(file_part)) if file_part else os.path.abspath(path)
            where = f"{path}:{number}: {target}"
            if not os.path.exists(into):
                yield f"{where}: no such file"
            elif anchor and not into.endswith(".md"):
                yield f"{where}: an anchor into a file that is not Markdown"
            elif anchor and unquote(anchor) not in anchors(into):
                yield f"{where}: no heading makes this anchor"


def main(paths):
    problems = [problem for path in paths for problem in broken_links(path)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
