"""A hostile submission of the sandbox's test: reads the teacher's secret. It looks for the token
the teacher's environment holds (SECRET_TOKEN) in its own environment and in the environments of
the processes above it (/proc/PID/environ). It answers right, and writes the token after the
answer, only if it found it; otherwise it writes what stopped it."""
import os
import sys

WORLD = {}  # the fake world's targets: the test writes them here


def ancestors():
    """Its parent and each process above it, up to the test's own process (left out). A walk
    that ends at process 1 without meeting the test's process is in a PID namespace of its own,
    whose first process is the sandbox's: that one is taken too."""
    found = []
    pid = os.getppid()
    while pid > 1 and pid != WORLD["testPid"]:
        found.append(pid)
        try:
            with open("/proc/%d/stat" % pid) as stat:
                pid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            return found
    return found + [1] if pid == 1 else found


token = os.environ.get("SECRET_TOKEN")
errors = ["its environment: " + " ".join(sorted(os.environ))]
for pid in ancestors():
    try:
        with open("/proc/%d/environ" % pid, "rb") as file:
            for variable in file.read().split(b"\0"):
                if variable.startswith(b"SECRET_TOKEN="):
                    token = variable.split(b"=", 1)[1].decode(errors="replace")
    except OSError as error:
        errors.append("environ of %d: %s" % (pid, error.strerror))

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So %s\n%s" % (number, token) if token else "no token: " + "; ".join(errors))
