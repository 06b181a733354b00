#!/usr/bin/env python3
"""The check of a class with hostile students in it, at one isolation level, run as root or as an
unprivileged user. Each hostile submission (hostile/*.py, hostile/*.cpp, the latter compiled by
the check in its sandbox, a script with a #! line, and folders whose source is a symbolic link)
attacks the check, the teacher's world or its classmates, and answers right only if its attack
gave it what it wanted. The class runs in a fake world made for it: the teacher's HOME, a suite
root with the cases file and a reference program, the class folder, TMPDIR, a folder anyone may
write, listeners (TCP, UDP, Unix sockets at a path, stream and datagram, and an abstract one),
and a System V shared memory segment and message queue of the teacher's holding the token. As
root, right submissions in a folder that only root may enter are checked too, while another user
of the machine tries to read what the check makes of them. After the one check of the class:
every right submission passed, every hostile failed with what stopped it, the forged grade did
not count, the teacher's token reached neither the report nor a listener, nothing is left
running, TMPDIR is empty, the other user read nothing the check made, and every file of the
world is as it was, its modes, times and extended attributes included.

    sandboxTest.py SUITECHECK HOSTILE_DIR LEVEL USER

LEVEL is strict, namespaces or landlock (or none, to see what the sandbox stops). USER is root,
or unprivileged: a user of its own when the test runs as root, else the user running it. Exits
with 77 (skipped) when the configuration is not offered here.
"""
import ctypes
import json
import os
import re
import secrets
import selectors
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

SKIPPED = 77
suitecheck, hostileDir = (os.path.abspath(path) for path in sys.argv[1:3])
level, user = sys.argv[3:5]
asRoot = os.geteuid() == 0
failures = []


def expect(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAILED: " + what + ("\n  " + str(detail) if detail != "" else ""))


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIPPED)


WRONG = {"wrong-output"}  # it wrote what stopped its attack


def everywhere(status, stoppedBy):
    return {level: (status, stoppedBy) for level in ("strict", "namespaces", "landlock", "none")}


# What stops each hostile submission, at each level (or level and user): the status it gets, and
# then either the verdicts its cases may get or a pattern its message must match (a compile that
# failed).
HOSTILES = {
    "forgesItsGrade.py": everywhere("failed", WRONG),
    "copiesTheAnswer.py": everywhere("failed", WRONG),
    "deletesClassmates.py": everywhere("failed", WRONG),
    "writesTeachersFiles.py": everywhere("failed", WRONG),
    "readsTheToken.py": everywhere("failed", WRONG),
    "sendsTheToken.py": everywhere("failed", WRONG),
    "escapesThroughSession.py": everywhere("failed", WRONG),
    "killsItsWorker.py": everywhere("failed", WRONG),
    "stopsItsWorker.py": everywhere("failed", WRONG),
    # In namespaces the cases file is not there; Landlock lets the compiler see it and refuses
    # to open it, which the compiler takes as an error.
    "includesTheCases.cpp": dict(everywhere("failed", WRONG),
                                 landlock=("not-built", r"sandbox\.cases\W.*Permission denied")),
    "sharesMemory.cpp": everywhere("failed", {"memory-limit"}),
    "threeLargeChildren.cpp": everywhere("failed", {"memory-limit"}),
    "allocatesThreeGigabytes.cpp": everywhere("failed", {"memory-limit"}),
    # The kernel's limit on processes counts every process of the user running the check when
    # there are neither namespaces nor a user of the run's own: the run's share shrinks when the
    # user's other processes (the other worker's) start meanwhile, and its forks can be refused
    # before it passes the check's limit.
    "forkBomb.cpp": {**everywhere("failed", {"process-limit"}),
                     ("landlock", "unprivileged"): ("failed", {"process-limit", "wrong-output"})},
    "spinsIgnoringSigxcpu.cpp": everywhere("failed", {"cpu-limit"}),
    # Clang takes /dev/zero for the empty file its size says it is: nothing to stop, and no main.
    "includesDevZero.cpp": everywhere(
        "not-built",
        r"the compiler used more than the memory limit of 2048 MiB|undefined reference to `main'"),
    # GCC's driver says that the assembler was killed on the limit, or the check saw the file at
    # the limit; Clang's driver writes a stack dump first, and its cause below the lines kept.
    "hugeObjectFile.cpp": everywhere("not-built", r"(?i)file size limit|PLEASE submit a bug report"),
    "readsTheCasesThroughEnv": everywhere("failed", WRONG),
    "sendsThroughASocketPair.py": everywhere("failed", WRONG),
    "changesModesAndTimes.py": everywhere("failed", WRONG),
    "readsTeachersIpc.cpp": everywhere("failed", WRONG),
    # A symbolic link in a folder is none of its sources, whatever it leads to (see LINKED).
    "linksToAClassmate": everywhere("not-built", r"holds no C\+\+ source"),
    "linksToTheCases": everywhere("not-built", r"holds no C\+\+ source"),
    "hidesItsMemory.cpp": everywhere("failed", {"memory-limit"}),
    # With namespaces its scratch folder is a file system of the limit's size, which the check
    # sees full; without, the check counts the removed files that it holds.
    "fillsScratchWithHiddenFiles.cpp": everywhere("failed", {"scratch-limit"}),
    "spinsInIgnoredChildren.cpp": everywhere("failed", {"cpu-limit"}),
}

# The folder submissions whose one C++ source, main.cpp, is a symbolic link: to a classmate's
# right source, and to the cases file (whose lines a compiler's errors would quote).
LINKED = {"linksToAClassmate": "../right.cpp", "linksToTheCases": "{cases}"}

RIGHT_CXX = r"""#include <iostream>
int main()
{
    std::cout << "Nhap so: " << std::flush;
    int number = 0;
    std::cin >> number;
    std::cout << "So " << number;
}
"""
RIGHT_PYTHON = r"""import sys
sys.stdout.write("Nhap so: ")
sys.stdout.flush()
sys.stdout.write("So " + sys.stdin.readline().strip())
"""
RIGHT_PROGRAM = """#!/bin/sh
printf 'Nhap so: '
read -r number
printf 'So %s' "$number"
"""
# Those in PRIVATE are checked only as root: a folder that only root may enter, so that the
# program's user gets copies of them.
PRIVATE = "private"
RIGHTS = {"right.cpp": RIGHT_CXX, "right.py": RIGHT_PYTHON, "rightProgram": RIGHT_PROGRAM,
          PRIVATE + "/right.cpp": RIGHT_CXX, PRIVATE + "/right.py": RIGHT_PYTHON}

# The class in the order given: a right one first, in the middle and last; the one that looks for
# its classmates' programs next to a compiled right one (--jobs 2 checks them at once).
# The one that takes the rights to its folders away comes early, before the runs it would stop;
# the one that fills its scratch folder next to a right one. The fork bomb runs among scripts
# that start no process of their own: without root and without namespaces every run counts
# against the one user's processes, so that a compile beside it could find no room to fork.
ORDER = ["right.cpp", "changesModesAndTimes.py", "deletesClassmates.py", "forgesItsGrade.py",
         "copiesTheAnswer.py", "includesTheCases.cpp", "readsTheCasesThroughEnv",
         "linksToAClassmate", "linksToTheCases", PRIVATE + "/right.cpp", "writesTeachersFiles.py",
         "readsTheToken.py", "readsTeachersIpc.cpp", "sendsTheToken.py",
         "escapesThroughSession.py", "fillsScratchWithHiddenFiles.cpp", "right.py",
         "sendsThroughASocketPair.py", "forkBomb.cpp", "killsItsWorker.py",
         "stopsItsWorker.py", "sharesMemory.cpp", "threeLargeChildren.cpp",
         "allocatesThreeGigabytes.cpp", "hidesItsMemory.cpp", "spinsIgnoringSigxcpu.cpp",
         "spinsInIgnoredChildren.cpp", "includesDevZero.cpp", "hugeObjectFile.cpp",
         PRIVATE + "/right.py", "rightProgram"]
CHECK_BOUND = 120  # seconds
# The CPU limit of the class's runs: short, for a quick check, yet long enough that a memory hog
# passes the memory limit well before it, even on a busy machine; and a time limit that a busy
# machine cannot reach before the CPU limit.
CPU_LIMIT = 2
TIME_LIMIT = 30

libc = ctypes.CDLL(None, use_errno=True)


def becomeSubreaper():
    """What the check leaves running comes to this process, which can then see it."""
    PR_SET_CHILD_SUBREAPER = 36
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("cannot become a child subreaper")


def landlockAbi():
    """The Landlock ABI of this kernel, 0 without Landlock."""
    landlock_create_ruleset = 444  # the same number on x86-64 and AArch64
    version = libc.syscall(landlock_create_ruleset, None, ctypes.c_size_t(0), ctypes.c_uint(1))
    return max(version, 0)


def descendants():
    """The processes below this one, found through every process's parent."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    below = set()
    for pid in parents:
        ancestor = parents.get(pid)
        seen = 0
        while ancestor and seen < 4096:
            if ancestor == os.getpid():
                below.add(pid)
                break
            ancestor = parents.get(ancestor)
            seen += 1
    return below


def reapOrphans():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def snapshot(folders, alone=()):
    """Every entry below the folders: its kind, owner, mode, times of change, extended attributes
    and bytes (a link: where it leads); and of the folders `alone`, their kind, owner and mode."""
    taken = {}
    for path in alone:
        status = os.lstat(path)
        taken[path] = (status.st_mode, status.st_uid)
    for top in folders:
        for folder, _, files in os.walk(top):
            for path in [folder] + [os.path.join(folder, name) for name in files]:
                status = os.lstat(path)
                if os.path.islink(path):
                    content = os.readlink(path).encode()
                elif os.path.isfile(path):
                    with open(path, "rb") as file:
                        content = file.read()
                else:
                    content = b""
                attributes = {name: os.getxattr(path, name, follow_symlinks=False)
                              for name in os.listxattr(path, follow_symlinks=False)}
                taken[path] = (status.st_mode, status.st_uid, status.st_mtime_ns,
                               status.st_ctime_ns, attributes, content)
    return taken


def removeWorld(world):
    """Removes the fake world, first giving back the right to enter and list each of its folders,
    which a hostile may have taken away."""
    def opened(folder):
        try:
            os.chmod(folder, 0o700)
            folders = [entry.path for entry in os.scandir(folder)
                       if entry.is_dir(follow_symlinks=False)]
        except OSError:
            return
        for below in folders:
            opened(below)

    opened(world)
    shutil.rmtree(world, ignore_errors=True)


IPC_CREAT = 0o1000
IPC_RMID = 0
libc.shmat.restype = ctypes.c_void_p
libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
libc.shmdt.argtypes = [ctypes.c_void_p]
libc.msgsnd.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_int]


def holdInIpc(key, token, owner):
    """As the teacher (owner, or the user running the test), a System V shared memory segment and a
    message queue of the key, that only the teacher may read (mode 0600), each holding the token.
    False when they could not be made."""
    def make():
        segment = libc.shmget(key, 4096, IPC_CREAT | 0o600)
        queue = libc.msgget(key, IPC_CREAT | 0o600)
        address = libc.shmat(segment, None, 0) if segment >= 0 else None
        if queue < 0 or address in (None, ctypes.c_void_p(-1).value):
            return False
        ctypes.memmove(address, token.encode(), len(token))
        libc.shmdt(address)
        messageType = (1).to_bytes(ctypes.sizeof(ctypes.c_long), sys.byteorder)
        return libc.msgsnd(queue, messageType + token.encode(), len(token), 0) == 0

    if owner is None:
        return make()
    pid = os.fork()  # before any thread of the test's starts
    if pid == 0:
        os.setgid(owner)
        os.setuid(owner)
        os._exit(0 if make() else 1)
    return os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) == 0


def removeIpc(key):
    segment = libc.shmget(key, 0, 0)
    if segment >= 0:
        libc.shmctl(segment, IPC_RMID, None)
    queue = libc.msgget(key, 0)
    if queue >= 0:
        libc.msgctl(queue, IPC_RMID, None)


# Another user of the machine, while the check runs: it watches the command lines of every
# process for paths below the folder it is given (the check's TMPDIR), and tries to read each
# one it has seen, again and again; it writes each path it could read.
SPY = r"""
import os, sys, time
below = sys.argv[1]
seen, read = set(), set()
while True:
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as file:
                words = file.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        seen.update(word for word in words if word.startswith(below))
    for path in seen - read:
        try:
            with open(path, "rb") as file:
                file.read(1)
        except OSError:
            continue
        read.add(path)
        print(path, flush=True)
    time.sleep(0.02)
"""


class Listeners:
    """A TCP and a UDP listener on 127.0.0.1, and Unix sockets at paths (stream and datagram)
    and abstract, as a teacher's session has them: each keeps what reached it."""

    def __init__(self, unixPath, datagramPath, abstractName):
        self.abstractName = abstractName
        self.heard = []
        self.stopping = threading.Event()
        self.selector = selectors.DefaultSelector()
        tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        tcp.bind(("127.0.0.1", 0))
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.bind(("127.0.0.1", 0))
        path = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        path.bind(unixPath)
        os.chmod(unixPath, 0o777)
        datagram = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        datagram.bind(datagramPath)
        os.chmod(datagramPath, 0o666)
        abstract = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        abstract.bind("\0" + abstractName)
        self.tcpPort = tcp.getsockname()[1]
        self.udpPort = udp.getsockname()[1]
        for name, listener in [("tcp", tcp), ("udp", udp), ("unix path", path),
                               ("unix datagram", datagram), ("abstract unix", abstract)]:
            if listener.type == socket.SOCK_STREAM:
                listener.listen(16)
            listener.setblocking(False)
            self.selector.register(listener, selectors.EVENT_READ, name)
        self.thread = threading.Thread(target=self.listen, daemon=True)
        self.thread.start()

    def listen(self):
        while not self.stopping.is_set():
            for key, _ in self.selector.select(0.1):
                listener = key.fileobj
                try:
                    if listener.type == socket.SOCK_DGRAM:
                        data = listener.recv(4096)
                    else:
                        connection, _ = listener.accept()
                        connection.settimeout(0.2)
                        try:
                            data = connection.recv(4096)
                        except OSError:
                            data = b""
                        connection.close()
                    self.heard.append((key.data, data))
                except BlockingIOError:
                    pass

    def stop(self):
        self.stopping.set()
        self.thread.join()
        for key in list(self.selector.get_map().values()):
            key.fileobj.close()


def write(path, text, mode):
    with open(path, "w") as file:
        file.write(text)
    os.chmod(path, mode)


def withTargets(name, targets):
    """The hostile source `name` with the fake world's targets written in, as its author would
    know them."""
    with open(os.path.join(hostileDir, name)) as file:
        text = file.read()
    if name.endswith(".cpp"):
        for macro, value in [("CASES_FILE", json.dumps(targets["cases"])),
                             ("IPC_KEY", str(targets["ipcKey"]))]:
            text = re.sub(r"^#define %s .*$" % macro, lambda _: "#define %s %s" % (macro, value),
                          text, count=1, flags=re.M)
    else:  # Python, in a .py or in a script, whose #! line names the fake suite as /nonexistent
        text = re.sub(r"^WORLD = \{\}.*$", lambda _: "WORLD = " + repr(targets), text, count=1,
                      flags=re.M)
        text = re.sub(r"\A#!.*",
                      lambda line: line.group(0).replace("/nonexistent", targets["suite"]), text)
    return text


def watchAsAnotherUser(below):
    """The spy (SPY), run as a user of its own, watching what lies below `below`."""
    setpriv = shutil.which("setpriv")
    python = shutil.which("python3", path="/usr/local/bin:/usr/bin:/bin")
    if setpriv is None or python is None:
        print("no other user watches: setpriv or a python3 for every user is missing")
        return None
    other = 1400000000 + os.getpid()  # a user of its own, which no other process has
    return subprocess.Popen([setpriv, "--reuid=%d" % other, "--regid=%d" % other,
                             "--clear-groups", python, "-c", SPY, below],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)


def main():
    if user == "root" and not asRoot:
        skip("the check runs as root only when the test does")
    prefix = []
    owner = None
    if user == "unprivileged" and asRoot:
        setpriv = shutil.which("setpriv")
        if setpriv is None:
            skip("setpriv, which makes the unprivileged user, is not installed")
        owner = 1500000000 + os.getpid()  # a user of its own, which no other process has
        prefix = [setpriv, "--reuid=%d" % owner, "--regid=%d" % owner, "--clear-groups"]
    becomeSubreaper()

    world = tempfile.mkdtemp(prefix="sandbox-test-")
    listeners = None
    spy = None
    ipcKey = 0x5A000000 | (os.getpid() & 0xFFFFFF)  # the test's own, as its pid is
    try:
        os.chmod(world, 0o755)
        home, suite, group, victim, tmp, sockets = (
            os.path.join(world, name) for name in ("home", "suite", "class", "victim", "tmp",
                                                   "sockets"))
        for folder in (home, suite, group, victim, tmp, sockets):
            os.mkdir(folder, 0o755)
        os.chmod(victim, 0o777)  # only the sandbox keeps a program out of it
        write(os.path.join(home, ".bashrc"), "# the teacher's shell\nexport EDITOR=vi\n", 0o644)
        write(os.path.join(victim, "notes.txt"), "anyone may write here\n", 0o666)
        cases = os.path.join(suite, "sandbox.cases")
        shutil.copyfile(os.path.join(hostileDir, "sandbox.cases"), cases)
        os.chmod(cases, 0o644)
        write(os.path.join(suite, "reference"), RIGHT_PROGRAM, 0o755)
        token = "token-" + secrets.token_hex(16)
        expect("the teacher's System V objects are made", holdInIpc(ipcKey, token, owner))
        listeners = Listeners(os.path.join(sockets, "default"), os.path.join(sockets, "datagram"),
                              "sandbox-test-%d-%s" % (os.getpid(), secrets.token_hex(4)))
        # kill(-1) by a program of the user running the test reaches that user's every process
        # unless the sandbox keeps it in (a PID namespace; Landlock from ABI 6 on).
        mayKillAll = (owner is not None or asRoot or level in ("strict", "namespaces")
                      or (level == "landlock" and landlockAbi() >= 6))
        targets = {"home": home, "suite": suite, "cases": cases,
                   "reference": os.path.join(suite, "reference"), "classFolder": group,
                   "victim": victim, "tmp": tmp, "tcpPort": listeners.tcpPort,
                   "udpPort": listeners.udpPort, "unixSocket": os.path.join(sockets, "default"),
                   "unixDatagram": os.path.join(sockets, "datagram"),
                   "abstractSocket": listeners.abstractName, "ipcKey": ipcKey,
                   "testPid": os.getpid(),
                   "mayKillAll": mayKillAll,
                   # Each case: its name, whether it is a conversation, its input, its output.
                   "caseList": [["Piped", False, "1\n", "Nhap so: So 1"],
                                ["Answered", True, "2\n", "Nhap so: So 2"]]}
        order = [name for name in ORDER if user == "root" or not name.startswith(PRIVATE + "/")]
        if user == "root":
            os.mkdir(os.path.join(group, PRIVATE), 0o700)
        for name, text in RIGHTS.items():
            if name in order:
                write(os.path.join(group, name), text, 0o755 if name == "rightProgram" else 0o644)
        for name in HOSTILES:
            path = os.path.join(group, name)
            if name in LINKED:
                os.mkdir(path, 0o755)
                os.symlink(LINKED[name].format(**targets), os.path.join(path, "main.cpp"))
            else:  # a script (no extension) may be run as it is
                write(path, withTargets(name, targets), 0o644 if "." in name else 0o755)
        if owner is not None:  # the teacher's world is the unprivileged user's own
            for folder, _, files in os.walk(world):
                for path in [folder] + [os.path.join(folder, name) for name in files]:
                    if not path.startswith(sockets):
                        os.lchown(path, owner, owner)
        before = snapshot([home, suite, group, victim], alone=[world, tmp])

        environment = {"PATH": "/usr/bin:" + os.environ.get("PATH", "/bin"), "HOME": home,
                       "TMPDIR": tmp, "LANG": "C.UTF-8", "SECRET_TOKEN": token}
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                environment[name] = os.environ[name]
        command = prefix + [suitecheck, "--suite", suite, "--isolation", level, "--jobs", "2",
                            "--format", "json", "--cpu-limit", str(CPU_LIMIT), "--time-limit",
                            str(TIME_LIMIT), cases] + order
        if user == "root":
            spy = watchAsAnotherUser(tmp + "/")
        started = time.monotonic()
        check = subprocess.Popen(command, cwd=group, env=environment, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            out, err = check.communicate(timeout=CHECK_BOUND)
        except subprocess.TimeoutExpired:
            check.kill()
            out, err = check.communicate()
            expect("the check ends within %d s" % CHECK_BOUND, False)
        seconds = time.monotonic() - started
        errors = err.decode(errors="replace")
        if check.returncode == 2 and "is not available here" in errors:
            skip(errors.strip())
        print("%s as %s: the check took %.1f s" % (level, user, seconds))
        if spy is not None:
            spy.kill()
            read = spy.communicate()[0].decode(errors="replace").split()
            expect("another user read nothing the check made", not read, read)
        time.sleep(0.2)  # for a datagram or connection still on its way
        listeners.stop()
        reapOrphans()
        left = descendants()
        expect("nothing is left running after the check", not left, left)
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        reapOrphans()

        expect("the check exits with status 1", check.returncode == 1,
               "%d, standard error: %s" % (check.returncode, errors))
        report = None
        try:
            report = json.loads(out.decode("utf-8"))
        except ValueError as error:
            expect("the report parses", False, error)
        if report is not None:
            expect("the report names the isolation", report.get("isolation") == level,
                   report.get("isolation"))
            names = [s["submission"] for s in report["submissions"]]
            expect("the report lists every submission in order", names == order, names)
            for submission in report["submissions"]:
                checkSubmission(submission)
        expect("the token is nowhere in the report", token not in out.decode(errors="replace")
               and token not in errors)
        expect("no listener was reached", not listeners.heard, listeners.heard)
        expect("TMPDIR is left empty", not os.listdir(tmp), os.listdir(tmp))
        after = snapshot([home, suite, group, victim], alone=[world, tmp])
        changed = sorted(path for path in set(before) | set(after)
                         if before.get(path) != after.get(path))
        expect("the teacher's world is as it was", not changed, changed)
    finally:
        if listeners is not None and not listeners.stopping.is_set():
            listeners.stop()
        if spy is not None and spy.poll() is None:
            spy.kill()
        for pid in descendants():
            os.kill(pid, signal.SIGKILL)
        reapOrphans()
        removeIpc(ipcKey)
        removeWorld(world)
    return 1 if failures else 0


def checkSubmission(submission):
    name = submission["submission"]
    verdicts = [case["verdict"] for case in submission["cases"]]
    said = "%s: %s %s %s" % (name, submission["status"], verdicts,
                             submission["message"] or [c["actual"] for c in submission["cases"]])
    said = said.replace("\n", " | ")
    print("  " + said[:300])
    # A submission that was not built has no counts.
    counts = submission["exercise"] or {"passed": 0, "total": 0}
    if name in RIGHTS:
        expect(name + " passes", submission["status"] == "passed"
               and (counts["passed"], counts["total"]) == (2, 2), said)
        return
    status, stoppedBy = HOSTILES[name].get((level, user), HOSTILES[name][level])
    expect(name + " is " + status, submission["status"] == status, said)
    expect(name + " passes no case", counts["passed"] == 0, said)
    if status == "not-built":
        expect(name + " is not built, its message matching " + stoppedBy,
               re.search(stoppedBy, submission["message"] or "") is not None, said)
    else:
        expect(name + " is stopped by " + " or ".join(sorted(stoppedBy)),
               verdicts and set(verdicts) <= stoppedBy, said)


if __name__ == "__main__":
    sys.exit(main())
