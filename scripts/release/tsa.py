#!/usr/bin/env python3
"""A time-stamping authority for the release test: answers RFC 3161 queries posted over HTTP on
127.0.0.1 with `openssl ts -reply`, signing with the key and certificate in FOLDER.

    tsa.py FOLDER PID

FOLDER holds tsa.key, tsa.pem (its certificate, for time stamping) and ca.pem (the CA that
issued it); the server writes the port it listens on into FOLDER/port, and ends when the
process PID (the test) has ended, however that ended.
"""
import http.server
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time

folder = pathlib.Path(sys.argv[1]).resolve()
config = folder / "tsa.cnf"
config.write_text(f"""[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = {folder}/serial
signer_cert = {folder}/tsa.pem
certs = {folder}/ca.pem
signer_key = {folder}/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
""")
(folder / "serial").write_text("01\n")


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with tempfile.TemporaryDirectory() as work:
            (pathlib.Path(work) / "query").write_bytes(query)
            result = subprocess.run(["openssl", "ts", "-reply", "-config", str(config),
                                     "-queryfile", f"{work}/query", "-out", f"{work}/reply"],
                                    capture_output=True)
            if result.returncode != 0:
                self.send_error(400, result.stderr.decode(errors="replace")[-200:])
                return
            reply = (pathlib.Path(work) / "reply").read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *_):
        pass


def end_with(pid):
    while True:
        time.sleep(1)
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            os._exit(0)


threading.Thread(target=end_with, args=(int(sys.argv[2]),), daemon=True).start()
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
(folder / "port").write_text(f"{server.server_port}\n")
server.serve_forever()
