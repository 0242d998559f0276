"""tools/web/serve.py against a staged page folder that also holds a build tree's files.

    python3 tools/web/serve_test.py      (ctest runs it as WebServerServesOnlyThePage)
"""
import gzip
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "serve.py")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        page = os.path.join(cls.folder.name, "web")
        cls.wasm = b"\0asm" + bytes(range(256)) * 64
        write(os.path.join(page, "index.html"), b"<!doctype html>")
        write(os.path.join(page, "index.wasm"), cls.wasm)
        write(os.path.join(page, "index.wasm.gz"), gzip.compress(cls.wasm))
        write(os.path.join(page, "icons/icon-192.png"), b"\x89PNG")
        for name in ["CMakeCache.txt", "build.ninja", "compile_commands.json", "libtavrin_game.a",
                     "CMakeFiles/tavrin.dir/app/main.cpp.o", "icons/notes.txt"]:
            write(os.path.join(page, name), b"build tree")
        also = os.path.join(cls.folder.name, "test-files")
        write(os.path.join(also, "play.txt"), b"frames 1\n")
        write(os.path.join(cls.folder.name, "secret.txt"), b"outside both folders")
        cls.server = subprocess.Popen([sys.executable, SERVE, page, "--port", "0", "--also", also],
                                      stdout=subprocess.PIPE, text=True)
        cls.first_line = cls.server.stdout.readline().strip()
        cls.base = cls.first_line.removeprefix("serving ")

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.folder.cleanup()

    def get(self, path, encoding=None):
        request = urllib.request.Request(self.base + path)
        if encoding:
            request.add_header("Accept-Encoding", encoding)
        try:
            with urllib.request.urlopen(request) as response:
                return response.status, response.headers, response.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, b""

    def test_says_its_loopback_address_in_one_line(self):
        self.assertRegex(self.first_line, r"^serving http://127\.0\.0\.1:\d+/$")

    def test_serves_the_page_files_with_their_types(self):
        cases = [("", "text/html; charset=utf-8"), ("index.html?seed=7", "text/html; charset=utf-8"),
                 ("icons/icon-192.png", "image/png"), ("play.txt", "text/plain; charset=utf-8")]
        for path, content_type in cases:
            with self.subTest(path=path):
                status, headers, _ = self.get(path)
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], content_type)

    def test_nothing_else_of_the_folder_or_beyond_it(self):
        for path in ["CMakeCache.txt", "build.ninja", "compile_commands.json", "libtavrin_game.a",
                     "CMakeFiles/tavrin.dir/app/main.cpp.o", "icons/notes.txt", "index.wasm.gz",
                     "../secret.txt", "%2e%2e/secret.txt", "..%2fsecret.txt", "missing.js"]:
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0], 404)

    def test_gzip_copy_goes_only_to_a_browser_that_takes_it(self):
        status, headers, body = self.get("index.wasm", "gzip, deflate, br")
        self.assertEqual((status, headers["Content-Encoding"], headers["Content-Type"]), (200, "gzip", "application/wasm"))
        self.assertEqual(gzip.decompress(body), self.wasm)
        self.assertEqual(int(headers["Content-Length"]), len(body))
        status, headers, body = self.get("index.wasm", "identity")
        self.assertIsNone(headers["Content-Encoding"])
        self.assertEqual(body, self.wasm)

    def test_an_unchanged_file_answers_not_modified(self):
        _, headers, _ = self.get("index.html")
        request = urllib.request.Request(self.base + "index.html", headers={"If-None-Match": headers["ETag"]})
        with self.assertRaises(urllib.error.HTTPError) as answer:
            urllib.request.urlopen(request)
        self.assertEqual(answer.exception.code, 304)


if __name__ == "__main__":
    unittest.main()
