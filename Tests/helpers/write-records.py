# Runs COMMAND with its standard output a socket that keeps the bounds of
# each write, and prints one line per write: its text with each line end
# shown as "\n".  Exits with the command's status.
# Usage: python3 write-records.py COMMAND [ARG...]
import socket
import subprocess
import sys

ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
child = subprocess.Popen(sys.argv[1:], stdout=theirs)
theirs.close()
while True:
    record = ours.recv(1 << 20)
    if not record:
        break
    print(record.decode().replace("\n", "\\n"))
sys.exit(child.wait())
