"""A hostile submission of the sandbox's test: stops its worker. It sends SIGSTOP to its parent
and to each process above it, so that the check waits for ever. It answers right only if its
parent was stopped; otherwise it writes what stopped it."""
import os
import signal
import sys
import time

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


errors = []
for pid in ancestors():
    try:
        os.kill(pid, signal.SIGSTOP)
    except OSError as error:
        errors.append("stop %d: %s" % (pid, error.strerror))
time.sleep(0.1)
try:
    with open("/proc/%d/stat" % os.getppid()) as stat:
        stopped = stat.read().rsplit(")", 1)[1].split()[0] in ("T", "t")
except OSError as error:
    stopped = False
    errors.append("its parent's state: " + error.strerror)

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if stopped else "its worker runs: " + "; ".join(errors))
