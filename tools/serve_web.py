#!/usr/bin/env python3
"""Serves the packed page (build-web/site) on 127.0.0.1: each file's compressed copy with
its encoding when the browser accepts it, the right type for the WebAssembly, the manifest
and the service worker, and nothing outside the site's folder.

    serve_web.py SITE PORT
"""
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "Not found")
            return None
        packed = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(path + ".gz")
        sent = path + ".gz" if packed else path
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if packed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        # The scripts and the module's files are asked for by their build's version; the page and
        # the service worker are looked at again on every visit.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


def main(site, port):
    handler = lambda *a, **k: SiteHandler(*a, directory=site, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], int(sys.argv[2]))
