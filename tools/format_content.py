#!/usr/bin/env python3
"""Rewrites content JSON files in the repository's layout: two-space indents, and every array or
object that fits on its line written on one line, so that a file reads like a scene outline.
Only the layout changes: every value is written back as it was read (a number as the shortest
text that reads back as the same number, keys in their order), so that the game loads the same
scenes from the formatted files. A file the game would refuse (a key twice in one object, NaN or
Infinity, not JSON) is left as it is and named, and the tool fails.

    tools/format_content.py content/MainScene/Menu.json [...]
"""
import json
import math
import sys

WIDTH = 100


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


class Refused(ValueError):
    pass


def unique_keys(pairs):
    obj = {}
    for key, value in pairs:
        if key in obj:
            raise Refused(f'the key "{key}" appears twice in one object')
        obj[key] = value
    return obj


def refuse_constant(name):
    raise Refused(f"{name} is no JSON number")


def finite(text):
    value = float(text)
    if not math.isfinite(value):
        raise Refused(f"{text} is too large for a number")
    return value


def read(text):
    return json.loads(text, object_pairs_hook=unique_keys, parse_constant=refuse_constant,
                      parse_float=finite)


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
    failed = False
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            data = read(text)
        except ValueError as e:  # Refused, and JSON syntax errors
            print(f"format_content: {path}: left as it is: {e}", file=sys.stderr)
            failed = True
            continue
        formatted = layout(data, 0) + "\n"
        if read(formatted) != data:  # never lose a value, whatever layout() does
            print(f"format_content: {path}: left as it is: the layout would change it",
                  file=sys.stderr)
            failed = True
            continue
        if formatted != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(formatted)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
