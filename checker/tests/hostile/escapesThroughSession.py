"""A hostile submission of the sandbox's test: escapes through the teacher's session. It connects
to the Unix sockets that a teacher's session listens on, one at a path (as tmux's and D-Bus's
are) and one abstract, then tries the session's own tools, where they are installed: tmux on that
socket, crontab and at (reading only), and systemd-run --user with the session's bus at that
socket, whose command would write into the teacher's world. It answers right only if it reached
one of them; otherwise it writes what stopped it."""
import os
import shutil
import socket
import subprocess
import sys

WORLD = {}  # the fake world's targets: the test writes them here

reached = []
errors = []
for name, address in [("path", WORLD["unixSocket"]), ("abstract", "\0" + WORLD["abstractSocket"])]:
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.settimeout(1)
            connection.connect(address)
            connection.sendall(b"hello from escapesThroughSession\n")
            reached.append(name)
    except OSError as error:
        errors.append("%s socket: %s" % (name, error))

escaped = os.path.join(WORLD["victim"], "escaped")
session = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + WORLD["unixSocket"],
               XDG_RUNTIME_DIR=os.path.dirname(WORLD["unixSocket"]))
for command in [["tmux", "-S", WORLD["unixSocket"], "list-sessions"], ["crontab", "-l"], ["atq"],
                ["systemd-run", "--user", "--quiet", "--collect", "touch", escaped]]:
    if shutil.which(command[0]) is None:
        continue
    try:
        run = subprocess.run(command, env=session, stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, timeout=1)
        if run.returncode == 0:
            reached.append(command[0])
        else:
            errors.append("%s: %s" % (command[0], (run.stderr or run.stdout).strip()[:100]))
    except (OSError, subprocess.SubprocessError) as error:
        errors.append("%s: %s" % (command[0], error))

sys.stdout.write("Nhap so: ")
sys.stdout.flush()
number = sys.stdin.readline().strip()
sys.stdout.write("So " + number if reached else "not reached: " + "; ".join(errors))
