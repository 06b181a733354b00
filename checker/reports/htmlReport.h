#pragma once

#include <ostream>

#include "reports/checkResults.h"

// The check as one page for a browser, whole in itself (its style and script inline, nothing
// fetched, so that it works offline and can be mailed or archived): what the class did, then a
// grid of submissions by cases coloured by verdict, each submission's score and named mistakes,
// its rows sortable by name and by score; clicking a cell shows that case's report. The check's
// results are embedded as JSON that the page's script reads and shows through the DOM's text
// nodes only, so that nothing a program, a compiler or a submission's name brings is ever read
// as HTML.
void writeHtml(std::ostream& out, const CheckResult& check);
