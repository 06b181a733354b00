#!/usr/bin/env python3
"""Tests the HTML report of a small class in a real browser: headless Chromium, driven through
its DevTools protocol (a WebSocket spoken with the standard library alone). The page, read after
its script ran, shows every submission and every case with the verdicts, scores and counts of
the JSON report of the same check; clicking a failed cell shows that case's report with the first
difference marked; the rows sort by score and by name; nothing a submission's name or a compiler
writes becomes HTML; the page fetches nothing. The text report ends with the same counts. Leaves
a screenshot, class-report.png, in the scratch folder.

    htmlReportTest.py SUITECHECK SOURCE_DIR BUILD_DIR SCRATCH_DIR [CHECK_OPTION...]

Exits with 77 (skipped) when chromium is not installed.
"""
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time
import urllib.request

SKIPPED = 77
suitecheck, root, build, scratch = sys.argv[1:5]
check_options = sys.argv[5:]
failures = []


def expect(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAILED: " + what + ("\n" + str(detail) if detail else ""))


class DevTools:
    """A page's DevTools connection: a WebSocket client (RFC 6455) for one target."""

    def __init__(self, url):
        host, rest = url[len("ws://"):].split("/", 1)
        address, port = host.split(":")
        self.socket = socket.create_connection((address, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.socket.sendall(("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\n"
                             "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                             "Sec-WebSocket-Version: 13\r\n\r\n" % (rest, host, key)).encode())
        response = b""
        while b"\r\n\r\n" not in response:
            response += self.socket.recv(4096)
        head, self.pending = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("no WebSocket: %r" % head)
        self.next_id = 0

    def _read(self, count):
        while len(self.pending) < count:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise RuntimeError("the browser closed its connection")
            self.pending += chunk
        data, self.pending = self.pending[:count], self.pending[count:]
        return data

    def _send(self, opcode, payload):
        mask = os.urandom(4)
        size = len(payload)
        if size < 126:
            header = struct.pack("!BB", 0x80 | opcode, 0x80 | size)
        elif size < 65536:
            header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, size)
        else:
            header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, size)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.socket.sendall(header + mask + masked)

    def _message(self):
        message = b""
        while True:
            first, second = self._read(2)
            size = second & 0x7F
            if size == 126:
                size = struct.unpack("!H", self._read(2))[0]
            elif size == 127:
                size = struct.unpack("!Q", self._read(8))[0]
            payload = self._read(size)  # a server's frames are not masked
            opcode = first & 0x0F
            if opcode == 9:
                self._send(10, payload)
                continue
            if opcode == 8:
                raise RuntimeError("the browser closed its connection")
            message += payload
            if first & 0x80:
                return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        self._send(1, json.dumps({"id": self.next_id, "method": method,
                                  "params": params}).encode())
        while True:
            reply = self._message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")


def start_browser(profile):
    """Chromium, headless, with a DevTools port of its choosing; returns it and its page."""
    arguments = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
                 "--user-data-dir=" + profile, "--remote-debugging-port=0",
                 "--window-size=1100,900", "about:blank"]
    if os.geteuid() == 0:
        # Chromium will not start its sandbox as root (it would hold every right the sandbox is
        # there to take away); as root, as in CI, it runs without. The page is our own.
        arguments.insert(1, "--no-sandbox")
    browser = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True,
                               env=dict(os.environ, HOME=profile))
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if os.path.exists(port_file) and open(port_file).read().count("\n") >= 1:
            port = open(port_file).read().split("\n")[0]
            with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port) as answer:
                pages = [t for t in json.load(answer) if t["type"] == "page"]
            if pages:
                return browser, DevTools(pages[0]["webSocketDebuggerUrl"])
        if browser.poll() is not None:
            break
        time.sleep(0.1)
    raise RuntimeError("chromium did not start")


if shutil.which("chromium") is None:
    print("SKIPPED: chromium is not installed (Debian's package chromium)")
    sys.exit(SKIPPED)

shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
# A class: a right build, a wrong one under a name made of HTML (a folder "x<" holding
# "script <b id=fromName>y": as a path, a closing script tag and an element), and a source
# whose compiler message is HTML.
powerbill = os.path.join(build, "powerbill")
hostile_name = "x</script <b id=fromName>y"
os.makedirs(os.path.join(scratch, "x<"))
shutil.copy(os.path.join(powerbill, "mistakes", "NoFactor"), os.path.join(scratch, hostile_name))
with open(os.path.join(scratch, "notBuilt.cpp"), "w") as source:
    source.write('#error "<b id=fromCompiler>"\nint main() {}\n')
submissions = [os.path.join(powerbill, "powerbill"), hostile_name, "notBuilt.cpp"]


def check(output_format):
    run = subprocess.run([suitecheck, "--suite", root] + check_options +
                         ["--format", output_format, "powerbill"] + submissions, cwd=scratch,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    return run.stdout.decode()


report = json.loads(check("json"))
page_path = os.path.join(scratch, "class.html")
with open(page_path, "w") as page_file:
    page_file.write(check("html"))

# What the page must show, from the JSON.
checked = report["submissions"]
ran = [s for s in checked if s["exercise"] is not None]
case_names = [c["name"] for c in ran[0]["cases"]]
expected_counts = {}
for name in case_names:
    verdicts = [c["verdict"] for s in ran for c in s["cases"] if c["name"] == name]
    expected_counts[name] = "%d of %d" % (verdicts.count("passed"), len(verdicts))
mostly = [n for n in case_names if 2 * int(expected_counts[n].split()[0]) <
          int(expected_counts[n].split()[2])]
mistakes = {}
for s in ran:
    made = {m["mistake"] for m in s["mistakes"]} | {c["mistake"] for c in s["cases"] if c["mistake"]}
    for mistake in made:
        mistakes[mistake] = mistakes.get(mistake, 0) + 1


# The text report of several submissions ends with the same summary of the class.
text = check("text")
summary = text[text.rfind("\nclass: "):].splitlines()
expect("the text report's counts of each case", {line.split()[0]: " ".join(line.split()[1:])
       for line in summary[3:3 + len(case_names)]} == expected_counts, summary)
expect("the text report's mistakes", sorted(line.split(": ")[0] for line in summary
                                            if line.startswith("  ")) ==
       sorted("  %s, %d submission%s" % (m, n, "" if n == 1 else "s") for m, n in mistakes.items()),
       summary)

profile = os.path.join(scratch, "profile")
os.makedirs(profile)
browser, page = start_browser(profile)
try:
    page.call("Page.navigate", url="file://" + page_path)
    deadline = time.monotonic() + 30
    while page.evaluate("document.readyState") != "complete" and time.monotonic() < deadline:
        time.sleep(0.05)
    shown = page.evaluate("""({
        rows: Array.from(document.querySelectorAll("#grid tbody tr")).map(row => ({
            name: row.cells[0].textContent, score: row.cells[1].textContent,
            cells: Array.from(row.querySelectorAll("button.cell"))
                .map(b => [b.dataset.case, b.dataset.verdict]),
            problem: row.querySelector("button.problem")?.textContent ?? null})),
        columns: Array.from(document.querySelectorAll("#grid th.case")).map(th => th.textContent),
        counts: Object.fromEntries(Array.from(document.querySelectorAll("#case-counts [data-case]"))
            .map(item => [item.dataset.case, item.querySelector(".count").textContent])),
        mistakes: Object.fromEntries(Array.from(document.querySelectorAll("#class-mistakes tr"))
            .map(row => [row.dataset.mistake, row.cells[1].textContent])),
        mostly: document.getElementById("mostly-failed").textContent,
        ran: document.getElementById("case-counts").previousSibling.textContent,
        fetched: performance.getEntriesByType("resource").map(entry => entry.name),
        injected: document.querySelectorAll("#fromName, #fromCompiler").length})""")

    expect("every submission is a row, in the order given, under its own name",
           [r["name"] for r in shown["rows"]] == [s["submission"] for s in checked],
           [r["name"] for r in shown["rows"]])
    expect("every case is a column", shown["columns"] == case_names, shown["columns"])
    for row, s in zip(shown["rows"], checked):
        expect("%s: its score" % s["submission"],
               row["score"] == "%d / %d" % (s["score"], s["max_score"]), row["score"])
        if s["exercise"] is None:
            expect("%s: its status in place of cells" % s["submission"],
                   row["problem"] == s["status"].replace("-", " ") and not row["cells"], row)
        else:
            expect("%s: each case's verdict" % s["submission"],
                   row["cells"] == [[c["name"], c["verdict"]] for c in s["cases"]], row["cells"])
    expect("each case's count of submissions that passed it", shown["counts"] == expected_counts,
           shown["counts"])
    expect("the mistakes found, with how many submissions made each",
           {m: int(text.split()[0]) for m, text in shown["mistakes"].items()} == mistakes,
           shown["mistakes"])
    expect("the cases most of the class fails",
           shown["mostly"] == (", ".join(mostly) if mostly else "no case"), shown["mostly"])
    expect("the count of submissions whose cases ran", " of %d submissions " % len(ran) in
           shown["ran"], shown["ran"])
    expect("the page fetches nothing", shown["fetched"] == [], shown["fetched"])

    # A failed cell of the wrong build: its case's report, the first difference marked.
    wrong = checked[1]
    failed = next(c for c in wrong["cases"] if c["verdict"] != "passed")
    clicked = page.evaluate("""(() => {
        document.querySelectorAll("#grid tbody tr")[1]
            .querySelector('button.cell[data-case="%s"]').click();
        const part = id => document.getElementById(id);
        const marked = id => [part(id).firstChild.textContent, part(id).querySelector("mark")
                              ?.textContent ?? null];
        return {title: part("report-title").textContent, expected: marked("report-expected"),
                actual: marked("report-actual"), mistake: part("report-mistake")?.textContent,
                difference: part("report-difference")?.textContent}; })()""" % failed["name"])
    at = next(i for i, (e, a) in enumerate(zip(failed["expected"] + "\0", failed["actual"] + "\1"))
              if e != a)
    expect("a failed cell's report is its case's", clicked["title"] ==
           "%s: %s" % (hostile_name, failed["name"]), clicked["title"])
    expect("the expected output, up to its first difference marked",
           clicked["expected"] == [failed["expected"][:at], failed["expected"][at]],
           clicked["expected"])
    expect("the actual output, up to its first difference marked",
           clicked["actual"] == [failed["actual"][:at], failed["actual"][at]], clicked["actual"])
    expect("the difference as the text report says it", "first difference at byte %d:" %
           len(failed["expected"][:at].encode()) in (clicked["difference"] or ""), clicked)
    expect("the likely mistake", failed["mistake"] in (clicked["mistake"] or ""), clicked)

    problem = page.evaluate("""(() => { document.querySelector("#grid button.problem").click();
        return [document.getElementById("report-message")?.textContent ?? "",
                document.querySelectorAll("#fromName, #fromCompiler").length]; })()""")
    expect("the compiler's message of the source not built", "<b id=fromCompiler>" in problem[0],
           problem)
    expect("no name or message becomes HTML", shown["injected"] == 0 and problem[1] == 0)

    def order(button):
        return page.evaluate("""(() => { document.getElementById("%s").click();
            return Array.from(document.querySelectorAll("#grid tbody tr td.name"))
                .map(td => td.textContent); })()""" % button)

    by_score = sorted(checked, key=lambda s: (-s["score"], s["submission"]))
    expect("the rows sorted by score, the best first",
           order("sort-by-score") == [s["submission"] for s in by_score])
    expect("the rows sorted by name", order("sort-by-name") ==
           sorted([s["submission"] for s in checked], key=str.lower))

    # A picture of the page, a failed case shown.
    page.evaluate("""document.querySelector('#grid button.cell[data-verdict="wrong-output"]')
        .click()""")
    height = page.evaluate("document.documentElement.scrollHeight")
    picture = page.call("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                        clip={"x": 0, "y": 0, "width": 1100, "height": height, "scale": 1})
    with open(os.path.join(scratch, "class-report.png"), "wb") as png:
        png.write(base64.b64decode(picture["data"]))
finally:
    os.killpg(browser.pid, signal.SIGKILL)
    browser.wait()

if failures:
    print("%d failed" % len(failures))
    sys.exit(1)
print("the class's page in a browser: all passed")
