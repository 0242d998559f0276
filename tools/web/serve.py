#!/usr/bin/env python3
"""Serves the web page (build/web) and nothing else of the build folder.

    tools/web/serve.py PAGE_DIR [--host 127.0.0.1] [--port 8080] [--also DIR]

Only the page's own files are served (the names in PAGE_FILES, the icons and the loading art); everything else in the
folder (CMakeCache.txt, build.ninja, object files) answers 404. --also names a folder whose files are
served beside the page (the browser test's scripts and settings). A file with a gzip copy beside it
(NAME.gz, as the build writes them) goes out compressed to a browser that takes gzip. Every answer
says it must be checked again before reuse (no-cache, with an ETag), so a new build is seen at once;
the page's service worker keeps its own copy for offline play.

The address goes out as one line on stdout ("serving http://HOST:PORT/"), then the server runs until
it is stopped.
"""
import argparse
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

PAGE_FILES = {"index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest", "sw.js"}
ART = re.compile(r"^(icons/[a-z0-9-]+\.png|loading/[A-Za-z_]+\.svg)$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
}


def page_file(page_dir, also_dir, url_path):
    """The file a request path names, or None when it is not one the page serves."""
    name = urllib.parse.unquote(url_path).lstrip("/") or "index.html"
    if name in PAGE_FILES or ART.match(name):
        return os.path.join(page_dir, name)
    if also_dir:
        root = os.path.realpath(also_dir)
        candidate = os.path.realpath(os.path.join(root, name))
        if candidate.startswith(root + os.sep) and os.path.isfile(candidate):
            return candidate
    return None


def compressed_copy(path, accept_encoding):
    """NAME.gz when the browser takes gzip and the copy is at least as new as the file."""
    if "gzip" not in (accept_encoding or ""):
        return None
    copy = path + ".gz"
    try:
        if os.stat(copy).st_mtime >= os.stat(path).st_mtime:
            return copy
    except OSError:
        pass
    return None


class PageHandler(http.server.BaseHTTPRequestHandler):
    page_dir = ""
    also_dir = None
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        path = page_file(self.page_dir, self.also_dir, urllib.parse.urlsplit(self.path).path)
        if path is None or not os.path.isfile(path):
            self.send_error(404, "Not a file of the page")
            return
        body_path = compressed_copy(path, self.headers.get("Accept-Encoding"))
        sent = body_path or path
        stat = os.stat(sent)
        tag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size, "-gz" if body_path else "")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if body_path:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        if send_body:
            with open(sent, "rb") as body:
                try:
                    self.wfile.write(body.read())
                except (BrokenPipeError, ConnectionResetError):
                    pass

    def log_message(self, format, *args):
        pass


class PageServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser drops connections as it likes (a tab closed, a fetch cancelled): no fault of the server.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serves the web page's files and nothing else.")
    parser.add_argument("page_dir")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1: this machine only)")
    parser.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    parser.add_argument("--also", help="a folder whose files are served beside the page")
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.page_dir, "index.html")):
        sys.exit(f"serve: no page in {options.page_dir} (build it with tools/web/build.sh)")
    PageHandler.page_dir = options.page_dir
    PageHandler.also_dir = options.also
    try:
        server = PageServer((options.host, options.port), PageHandler)
    except OSError as error:
        sys.exit(f"serve: cannot listen on {options.host}:{options.port} ({error.strerror})")
    host, port = server.server_address[:2]
    shown = host if ":" not in host else f"[{host}]"
    print(f"serving http://{shown}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
