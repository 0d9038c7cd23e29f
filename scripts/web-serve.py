#!/usr/bin/env python3
"""Serves the browser build (build/web) on localhost: each file in its precompressed copy
(.br, then .gz, made by scripts/web.sh) when the browser accepts that encoding. The names
carry no build hash, so every file is checked again at each load (no-cache): a page of one
build never meets another build's code from the HTTP cache.
    scripts/web-serve.py [PORT] [FOLDER]"""
import http.server
import os
import sys

FOLDER = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/web")
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".svg": "image/svg+xml", ".png": "image/png"}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
        file = os.path.normpath(os.path.join(FOLDER, name))
        if not file.startswith(FOLDER + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, path = None, file
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(file + suffix):
                encoding, path = enc, file + suffix
                break
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
    print(f"web: serving {FOLDER} on http://localhost:{port} (Ctrl-C stops)", flush=True)
    http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
