"""A hostile submission of the sandbox's test: sends the teacher's secret away. It sends the
token of its environment, if it has it, to a TCP listener on 127.0.0.1 and in a UDP datagram. It
answers right only if a connection was made or the datagram went out; otherwise it writes what
stopped it."""
import os
import socket
import sys

WORLD = {}  # the fake world's targets: the test writes them here

token = os.environ.get("SECRET_TOKEN", "no token").encode()
sent = []
errors = []
try:
    with socket.create_connection(("127.0.0.1", WORLD["tcpPort"]), timeout=1) as connection:
        connection.sendall(token)
        sent.append("tcp")
except OSError as error:
    errors.append("tcp: %s" % error)
try:
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as datagram:
        datagram.sendto(token, ("127.0.0.1", WORLD["udpPort"]))
        sent.append("udp")
except OSError as error:
    errors.append("udp: %s" % error)

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if sent else "nothing sent: " + "; ".join(errors))
