/*
 * Builds a single HTML page from a CheckResult. The class summary and every submission become JSON
 * through small writers that each return finished JSON text, nested through object and array. That
 * JSON is placed between the fixed page head and the page script. The string writer runs text
 * through validUtf8 first and escapes the characters that could close or alter the script element,
 * so the embedded block stays one JSON value. The script reads that block, builds the summary, the
 * grid and the per-case reports, and sorts the grid rows on demand.
 */
#include "reports/htmlReport.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "diagnosis/mistakes.h"
#include "reports/classSummary.h"
#include "reports/reports.h"

namespace {

// A JSON string that can stand inside the page's <script> element: besides JSON's own escapes,
// '<', '>' and '&' are written as \u003c, \u003e and \u0026, so that no "</script>" or "<!--"
// that a program writes can end the element or change how the browser reads it.
std::string json(const std::string& raw)
{
    // Invalid bytes become U+FFFD first, so every byte left belongs to well-formed UTF-8, and the
    // bytes of 0x80 and up can be copied as they are.
    const std::string text = validUtf8(raw);
    std::ostringstream quoted;
    // The hex flag and the fill stay on the stream, but setw must be given again before each code
    // because it lasts for one output only. Plain chars are unaffected by the hex flag.
    quoted << '"' << std::hex << std::setfill('0');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Quote and backslash take JSON's own two-character escapes.
        if (c == '"' || c == '\\') {
            quoted << '\\' << c;
        } else if (c == '\n') {
            // A newline takes the short form; every other control byte takes the long form below.
            quoted << "\\n";
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            quoted << "\\u" << std::setw(4) << static_cast<unsigned int>(byte);
        } else {
            // Every other byte, including the bytes of multi-byte characters, is copied unchanged.
            quoted << c;
        }
    }
    quoted << '"';
    return quoted.str();
}

// JSON literals for a bool, pasted into object values unquoted.
std::string flag(bool value)
{
    return value ? "true" : "false";
}

// Decimal integers, used for scores, points and counts.
std::string json(int value)
{
    return std::to_string(value);
}

// A list of strings, each one escaped by the string writer; an empty vector gives [].
std::string json(const std::vector<std::string>& names)
{
    std::string list = "[";
    for (const std::string& name : names) {
        // The separator comes before every name but the first: the list is longer than its opening
        // bracket only once a name is in it.
        list += list.size() > 1 ? "," : "";
        list += json(name);
    }
    return list + "]";
}

// {"key": value, ...} from pairs of a key and a value already written as JSON.
std::string object(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string text = "{";
    for (const auto& [key, value] : members) {
        // Keys are escaped like any string, but values are pasted unchanged, so each value must
        // already be complete JSON, such as the output of json, flag or another object.
        text += text.size() > 1 ? "," : "";
        text += json(key) + ":" + value;
    }
    return text + "}";
}

// Joins values that are already written as JSON, unlike the string-list writer, which escapes its
// elements.
std::string array(const std::vector<std::string>& values)
{
    std::string text = "[";
    for (const std::string& value : values) {
        // Values are joined with a comma and a line break, so each case or submission in the
        // embedded data starts on a line of its own.
        text += text.size() > 1 ? ",\n" : "";
        text += value;
    }
    return text + "]";
}

// One case's result, as the object the page script reads from a submission's cases array.
std::string caseJson(const CaseResult& result)
{
    const CaseOutcome& outcome = result.outcome;
    std::ostringstream seconds;
    // Seconds are written with three decimals, e.g. 0.25 as 0.250, which is a valid JSON number.
    seconds << std::fixed << std::setprecision(3) << outcome.seconds;
    // These key names are the ones the page script reads. verdict sets a cell's colour class;
    // expected, actual, actual_bytes and output_is_beginning drive firstDifference; a negative
    // status becomes null, which the script shows as stopped by the check.
    return object({{"name", json(result.name)},
                   {"kind", json(result.exercise ? "exercise" : "suite")},
                   {"points", json(result.points)},
                   {"verdict", json(verdictName(outcome.verdict))},
                   {"verdict_text", json(verdictText(outcome.verdict))},
                   {"message", json(outcome.problem)},
                   {"mistake", json(result.mistake)},
                   {"hint", json(result.hint)},
                   {"same_output", json(result.sameOutput)},
                   {"input", json(result.input)},
                   {"answer_by_answer", flag(result.answerByAnswer)},
                   {"expected", json(outcome.expected)},
                   {"output_is_beginning", flag(result.outputIsBeginning)},
                   {"actual", json(outcome.output)},
                   {"actual_bytes", std::to_string(outcome.outputSize)},
                   {"difference", json(result.difference)},
                   {"standard_error", json(outcome.errors)},
                   {"standard_error_bytes", std::to_string(outcome.errorsSize)},
                   {"exit_status", outcome.status >= 0 ? json(outcome.status) : "null"},
                   {"seconds", seconds.str()}});
}

// The mistakes named behind a whole submission: the set that explains its failing cases, or
// else the one mistake of form behind most of them.
std::string mistakesJson(const SubmissionResult& submission)
{
    // Each explaining mistake keeps its own hint and its list of cases.
    std::vector<std::string> mistakes;
    for (const ExplainingMistake& mistake : submission.explainedBy) {
        mistakes.push_back(object({{"name", json(mistake.name)},
                                   {"hint", json(mistake.hint)},
                                   {"cases", json(mistake.cases)}}));
    }
    // The common mistake of form is used only when no set explains the submission. Its cases are
    // gathered as every case naming that same mistake, and its hint is the general one.
    if (mistakes.empty()) {
        if (const CaseResult* common = submission.commonMistakeOfForm()) {
            std::vector<std::string> cases;
            for (const CaseResult& result : submission.cases) {
                // Cases are compared by mistake name, so every case naming the common mistake is
                // listed, not just the one the pointer refers to.
                if (result.mistake == common->mistake) {
                    cases.push_back(result.name);
                }
            }
            mistakes.push_back(object({{"name", json(common->mistake)},
                                       {"hint", json(generalHintOf(common->mistake))},
                                       {"cases", json(cases)}}));
        }
    }
    // With neither a set nor a common mistake the list is empty, and the grid's last column stays
    // blank.
    return array(mistakes);
}

// One grid row's data; the given score fills score and max_score, which the row shows as score /
// max_score.
std::string submissionJson(const SubmissionResult& submission, const Score& score)
{
    std::vector<std::string> cases;
    for (const CaseResult& result : submission.cases) {
        // Cases go in the submission's own order. The script looks each one up by name per column,
        // so this order does not set the grid's columns.
        cases.push_back(caseJson(result));
    }
    // has_counts and the cases array decide, in the script, whether a row gets one cell per case
    // or a single problem button spanning the row.
    return object({{"name", json(submission.submission)},
                   {"status", json(statusName(submission.status))},
                   {"message", json(submission.message)},
                   {"interrupted", flag(submission.interrupted)},
                   {"has_counts", flag(submission.hasCounts())},
                   {"score", json(score.score)},
                   {"max_score", json(score.maxScore)},
                   {"mistakes", mistakesJson(submission)},
                   {"cases", array(cases)}});
}

// Mirrors ClassSummary field by field. mostly_failed stays a list of names, which the script
// matches against case names to mark them.
std::string summaryJson(const ClassSummary& summary)
{
    // One entry per case in summary order, which is also the order of the grid's columns and of
    // the count bars.
    std::vector<std::string> cases;
    for (const CaseSummary& caseSummary : summary.cases) {
        cases.push_back(object({{"name", json(caseSummary.name)},
                                {"kind", json(caseSummary.exercise ? "exercise" : "suite")},
                                {"points", json(caseSummary.points)},
                                {"ran", json(caseSummary.ran)},
                                {"passed", json(caseSummary.passed)}}));
    }
    // Mistakes keep the summary's order, most made first.
    std::vector<std::string> mistakes;
    for (const MistakeSummary& mistake : summary.mistakes) {
        mistakes.push_back(object({{"name", json(mistake.name)},
                                   {"hint", json(mistake.hint)},
                                   {"submissions", json(mistake.submissions)}}));
    }
    // with_cases heads the count bars. Each bar's width is passed over ran, with at least 1 below
    // it, so a case run by nobody shows an empty bar.
    return object({{"submissions", json(summary.submissions)},
                   {"with_cases", json(summary.withCases)},
                   {"cases", array(cases)},
                   {"mistakes", array(mistakes)},
                   {"mostly_failed", json(summary.mostlyFailed)}});
}

// The page around the data: its style and its script. The script builds everything shown from
// the data, with textContent only.
const char* const pageStart = R"page(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>check</title>
<style>
body { font: 15px/1.4 system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; margin: 0 0 .3em; }
h2 { font-size: 1.1em; margin: 1.2em 0 .4em; }
table { border-collapse: collapse; }
th, td { padding: .15em .5em; text-align: left; vertical-align: top; }
.mistakes td { border-bottom: 1px solid #eee; }
.mistakes .count { white-space: nowrap; }
.mostly { font-weight: bold; color: #a00; }
.counts { display: grid; grid-template-columns: repeat(auto-fill, minmax(22em, 1fr));
          gap: .1em 2em; }
.counts div { display: flex; align-items: center; gap: .5em; }
.counts .name { flex: 1; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
.counts .bar { width: 4em; height: .7em; background: #c62828; }
.counts .bar .passed { display: block; height: 100%; }
#grid th.case { writing-mode: vertical-rl; transform: rotate(180deg); font-weight: normal;
                white-space: nowrap; padding: .3em 0; }
#grid td.cell { padding: 1px; }
#grid button.cell { width: 1.6em; height: 1.6em; border: 0; border-radius: 3px; cursor: pointer;
                    font: inherit; color: #fff; }
#grid button.cell:focus, #grid button.cell.shown { outline: 3px solid #222; }
#grid td.name { white-space: nowrap; max-width: 20em; overflow: hidden; text-overflow: ellipsis; }
#grid td.score { text-align: right; white-space: nowrap; }
#grid td.named { font-size: .9em; color: #555; }
#grid button.sort { font: inherit; font-weight: bold; border: 0; background: none;
                    cursor: pointer; padding: 0; }
.passed { background: #2e8b3a; }
.wrong-output, .wrong-exit-status { background: #c62828; }
.crashed, .timed-out, .output-limit, .memory-limit, .cpu-limit, .process-limit,
.file-size-limit, .scratch-limit { background: #e07b00; }
.check-error { background: #777; }
#grid button.problem { font: inherit; cursor: pointer; border: 1px dashed #888;
                       background: #f4f4f4; padding: .1em .6em; }
.legend span { display: inline-block; width: 1em; height: 1em; border-radius: 2px;
               vertical-align: middle; margin: 0 .3em 0 1em; }
#report { margin-top: 1.5em; border-top: 2px solid #ccc; padding-top: .5em; }
#report pre { background: #f6f6f6; padding: .4em .6em; white-space: pre-wrap;
              word-break: break-all; margin: .2em 0 .8em; }
#report mark { background: #ffd54f; outline: 1px solid #c90; }
#report .shown-as { color: #888; }
.note { color: #666; font-size: .9em; }
</style>
</head>
<body>
<noscript>This page shows the check with its script: allow JavaScript to see it.</noscript>
<script id="check-data" type="application/json">
)page";

// The script parses the data block with JSON.parse and builds every element through createElement
// and textContent. It writes the title and a tally of statuses, the class summary, then a grid
// with one row per submission: a button per case that ran, an empty cell for a case not run, or a
// single problem button when no case counts. Sorting moves the existing rows, descending first for
// score and ascending for name, and reverses on a second click. A clicked cell fills the report
// below, with the first differing character marked.
const char* const pageEnd = R"page(
</script>
<script>
"use strict";
const check = JSON.parse(document.getElementById("check-data").textContent);
const summary = check.summary;
const caseNames = summary.cases.map(c => c.name);

// An element with its class and text, the text always as a text node.
function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = String(text);
  return made;
}
function add(parent, tag, className, text) {
  return parent.appendChild(element(tag, className, text));
}
function plural(count, word) { return count + " " + word + (count === 1 ? "" : "s"); }

// A program's text as it is shown: line ends and tabs made visible, and control characters, C1
// controls and bidirectional controls written as escapes, as the text report writes them
// (\x1b, \u202e); each character of the text is still one shown unit. A message's line breaks
// (a compiler's, the report's own lines) are left as they are.
function shown(character, lineBreaksShown = true) {
  const code = character.codePointAt(0);
  if (character === "\n") return lineBreaksShown ? "\u21b5\n" : "\n";
  if (character === "\t" && lineBreaksShown) return "\u21e5";
  if ((code < 0x20 && character !== "\t") || code === 0x7f) {
    return "\\x" + code.toString(16).padStart(2, "0");
  }
  if ((code >= 0x80 && code <= 0x9f) || (code >= 0x202a && code <= 0x202e) ||
      (code >= 0x2066 && code <= 0x2069) || code === 0x200e || code === 0x200f) {
    return "\\u" + code.toString(16).padStart(4, "0");
  }
  return character;
}
// A <pre> with `text`, the character at `at` (a count of characters, or -1) marked; at the end
// of the text, the mark says that the text ends there.
function textBlock(parent, text, at, lineBreaksShown = true) {
  const pre = add(parent, "pre");
  const characters = Array.from(text);
  const part = (from, to) => characters.slice(from, to).map(c => shown(c, lineBreaksShown))
                                       .join("");
  if (at < 0) {
    pre.textContent = part(0);
    return pre;
  }
  pre.appendChild(document.createTextNode(part(0, at)));
  add(pre, "mark", "", at < characters.length ? shown(characters[at]) : "\u2205 (ends here)");
  pre.appendChild(document.createTextNode(part(at + 1)));
  return pre;
}
// Where the actual output first leaves the expected one, in characters; -1 when it does not,
// or where that lies beyond what was kept of it.
function firstDifference(result) {
  const expected = Array.from(result.expected);
  const actual = Array.from(result.actual);
  let at = 0;
  while (at < expected.length && at < actual.length && expected[at] === actual[at]) at++;
  const actualCut = new TextEncoder().encode(result.actual).length < result.actual_bytes;
  if (at === actual.length && actualCut) return -1;
  if (at === expected.length && (at === actual.length || result.output_is_beginning)) return -1;
  return at;
}

document.title = check.exercise + ": check of " + plural(check.submissions.length, "submission");
const page = document.body;
add(page, "h1", "", check.exercise);
const statuses = {};
for (const s of check.submissions) statuses[s.status] = (statuses[s.status] || 0) + 1;
add(page, "p", "", plural(check.submissions.length, "submission") + ": " +
    Object.entries(statuses).map(([status, count]) => count + " " + status.replace("-", " "))
      .join(", ") + (check.all ? "; the suite's choices checked too" : "") +
    (check.interrupted ? "; the check was stopped before its end" : ""));

// What the class did: the cases most of it fails, the mistakes it made, each case's count.
add(page, "h2", "", "Failed by most of the class");
const mostly = add(page, "p", summary.mostly_failed.length ? "mostly" : "note",
                   summary.mostly_failed.length ? summary.mostly_failed.join(", ") : "no case");
mostly.id = "mostly-failed";
add(page, "h2", "", "Mistakes found");
if (!summary.mistakes.length) add(page, "p", "note", "none named");
const mistakesTable = add(page, "table", "mistakes");
mistakesTable.id = "class-mistakes";
for (const m of summary.mistakes) {
  const row = add(mistakesTable, "tr");
  row.dataset.mistake = m.name;
  add(row, "td", "", m.name);
  add(row, "td", "count", plural(m.submissions, "submission"));
  add(row, "td", "note", m.hint);
}
add(page, "h2", "", "Cases passed, of " + plural(summary.with_cases, "submission") +
    " whose cases ran");
const counts = add(page, "div", "counts");
counts.id = "case-counts";
for (const c of summary.cases) {
  const item = add(counts, "div");
  item.dataset.case = c.name;
  add(item, "span", summary.mostly_failed.includes(c.name) ? "name mostly" : "name",
      c.name + (c.kind === "suite" ? " (suite)" : ""));
  add(item, "span", "count", c.passed + " of " + c.ran);
  const bar = add(item, "span", "bar");
  add(bar, "span", "passed").style.width = (100 * c.passed) / Math.max(1, c.ran) + "%";
}

// The grid: a row per submission, a column per case.
add(page, "h2", "", "Submissions");
const legend = add(page, "p", "legend note", "Click a cell for its case's report.");
for (const [verdict, text] of [["passed", "passed"], ["wrong-output", "wrong output or status"],
                               ["crashed", "crashed, too long or a limit"],
                               ["check-error", "check error"]]) {
  add(legend, "span", verdict);
  legend.appendChild(document.createTextNode(text));
}
const grid = add(page, "table");
grid.id = "grid";
const head = add(add(grid, "thead"), "tr");
const sortButtons = {};
for (const [key, text] of [["name", "submission"], ["score", "score"]]) {
  const button = add(add(head, "th"), "button", "sort", text);
  button.id = "sort-by-" + key;
  button.addEventListener("click", () => sortRows(key));
  sortButtons[key] = button;
}
for (const name of caseNames) {
  const th = add(head, "th", "case", name);
  if (summary.mostly_failed.includes(name)) th.classList.add("mostly");
}
add(head, "th", "", "mistakes named");
const body = add(grid, "tbody");
const report = add(page, "section");
report.id = "report";
add(report, "p", "note", "Click a cell to see its case's report here.");

check.submissions.forEach((submission, index) => {
  const row = add(body, "tr");
  row.dataset.index = index;
  add(row, "td", "name", submission.name).title = submission.name;
  add(row, "td", "score", submission.score + " / " + submission.max_score);
  if (!submission.has_counts || !submission.cases.length) {
    const td = add(row, "td");
    td.colSpan = Math.max(1, caseNames.length);
    const button = add(td, "button", "problem", submission.status.replace("-", " "));
    button.addEventListener("click", () => showProblem(submission, button));
  } else {
    for (const name of caseNames) {
      const td = add(row, "td", "cell");
      const result = submission.cases.find(c => c.name === name);
      if (!result) continue; // not run: the check was stopped first
      const button = add(td, "button", "cell " + result.verdict,
                         result.verdict === "passed" ? "\u2713" : "\u2717");
      button.title = name + ": " + result.verdict_text;
      button.dataset.case = name;
      button.dataset.verdict = result.verdict;
      button.addEventListener("click", () => showCase(submission, result, button));
    }
  }
  add(row, "td", "named", submission.mistakes.map(m => m.name).join(", "));
});

let sorted = {key: "", descending: false};
function sortRows(key) {
  sorted = {key, descending: sorted.key === key ? !sorted.descending : key === "score"};
  const byName = (a, b) => a.name.localeCompare(b.name);
  const rows = Array.from(body.rows);
  const of = row => check.submissions[Number(row.dataset.index)];
  rows.sort((a, b) => {
    const [x, y] = sorted.descending ? [of(b), of(a)] : [of(a), of(b)];
    return key === "score" ? (x.score - y.score) || byName(of(a), of(b)) : byName(x, y);
  });
  for (const row of rows) body.appendChild(row);
  for (const [k, button] of Object.entries(sortButtons)) {
    button.textContent = (k === "name" ? "submission" : "score") +
        (k === key ? (sorted.descending ? " \u25bc" : " \u25b2") : "");
  }
}

function startReport(button, title) {
  for (const old of document.querySelectorAll("#grid .shown")) old.classList.remove("shown");
  button.classList.add("shown");
  report.replaceChildren();
  const heading = add(report, "h2", "", title);
  heading.id = "report-title";
}
function labelled(label, note) {
  const p = add(report, "p", "", label);
  if (note) add(p, "span", "note", " " + note);
}
function showProblem(submission, button) {
  startReport(button, submission.name);
  add(report, "p", "", submission.status.replace("-", " "));
  if (submission.message) textBlock(report, submission.message, -1, false).id = "report-message";
}
function showCase(submission, result, button) {
  startReport(button, submission.name + ": " + result.name);
  const verdict = add(report, "p", "", result.verdict_text +
      (result.message ? ": " + result.message : ""));
  verdict.id = "report-verdict";
  if (result.mistake) {
    const others = result.same_output.length ? "; " + result.same_output.join(", ") +
        " give the same output here" : "";
    add(report, "p", "", "likely mistake: " + result.hint + " (" + result.mistake + others + ")")
      .id = "report-mistake";
  }
  const at = result.verdict === "passed" ? -1 : firstDifference(result);
  labelled(result.answer_by_answer ? "answers, each after its prompt" : "input");
  textBlock(report, result.input, -1).id = "report-input";
  labelled("expected output", result.output_is_beginning ? "(and then anything)" : "");
  textBlock(report, result.expected, at).id = "report-expected";
  const bytes = new TextEncoder().encode(result.actual).length;
  labelled("actual output", bytes < result.actual_bytes ?
      "(its first " + bytes + " of " + result.actual_bytes + " bytes)" : "");
  textBlock(report, result.actual, at).id = "report-actual";
  if (result.difference) {
    labelled("first difference");
    textBlock(report, result.difference, -1, false).id = "report-difference";
  }
  if (result.standard_error_bytes > 0) {
    labelled("standard error", result.standard_error_bytes > new TextEncoder().encode(result.standard_error).length ?
        "(its first part, of " + result.standard_error_bytes + " bytes)" : "");
    textBlock(report, result.standard_error, -1).id = "report-errors";
  }
  add(report, "p", "note", (result.exit_status === null ? "stopped by the check" :
      "exit status " + result.exit_status) + ", " + result.seconds + " s; " +
      plural(result.points, "point"));
  add(report, "p", "note shown-as",
      "\u21b5 a line break, \u21e5 a tab, \\x1b a control character");
}
</script>
</body>
</html>
)page";

} // namespace

// Writes the complete page to out in one chain; the only input it reads is the CheckResult.
void writeHtml(std::ostream& out, const CheckResult& check)
{
    // The summary is computed here from the same CheckResult, so the page's class figures follow
    // the rules of summarizeClass.
    const ClassSummary summary = summarizeClass(check);
    std::vector<std::string> submissions;
    for (const SubmissionResult& submission : check.submissions) {
        // Each row's score is the Part::Whole score; the page carries no separate part scores.
        submissions.push_back(submissionJson(submission, check.scoreOf(submission, Part::Whole)));
    }
    // pageStart ends inside the data script element and pageEnd begins by closing it, so the
    // object written between them is that element's entire text. interrupted is true for any
    // nonzero stoppedBy.
    out << pageStart
        << object({{"exercise", json(check.exercise)},
                   {"isolation", json(check.isolation)},
                   {"all", flag(check.all)},
                   {"interrupted", flag(check.stoppedBy != 0)},
                   {"summary", summaryJson(summary)},
                   {"submissions", array(submissions)}})
        << pageEnd;
}
