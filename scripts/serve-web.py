#!/usr/bin/env python3
"""A small static server for the browser build (scripts/serve-web.sh runs it).

Sends NAME.gz in place of NAME, with Content-Encoding: gzip and NAME's own type, when the
browser accepts gzip and the build wrote the copy; .wasm as application/wasm (the streaming
compile needs it). The page and the service worker are sent with Cache-Control: no-cache, so a
new build is seen on the next visit.
"""
import argparse
import http.server
import os


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        path = self.path.split("?", 1)[0]
        if path.endswith("/") or path.endswith(".html") or path.endswith("sw.js"):
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or not os.path.isfile(path + ".gz"):
            return super().send_head()
        try:
            f = open(path + ".gz", "rb")
        except OSError:
            return super().send_head()
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        return f

    def log_message(self, format, *args):
        pass  # quiet: the tests run it in the background


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    handler = lambda *a, **k: Handler(*a, directory=args.dir, **k)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
