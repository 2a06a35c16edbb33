#!/usr/bin/env python3
"""Rewrites content JSON files in the repository's layout: two-space indents, and every array or
object that fits on its line written on one line, so that a file reads like a scene outline.

    tools/format_content.py content/MainScene/Menu.json [...]
"""
import json
import sys

WIDTH = 100


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def rounded(value):
    """Numbers to a tenth of a unit: finer than any screen shows."""
    if isinstance(value, float):
        r = round(value, 1)
        return int(r) if r == int(r) else r
    if isinstance(value, list):
        return [rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    return value


def layout(value, indent, used=0):
    """`used`: the columns already taken on the first line (a key)."""
    flat = compact(value)
    if len(flat) + indent + used <= WIDTH or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list) and all(not isinstance(v, (list, dict)) for v in value):
        # a long run of numbers fills its lines
        lines, line = [], ""
        for v in value:
            word = compact(v)
            if line and len(pad) + len(line) + len(word) + 2 > WIDTH:
                lines.append(line + ",")
                line = word
            else:
                line = word if not line else line + ", " + word
        lines.append(line)
        return "[\n" + "\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
    if isinstance(value, list):
        items = [pad + layout(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + layout(v, indent + 2, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        with open(path, "w", encoding="utf-8") as f:
            f.write(layout(rounded(data), 0) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
