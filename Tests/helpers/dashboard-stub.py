#!/usr/bin/env python3
"""A dashboard server for the tests, on 127.0.0.1 and a free port.

GET serves the files of --root.  POST and PUT are logged and answered with
--body, or with --status when that is given.  Every request is logged to
--log as "METHOD TARGET", and the body of a POST or PUT as one more line
"BODY <text>".  The port goes to --port-file once the server listens.  The
server exits by itself after 60 seconds; tests stop it by its PID.
"""
import argparse
import http.server
import os
import threading


def make_handler(args):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.root, **kw)

        def log_message(self, fmt, *a):
            pass

        def record(self, body=None):
            with open(args.log, "a") as log:
                log.write("%s %s\n" % (self.command, self.path))
                if body is not None:
                    log.write("BODY %s\n" % body.decode("utf-8", "replace"))

        def do_GET(self):
            self.record()
            super().do_GET()

        def upload(self):
            length = int(self.headers.get("Content-Length", 0))
            self.record(self.rfile.read(length))
            if args.status:
                self.send_error(args.status)
                return
            data = args.body.encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        do_POST = upload
        do_PUT = upload

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--body", default="")
    parser.add_argument("--status", type=int, default=0)
    args = parser.parse_args()

    server = http.server.HTTPServer(("127.0.0.1", 0), make_handler(args))
    threading.Timer(60, lambda: os._exit(0)).start()
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % server.server_port)
    os.rename(tmp, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
