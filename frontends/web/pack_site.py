#!/usr/bin/env python3
"""Finishes the built page in SITE: puts the JSON files of CONTENT in one file (fourdoors-json.data,
{"files": {"<Scene>/<file>.json": text}}, which the page reads only should the compact form not
start the game), names the build by a version drawn from its files, writes the page
(index.html) and the service worker (sw.js) from their templates in PAGE with that version and
the files' sizes, and puts a gzip-compressed copy beside every file that compresses, for servers
that send files compressed.

    pack_site.py SITE PAGE CONTENT
"""
import gzip
import hashlib
import json
import os
import sys

TEMPLATES = ("index.html", "sw.js")
CONTENT_JSON = "fourdoors-json.data"
# Files that are compressed already.
STORED = (".png",)


def content_json(content):
    """Every JSON file of the content folder and of its scene folders, by its path in it."""
    files = {}
    for directory, _, names in sorted(os.walk(content)):
        for name in sorted(names):
            if name.endswith(".json"):
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8") as f:
                    files[os.path.relpath(path, content).replace(os.sep, "/")] = f.read()
    if not any(p.endswith("/scene.json") for p in files):
        raise SystemExit("pack_site: no scene in " + content)
    return json.dumps({"files": files}, ensure_ascii=False, sort_keys=True).encode("utf-8")


def site_files(site):
    names = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path) and not name.endswith(".gz") and name not in TEMPLATES:
            names.append(name)
    return names


def version_of(site, page, names):
    digest = hashlib.sha256()
    for directory, name in [(site, n) for n in names] + [(page, t) for t in TEMPLATES]:
        with open(os.path.join(directory, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read() + b"\0")
    return digest.hexdigest()[:12]


def fill(template, values):
    for key, value in values.items():
        template = template.replace("@" + key + "@", value)
    if "@FD_" in template:
        raise SystemExit("pack_site: a placeholder is left unfilled")
    return template


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main(site, page, content):
    write_if_changed(os.path.join(site, CONTENT_JSON), content_json(content))
    names = site_files(site)
    for needed in ("fourdoors.js", "fourdoors.wasm", "fourdoors.data"):
        if needed not in names:
            raise SystemExit("pack_site: no " + needed + " in " + site)
    version = version_of(site, page, names)
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in names}
    # What the service worker keeps: the page itself and every file, as the page asks for them
    # (the scripts and the module's files by their version).
    asked = ["./"] + [n + "?v=" + version if n.endswith((".js", ".wasm", ".data")) else n for n in names]
    values = {
        "FD_VERSION": version,
        "FD_BUILD": json.dumps({"version": version, "sizes": sizes}, sort_keys=True),
        "FD_FILES": json.dumps(asked),
    }
    for template in TEMPLATES:
        with open(os.path.join(page, template), encoding="utf-8") as f:
            text = fill(f.read(), values)
        write_if_changed(os.path.join(site, template), text.encode("utf-8"))
    for name in names + list(TEMPLATES):
        if name.endswith(STORED):
            continue
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            data = f.read()
        write_if_changed(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    print("pack_site: build " + version + ", " + str(len(names) + len(TEMPLATES)) + " files")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3])
