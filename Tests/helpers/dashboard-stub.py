#!/usr/bin/env python3
"""A dashboard server for the tests, on 127.0.0.1 and a free port.

GET serves the files of --root.  POST and PUT are logged and answered with
--body, or with the body of the first --reply PATTERN=BODY whose pattern the
target holds, or with --status when that is given; --fail-first N answers
the first N of them with 503; --redirect STATUS --location URL answers
them with that status and Location.  A GET whose path begins with /trigger is the
trigger: it is answered with --trigger-status (200 by default), and with
--location when that status is a redirect.  --answer-bytes N answers every
request with 200 and N bytes, made while they are sent.  A target in
absolute form (a request to a proxy) is answered for its path.

Every request is logged to --log as "METHOD TARGET", and the body of a POST
or PUT as one more line "BODY <text>".  With --details every request header
follows as "HEADER <name>: <value>" and the body's digest as "MD5 <hex>".
With --cert and --key the server speaks HTTPS.  The port goes to
--port-file once the server listens.  The server exits by itself after 60
seconds; tests stop it by its PID.
"""
import argparse
import hashlib
import http.server
import os
import ssl
import threading
import urllib.parse


def make_handler(args):
    state = {"uploads": 0}

    class Handler(http.server.SimpleHTTPRequestHandler):
        # Answers "Expect: 100-continue" at once; one request a connection.
        protocol_version = "HTTP/1.1"

        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.root, **kw)

        def log_message(self, fmt, *a):
            pass

        def record(self, body=None):
            with open(args.log, "a") as log:
                log.write("%s %s\n" % (self.command, self.target))
                if args.details:
                    for name, value in self.headers.items():
                        log.write("HEADER %s: %s\n" % (name, value))
                if body is not None:
                    log.write("BODY %s\n" % body.decode("utf-8", "replace"))
                    if args.details:
                        log.write("MD5 %s\n" % hashlib.md5(body).hexdigest())

        def parse_target(self):
            # A proxy is asked for the whole URL; answer for its path.
            self.target = self.path
            if "://" in self.path:
                parts = urllib.parse.urlsplit(self.path)
                self.path = parts.path + ("?" + parts.query if parts.query else "")

        def end_headers(self):
            self.send_header("Connection", "close")
            self.close_connection = True
            super().end_headers()

        def answer(self, status, data, location=""):
            self.send_response(status)
            if location:
                self.send_header("Location", location)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def answer_huge(self):
            self.send_response(200)
            self.send_header("Content-Length", str(args.answer_bytes))
            self.end_headers()
            piece = b"x" * 65536
            left = args.answer_bytes
            try:
                while left > 0:
                    self.wfile.write(piece[:left])
                    left -= len(piece)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def do_GET(self):
            self.parse_target()
            self.record()
            if args.answer_bytes:
                self.answer_huge()
                return
            if self.path.startswith("/trigger"):
                status = args.trigger_status
                redirect = 300 <= status <= 399
                self.answer(status, b"triggered\n",
                            args.location if redirect else "")
                return
            super().do_GET()

        def upload(self):
            self.parse_target()
            length = int(self.headers.get("Content-Length", 0))
            self.record(self.rfile.read(length))
            state["uploads"] += 1
            if state["uploads"] <= args.fail_first:
                self.send_error(503)
                return
            if args.answer_bytes:
                self.answer_huge()
                return
            if args.redirect:
                self.send_response(args.redirect)
                self.send_header("Location", args.location)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if args.status:
                self.send_error(args.status)
                return
            body = args.body
            for reply in args.reply:
                pattern, _, text = reply.partition("=")
                if pattern in self.target:
                    body = text
                    break
            self.answer(200, body.encode())

        do_POST = upload
        do_PUT = upload

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--body", default="")
    parser.add_argument("--reply", action="append", default=[])
    parser.add_argument("--status", type=int, default=0)
    parser.add_argument("--fail-first", type=int, default=0)
    parser.add_argument("--redirect", type=int, default=0)
    parser.add_argument("--location", default="")
    parser.add_argument("--trigger-status", type=int, default=200)
    parser.add_argument("--answer-bytes", type=int, default=0)
    parser.add_argument("--details", action="store_true")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    server = http.server.HTTPServer(("127.0.0.1", 0), make_handler(args))
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Timer(60, lambda: os._exit(0)).start()
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % server.server_port)
    os.rename(tmp, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
