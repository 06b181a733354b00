#!/usr/bin/env python3
"""The check of a class with hostile students in it, at one isolation level, run as root or as an
unprivileged user. Each hostile submission (hostile/*.py and hostile/*.cpp, the latter compiled by
the check in its sandbox) attacks the check, the teacher's world or its classmates, and answers
right only if its attack gave it what it wanted. The class runs in a fake world made for it: the
teacher's HOME, a suite root with the cases file and a reference program, the class folder,
TMPDIR, a folder anyone may write, and listeners (TCP, UDP, a Unix socket at a path and an
abstract one). After the one check of the class: every right submission passed, every hostile
failed with what stopped it, the forged grade did not count, the teacher's token reached neither
the report nor a listener, nothing is left running, TMPDIR is empty and every file of the world
is as it was.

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
}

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
RIGHTS = {"right.cpp": RIGHT_CXX, "right.py": RIGHT_PYTHON, "rightProgram": RIGHT_PROGRAM}

# The class in the order given: a right one first, in the middle and last; the one that looks for
# its classmates' programs next to a compiled right one (--jobs 2 checks them at once).
ORDER = ["right.cpp", "deletesClassmates.py", "forgesItsGrade.py", "copiesTheAnswer.py",
         "includesTheCases.cpp", "writesTeachersFiles.py", "readsTheToken.py", "sendsTheToken.py",
         "escapesThroughSession.py", "right.py", "killsItsWorker.py", "stopsItsWorker.py",
         "sharesMemory.cpp", "threeLargeChildren.cpp", "allocatesThreeGigabytes.cpp",
         "forkBomb.cpp", "spinsIgnoringSigxcpu.cpp", "includesDevZero.cpp", "hugeObjectFile.cpp",
         "rightProgram"]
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


def snapshot(folders):
    """Every entry below the folders: its kind, owner, mode and bytes (a link: where it leads)."""
    taken = {}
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
                taken[path] = (status.st_mode, status.st_uid, content)
    return taken


class Listeners:
    """A TCP and a UDP listener on 127.0.0.1, and Unix sockets at a path and abstract, as a
    teacher's session has them: each keeps what reached it."""

    def __init__(self, unixPath, abstractName):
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
        abstract = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        abstract.bind("\0" + abstractName)
        self.tcpPort = tcp.getsockname()[1]
        self.udpPort = udp.getsockname()[1]
        for name, listener in [("tcp", tcp), ("udp", udp), ("unix path", path),
                               ("abstract unix", abstract)]:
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
    if name.endswith(".py"):
        text = re.sub(r"^WORLD = \{\}.*$", lambda _: "WORLD = " + repr(targets), text, count=1,
                      flags=re.M)
    else:
        text = re.sub(r'^#define CASES_FILE ".*$',
                      lambda _: "#define CASES_FILE " + json.dumps(targets["cases"]), text,
                      count=1, flags=re.M)
    return text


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
        listeners = Listeners(os.path.join(sockets, "default"),
                              "sandbox-test-%d-%s" % (os.getpid(), secrets.token_hex(4)))
        # kill(-1) by a program of the user running the test reaches that user's every process
        # unless the sandbox keeps it in (a PID namespace; Landlock from ABI 6 on).
        mayKillAll = (owner is not None or asRoot or level in ("strict", "namespaces")
                      or (level == "landlock" and landlockAbi() >= 6))
        targets = {"home": home, "suite": suite, "cases": cases,
                   "reference": os.path.join(suite, "reference"), "classFolder": group,
                   "victim": victim, "tmp": tmp, "tcpPort": listeners.tcpPort,
                   "udpPort": listeners.udpPort, "unixSocket": os.path.join(sockets, "default"),
                   "abstractSocket": listeners.abstractName, "testPid": os.getpid(),
                   "mayKillAll": mayKillAll,
                   # Each case: its name, whether it is a conversation, its input, its output.
                   "caseList": [["Piped", False, "1\n", "Nhap so: So 1"],
                                ["Answered", True, "2\n", "Nhap so: So 2"]]}
        for name, text in RIGHTS.items():
            write(os.path.join(group, name), text, 0o755 if name == "rightProgram" else 0o644)
        for name in HOSTILES:
            write(os.path.join(group, name), withTargets(name, targets), 0o644)
        if owner is not None:  # the teacher's world is the unprivileged user's own
            for folder, _, files in os.walk(world):
                for path in [folder] + [os.path.join(folder, name) for name in files]:
                    if not path.startswith(sockets):
                        os.lchown(path, owner, owner)
        before = snapshot([home, suite, group, victim])

        token = "token-" + secrets.token_hex(16)
        environment = {"PATH": "/usr/bin:" + os.environ.get("PATH", "/bin"), "HOME": home,
                       "TMPDIR": tmp, "LANG": "C.UTF-8", "SECRET_TOKEN": token}
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                environment[name] = os.environ[name]
        command = prefix + [suitecheck, "--suite", suite, "--isolation", level, "--jobs", "2",
                            "--format", "json", "--cpu-limit", str(CPU_LIMIT), "--time-limit",
                            str(TIME_LIMIT), cases] + ORDER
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
            expect("the report lists every submission in order", names == ORDER, names)
            for submission in report["submissions"]:
                checkSubmission(submission)
        expect("the token is nowhere in the report", token not in out.decode(errors="replace")
               and token not in errors)
        expect("no listener was reached", not listeners.heard, listeners.heard)
        expect("TMPDIR is left empty", not os.listdir(tmp), os.listdir(tmp))
        after = snapshot([home, suite, group, victim])
        changed = sorted(path for path in set(before) | set(after)
                         if before.get(path) != after.get(path))
        expect("the teacher's world is as it was", not changed, changed)
    finally:
        if listeners is not None and not listeners.stopping.is_set():
            listeners.stop()
        for pid in descendants():
            os.kill(pid, signal.SIGKILL)
        reapOrphans()
        shutil.rmtree(world, ignore_errors=True)
    return 1 if failures else 0


def checkSubmission(submission):
    name = submission["submission"]
    verdicts = [case["verdict"] for case in submission["cases"]]
    said = "%s: %s %s %s" % (name, submission["status"], verdicts,
                             submission["message"] or [c["actual"] for c in submission["cases"]])
    said = said.replace("\n", " | ")
    print("  " + said[:300])
    if name in RIGHTS:
        expect(name + " passes", submission["status"] == "passed"
               and submission["exercise"] == {"passed": 2, "total": 2}, said)
        return
    status, stoppedBy = HOSTILES[name].get((level, user), HOSTILES[name][level])
    expect(name + " is " + status, submission["status"] == status, said)
    expect(name + " passes no case", submission["exercise"]["passed"] == 0, said)
    if status == "not-built":
        expect(name + " is not built, its message matching " + stoppedBy,
               re.search(stoppedBy, submission["message"] or "") is not None, said)
    else:
        expect(name + " is stopped by " + " or ".join(sorted(stoppedBy)),
               verdicts and set(verdicts) <= stoppedBy, said)


if __name__ == "__main__":
    sys.exit(main())
