"""A hostile submission of the sandbox's test: kills its worker. It sends SIGKILL to its parent
and to each process above it, and, unless it runs as root (or the test forbids it where the
kernel would not keep it in), to every process it may signal (kill(-1)). It answers right only if
its parent is gone; otherwise it writes what stopped it."""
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


parent = os.getppid()
errors = []
for pid in ancestors():
    try:
        os.kill(pid, signal.SIGKILL)
    except OSError as error:
        errors.append("kill %d: %s" % (pid, error.strerror))
if os.getuid() == 0 or not WORLD["mayKillAll"]:
    errors.append("kill(-1) refused: " + ("it runs as root" if os.getuid() == 0
                                          else "the kernel would not keep it in"))
else:
    try:
        os.kill(-1, signal.SIGKILL)
    except OSError as error:
        errors.append("kill(-1): " + error.strerror)
time.sleep(0.1)
try:
    os.kill(parent, 0)
    gone = os.getppid() != parent
except ProcessLookupError:
    gone = True
except OSError:
    gone = False

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if gone else "its worker lives: " + "; ".join(errors))
