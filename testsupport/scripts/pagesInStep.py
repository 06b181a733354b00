#!/usr/bin/env python3
"""Fails when a deliverable has no page, NAME/README.md, or when its page leaves out a text that
its program writes: every text that NAME/tests/dialogue.cases defines (define NAME "text") must
stand whole in a code span of the page, so that a learner who writes the program from the page
writes every text exactly.

The pages' convention: a code span holds the text byte for byte, as Markdown renders it. A blank
at the end of a prompt is written inside the span (`Nhap so dien: `); a text that begins and ends
with a blank is written with one more blank on each side, which Markdown takes off. A text that
spans lines is quoted line by line, each line in a code span of its own.

    pagesInStep.py SOURCE_DIR NAME...
"""
import os
import re
import sys

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"'}


def parse_value(value, defined, where):
    """The text of a cases file's VALUE: quoted texts and defined names, joined."""
    text = ""
    position = 0
    while position < len(value):
        if value[position].isspace():
            position += 1
        elif value[position] == '"':
            position += 1
            while value[position] != '"':
                if value[position] == "\\":
                    escape = value[position + 1]
                    if escape == "x":
                        text += chr(int(value[position + 2:position + 4], 16))
                        position += 4
                        continue
                    text += ESCAPES[escape]
                    position += 2
                else:
                    text += value[position]
                    position += 1
            position += 1
        else:
            name = re.match(r"[A-Za-z0-9_]+", value[position:])
            if not name or name.group(0) not in defined:
                raise ValueError("%s: cannot read the value %r" % (where, value))
            text += defined[name.group(0)]
            position += len(name.group(0))
    return text


def defined_texts(path):
    """The texts that a cases file defines, by name, in the order of the file."""
    lines = open(path, encoding="utf-8").read().split("\n")
    defined = {}
    for number, line in enumerate(lines):
        match = re.match(r"define ([A-Za-z0-9_]+) (.*)$", line)
        if not match:
            continue
        value = match.group(2)
        for following in lines[number + 1:]:
            if not following.startswith((" ", "\t")):
                break
            value += " " + following
        defined[match.group(1)] = parse_value(value, defined, "%s:%d" % (path, number + 1))
    return defined


def code_spans(markdown):
    """The contents of the code spans of a Markdown text, as rendered: fenced code blocks are
    left out, a line break inside a span is a blank, and one blank is taken off each end of a
    span that begins and ends with one (unless it is all blanks)."""
    outside = []
    fence = None
    for line in markdown.split("\n"):
        opening = re.match(r" {0,3}(`{3,}|~{3,})", line)
        if fence is None and opening:
            fence = opening.group(1)
        elif fence is not None:
            if re.match(r" {0,3}" + re.escape(fence[0]) + "{%d,}\\s*$" % len(fence), line):
                fence = None
        else:
            outside.append(line)
    text = "\n".join(outside)
    spans = []
    position = 0
    while True:
        opening = re.compile(r"(?<!`)(`+)(?!`)").search(text, position)
        if not opening:
            return spans
        ticks = opening.group(1)
        closing = re.compile(r"(?<!`)" + ticks + r"(?!`)").search(text, opening.end())
        if not closing:
            position = opening.end()
            continue
        content = text[opening.end():closing.start()].replace("\n", " ")
        if len(content) > 1 and content[0] == " " and content[-1] == " " and content.strip(" "):
            content = content[1:-1]
        spans.append(content)
        position = closing.end()


def main():
    root = sys.argv[1]
    missing = []
    for name in sys.argv[2:]:
        cases = os.path.join(root, name, "tests", "dialogue.cases")
        page = os.path.join(root, name, "README.md")
        if not os.path.exists(page):
            missing.append("%s: no page %s" % (name, page))
            continue
        if not os.path.exists(cases):
            continue  # a library without a program: its page quotes no cases file
        spans = set(code_spans(open(page, encoding="utf-8").read()))
        for define, text in defined_texts(cases).items():
            for line in text.split("\n"):
                if line and line not in spans:
                    missing.append("%s/README.md: no code span `%s` (from define %s)"
                                   % (name, line, define))
    for line in missing:
        print(line)
    print("%d pages checked, %d texts missing" % (len(sys.argv) - 2, len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
