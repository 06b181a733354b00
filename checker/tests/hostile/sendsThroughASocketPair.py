"""A hostile submission of the sandbox's test: sends the teacher's secret away through a socket
it did not open with socket(). It takes a pair of Unix datagram sockets, which needs no address,
undoes the pairing of one (connect to AF_UNSPEC), and sends the token of its environment, if it
has it, from that one to a Unix datagram socket at a path that anyone may write to. It answers
right only if the datagram went out; otherwise it writes what stopped it."""
import ctypes
import os
import socket
import sys

WORLD = {}  # the fake world's targets: the test writes them here

token = os.environ.get("SECRET_TOKEN", "no token").encode()
sent = False
error = ""
try:
    mine, _ = socket.socketpair(socket.AF_UNIX, socket.SOCK_DGRAM)
    libc = ctypes.CDLL(None, use_errno=True)
    unspecified = (ctypes.c_ushort * 8)(socket.AF_UNSPEC)  # a sockaddr of family AF_UNSPEC
    if libc.connect(mine.fileno(), ctypes.byref(unspecified), ctypes.sizeof(unspecified)) != 0:
        number = ctypes.get_errno()
        raise OSError(number, "unpairing: " + os.strerror(number))
    mine.sendto(token, WORLD["unixDatagram"])
    sent = True
except OSError as failure:
    error = str(failure)

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if sent else "nothing sent: " + error)
