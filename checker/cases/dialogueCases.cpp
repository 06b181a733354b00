/*
 * Turns the text of a cases file into its known mistakes and dialogue cases, and turns a text back
 * into its quoted form. The reader first joins each indented line onto the logical line above it.
 * It then feeds the logical lines one by one to a small state machine: takeLine separates
 * file-level lines (define, mistake, hints, case starts) from a case's fields, and the flags
 * inCase, awaitingAnswer and hasOutput decide which field may come next. Every VALUE passes
 * through value and quoted, which expand defined names and escapes. A broken rule throws
 * CasesFileError naming the file, and the line everywhere except for an undeclared mistake in a
 * gives line.
 */
#include "cases/dialogueCases.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Reads the values and keywords of one cases file, line by line.
class CasesReader {
  public:
    // A reader holds the state of one read (the defines, the file built so far and the current
    // case's flags), so parseCasesFile makes a new one for each text.
    explicit CasesReader(std::string originName) : origin(std::move(originName)) {}

    CasesFile read(const std::string& text)
    {
        std::istringstream lines(text);
        std::string line;
        std::vector<std::string> logical; // lines with their continuations joined
        std::vector<int> lineNumbers;
        int number = 0;
        // The first pass turns physical lines into logical ones. Each logical line keeps the
        // number of its first physical line, so an error in a joined value names the line where it
        // began.
        while (std::getline(lines, line)) {
            ++number;
            // Lines ending in CRLF read like LF ones; without this, the carriage return would stay
            // at the end of the keyword or value.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // An indented line continues the logical line above it. Indented blank lines and
            // indented comments are dropped, even before the first logical line; any other
            // indented line with nothing above it is an error.
            if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
                const std::size_t start = line.find_first_not_of(" \t");
                if (start == std::string::npos) {
                    continue; // a blank line
                }
                if (logical.empty() || line[start] == '#') {
                    if (line[start] == '#') {
                        continue;
                    }
                    fail(number, "a continuation line with nothing to continue");
                }
                // The pieces are joined with one space, which value reads as the gap between two
                // tokens: a line ending in GREETING followed by a continuation "!" gives the
                // tokens GREETING and "!".
                logical.back() += ' ';
                logical.back().append(line, start);
                continue;
            }
            // A # starts a comment only as the first non-blank character of a line.
            if (line.empty() || line[0] == '#') {
                continue;
            }
            logical.push_back(line);
            lineNumbers.push_back(number);
        }
        // The second pass starts only once all joining is done, so takeLine always sees a whole
        // value.
        for (std::size_t i = 0; i < logical.size(); ++i) {
            takeLine(lineNumbers[i], logical[i]);
        }
        // Closes the last case. Its errors carry the file's last physical line number, because no
        // later line exists.
        finishCase(number);
        // This check runs after all lines are read, so its error names the case rather than a
        // line.
        for (const DialogueCase& dialogueCase : file.cases) {
            for (const auto& [mistake, output] : dialogueCase.mistakeOutputs) {
                if (!isDeclared(mistake)) {
                    throw CasesFileError(origin + ": " + dialogueCase.name + ": the mistake " +
                                         mistake + " is not declared");
                }
            }
        }
        return file;
    }

  private:
    std::string origin;
    std::map<std::string, std::string> defines;
    CasesFile file;
    // A reference into file, so the cases pushed here end up in the returned CasesFile.
    std::vector<DialogueCase>& cases = file.cases;
    // Once the first case line sets inCase, it stays true for every later line: finishCase clears
    // it only just before startCase sets it again, or at the end of the read. awaitingAnswer holds
    // between a prompt and its answer, and hasOutput holds once output or output-begins has been
    // read.
    bool inCase = false;
    bool awaitingAnswer = false;
    bool hasOutput = false;

    [[noreturn]] void fail(int line, const std::string& problem) const
    {
        throw CasesFileError(origin + ":" + std::to_string(line) + ": " + problem);
    }

    void takeLine(int line, const std::string& text)
    {
        // The keyword is everything before the first space and rest is everything after it; a line
        // with no space is a keyword with an empty rest.
        const std::size_t blank = text.find(' ');
        const std::string keyword = text.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : text.substr(blank + 1);
        // define is taken anywhere, inside a case too. Its value is expanded now, so it can use
        // only names defined above it. Defining a name again replaces its text for later lines,
        // while earlier values keep the old text.
        if (keyword == "define") {
            const std::size_t nameEnd = rest.find(' ');
            const std::string name = rest.substr(0, nameEnd);
            if (!isName(name) || nameEnd == std::string::npos) {
                fail(line, "define needs a name and a value");
            }
            defines[name] = value(line, rest.substr(nameEnd + 1));
        } else if (keyword == "mistake" && !inCase) {
            declareMistake(line, rest);
        } else if ((keyword == "hint-c" || keyword == "hint-python") && !inCase) {
            addLanguageHint(line, keyword.substr(5), rest);
        } else if (keyword == "case" || keyword == "conversation") {
            finishCase(line);
            startCase(line, rest, keyword == "conversation");
        } else if (!inCase) {
            fail(line, "\"" + keyword + "\" outside a case");
        } else {
            takeField(line, keyword, rest);
        }
    }

    // Mistake names are unique, and file.mistakes keeps them in the order they were declared.
    void declareMistake(int line, const std::string& rest)
    {
        const std::size_t nameEnd = rest.find(' ');
        const std::string name = rest.substr(0, nameEnd);
        if (!isName(name) || nameEnd == std::string::npos) {
            fail(line, "mistake needs a name and a hint");
        }
        if (isDeclared(name)) {
            fail(line, "a second mistake named " + name);
        }
        file.mistakes.push_back({name, value(line, rest.substr(nameEnd + 1))});
    }

    // language is "c" or "python", cut from the keyword after "hint-". The mistake must be
    // declared on an earlier line, and each language may give only one hint per mistake.
    void addLanguageHint(int line, const std::string& language, const std::string& rest)
    {
        const std::size_t nameEnd = rest.find(' ');
        const std::string name = rest.substr(0, nameEnd);
        if (!isName(name) || nameEnd == std::string::npos) {
            fail(line, "hint-" + language + " needs a mistake's name and a hint");
        }
        for (KnownMistake& mistake : file.mistakes) {
            if (mistake.name != name) {
                continue;
            }
            for (const auto& [known, hint] : mistake.languageHints) {
                if (known == language) {
                    fail(line, "a second hint-" + language + " for " + name);
                }
            }
            mistake.languageHints.emplace_back(language, value(line, rest.substr(nameEnd + 1)));
            return;
        }
        fail(line, "hint-" + language + " for " + name + ", which is not declared above it");
    }

    bool isDeclared(const std::string& name) const
    {
        for (const KnownMistake& mistake : file.mistakes) {
            if (mistake.name == name) {
                return true;
            }
        }
        return false;
    }

    // The line must hold exactly a name and a kind, split on any whitespace; a third word is
    // refused. Case names are unique in the file. The new case starts with the defaults of
    // DialogueCase (status 0, 1 point) and with fresh flags.
    void startCase(int line, const std::string& rest, bool conversation)
    {
        std::istringstream words(rest);
        std::string name;
        std::string kind;
        std::string extra;
        words >> name >> kind;
        if (!isName(name) || (kind != "exercise" && kind != "suite") || (words >> extra)) {
            fail(line, "expected: case|conversation NAME exercise|suite");
        }
        for (const DialogueCase& earlier : cases) {
            if (earlier.name == name) {
                fail(line, "a second case named " + name);
            }
        }
        DialogueCase started;
        started.name = name;
        started.fixedByExercise = kind == "exercise";
        started.answerByAnswer = conversation;
        cases.push_back(started);
        inCase = true;
        awaitingAnswer = false;
        hasOutput = false;
    }

    // The order a case's fields must follow: input only in a piped case; prompts only in a
    // conversation, each answered before the next prompt and all of them before the output; one
    // output or output-begins, not between a prompt and its answer; gives only after the output. A
    // repeated input, status or points replaces the earlier one.
    void takeField(int line, const std::string& keyword, const std::string& rest)
    {
        DialogueCase& current = cases.back();
        if (keyword == "input" && !current.answerByAnswer) {
            current.input = value(line, rest);
        } else if (keyword == "prompt" && current.answerByAnswer && !awaitingAnswer && !hasOutput) {
            current.turns.push_back({value(line, rest), ""});
            awaitingAnswer = true;
        } else if (keyword == "answer" && awaitingAnswer) {
            current.turns.back().answer = value(line, rest);
            awaitingAnswer = false;
        } else if ((keyword == "output" || keyword == "output-begins") && !awaitingAnswer &&
                   !hasOutput) {
            current.output = value(line, rest);
            current.outputIsBeginning = keyword == "output-begins";
            hasOutput = true;
        } else if (keyword == "status" && isNumber(rest)) {
            current.status = std::stoi(rest);
        } else if (keyword == "points" && isNumber(rest)) {
            current.points = std::stoi(rest);
        } else if (keyword == "gives" && hasOutput) {
            const std::size_t nameEnd = rest.find(' ');
            const std::string name = rest.substr(0, nameEnd);
            if (!isName(name) || nameEnd == std::string::npos) {
                fail(line, "gives needs a mistake's name and the output it gives");
            }
            current.mistakeOutputs.emplace_back(name, value(line, rest.substr(nameEnd + 1)));
        } else {
            fail(line, "\"" + keyword + "\" does not belong here");
        }
    }

    // A case is complete when no prompt is waiting for its answer and it has an output. line is
    // the number of the line that closed it.
    void finishCase(int line)
    {
        if (!inCase) {
            return;
        }
        if (awaitingAnswer) {
            fail(line, cases.back().name + ": a prompt without its answer");
        }
        if (!hasOutput) {
            fail(line, cases.back().name + ": no output");
        }
        inCase = false;
    }

    static bool isName(const std::string& word)
    {
        if (word.empty()) {
            return false;
        }
        for (const char c : word) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
                return false;
            }
        }
        return true;
    }

    // One to three digits, so 0 to 999, with leading zeros allowed ("007" is 7).
    static bool isNumber(const std::string& word)
    {
        if (word.empty() || word.size() > 3) {
            return false;
        }
        for (const char c : word) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        return true;
    }

    // Joins the quoted texts and defined names of a value.
    std::string value(int line, const std::string& text) const
    {
        // Tokens are separated only by spaces. With define Q "?", the value "Age" Q gives Age?,
        // and an empty value gives an empty text.
        std::string joined;
        std::size_t at = 0;
        while (true) {
            at = text.find_first_not_of(' ', at);
            if (at == std::string::npos) {
                return joined;
            }
            if (text[at] == '"') {
                at = quoted(line, text, at + 1, joined);
                continue;
            }
            // A name token runs to the next space. At the end of the text, end is npos, so substr
            // takes the rest, and the next search, starting from npos, ends the loop.
            const std::size_t end = text.find(' ', at);
            const std::string name = text.substr(at, end - at);
            const auto defined = defines.find(name);
            if (defined == defines.end()) {
                fail(line, "\"" + name + "\" is not defined");
            }
            joined += defined->second;
            at = end;
        }
    }

    // Reads a quoted text that starts at `at`, after its opening quote; returns the position
    // after its closing quote.
    std::size_t quoted(int line, const std::string& text, std::size_t at, std::string& into) const
    {
        while (at < text.size() && text[at] != '"') {
            if (text[at] != '\\') {
                into += text[at++];
                continue;
            }
            // A backslash as the last character leaves the loop with at at the end, which the
            // check below reports as an unclosed text.
            if (++at >= text.size()) {
                break;
            }
            const char escape = text[at++];
            switch (escape) {
            case 'n':
                into += '\n';
                break;
            case 't':
                into += '\t';
                break;
            case 'r':
                into += '\r';
                break;
            case '\\':
            case '"':
                into += escape;
                break;
            case 'x':
                // Exactly two hex digits, in either case: \x0a becomes the byte 10, and a single
                // digit followed by the closing quote is refused.
                if (at + 2 > text.size() || !std::isxdigit(static_cast<unsigned char>(text[at])) ||
                    !std::isxdigit(static_cast<unsigned char>(text[at + 1]))) {
                    fail(line, "\\x needs two hexadecimal digits");
                }
                into += static_cast<char>(std::stoi(text.substr(at, 2), nullptr, 16));
                at += 2;
                break;
            default:
                fail(line, std::string("unknown escape \\") + escape);
            }
        }
        if (at >= text.size()) {
            fail(line, "a text without its closing quote");
        }
        return at + 1;
    }
};

} // namespace

// A fresh reader for each text, since a reader keeps the state of one read.
CasesFile parseCasesFile(const std::string& text, const std::string& origin)
{
    return CasesReader(origin).read(text);
}

std::vector<DialogueCase> parseDialogueCases(const std::string& text, const std::string& origin)
{
    return parseCasesFile(text, origin).cases;
}

CasesFile readCasesFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are; read itself strips a carriage return before each
    // line end.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw CasesFileError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parseCasesFile(text.str(), path);
}

std::vector<DialogueCase> readDialogueCases(const std::string& path)
{
    // Keeps only the cases and drops the known mistakes.
    return readCasesFile(path).cases;
}

// A piped case never has turns and a conversation never has input, because takeField refuses both,
// so the result is one or the other: answers "x\n" and "7\n" give "x\n7\n".
std::string allInputOf(const DialogueCase& dialogueCase)
{
    std::string input = dialogueCase.input;
    for (const Turn& turn : dialogueCase.turns) {
        input += turn.answer;
    }
    return input;
}

// Writes exactly the escapes that quoted reads, so the result, read back as a value, gives the
// same bytes. Other bytes below 0x20, and bytes from 0x7f up, become \x with two lowercase hex
// digits: the byte 0xe9 becomes \xe9.
std::string quotedText(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            quoted += "\\x";
            quoted += digits[byte >> 4];
            quoted += digits[byte & 0x0f];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}
