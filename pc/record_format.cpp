// The recording's text file: writing it and reading it back.
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pc/printable.h"
#include "pc/record.h"

namespace vyx::pc {

namespace {

// format_header writes this word and VERSION as the opening line, and Reader::line accepts no
// setting or event before it has read them back. The messages there spell out 'vyx-recording 1'
// and version 1 as text, so they have to change along with these constants.
constexpr std::string_view MAGIC = "vyx-recording";
constexpr int VERSION = 1;
constexpr uint64_t DAY_NS = 24ull * 3600 * NS_PER_SECOND;
// Times are seconds with up to nine decimals; ten digits of seconds are
// more than three centuries, and keep every time inside 64 bits.
constexpr size_t MAX_SECOND_DIGITS = 10;

// A word of the file quoted in a message: at most this many of its bytes.
constexpr size_t QUOTED_MAX = 40;

// The index is the button number kept in InputEvent::a. Writing and reading share this table, and
// the bound 3 in button_number and in format_event stands for its length.
constexpr const char* BUTTON_NAMES[] = {"left", "right", "middle"};

// ---------------------------------------------------------------- writing

std::string hex(unsigned value, int digits) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string s(static_cast<size_t>(digits), '0');
    // Filled from the last digit backwards, four bits a step, so short values keep their leading
    // zeros and bits beyond the asked digits are dropped: 3 in two digits is "03".
    for (int i = digits - 1; i >= 0; --i, value >>= 4) s[static_cast<size_t>(i)] = DIGITS[value & 0xF];
    return s;
}

// Works in whole numbers, so no nanosecond is lost to rounding. The zero padding carries the
// value: 1020000000 ns must become "1.020000000", because parse_seconds would read "1.20000000" as
// 1.2 s.
std::string seconds(uint64_t ns) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%llu.%09llu", static_cast<unsigned long long>(ns / NS_PER_SECOND),
                  static_cast<unsigned long long>(ns % NS_PER_SECOND));
    return buf;
}

std::string clock_time(uint64_t ns) {
    uint64_t s = ns / NS_PER_SECOND;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", unsigned(s / 3600), unsigned(s / 60 % 60), unsigned(s % 60));
    std::string out = buf;
    // The fraction is borrowed from seconds(), from its point on, and appears only when there is
    // one: eight hours and a half second gives "08:00:00.500000000", a form parse_clock takes
    // back.
    if (ns % NS_PER_SECOND != 0) out += seconds(ns).substr(seconds(ns).find('.'));
    return out;
}

// Names of the keys whose words people cannot read, for the comment after
// a key event.
struct KeyName {
    uint8_t scan;
    const char* name;
};
constexpr KeyName SCAN_NAMES[] = {
    {0x01, "Esc"},  {0x0E, "Backspace"}, {0x0F, "Tab"},   {0x1C, "Enter"}, {0x39, "Space"},
    {0x3B, "F1"},   {0x3C, "F2"},        {0x3D, "F3"},    {0x3E, "F4"},    {0x3F, "F5"},
    {0x40, "F6"},   {0x41, "F7"},        {0x42, "F8"},    {0x43, "F9"},    {0x44, "F10"},
    {0x47, "Home"}, {0x48, "Up"},        {0x49, "PgUp"},  {0x4B, "Left"},  {0x4D, "Right"},
    {0x4F, "End"},  {0x50, "Down"},      {0x51, "PgDn"},  {0x52, "Ins"},   {0x53, "Del"},
    {0x85, "F11"},  {0x86, "F12"},
};

const char* scan_name(uint8_t scan) {
    for (const KeyName& k : SCAN_NAMES)
        if (k.scan == scan) return k.name;
    return nullptr;
}

// The order of the tests decides the name. Enter (1C0D) has character 13, so the key table must be
// asked before the Ctrl letters or it would read "Ctrl-M"; 1E01 has no entry in the table and
// becomes "Ctrl-A". Character E0 marks the grey keys, so 48E0 is "grey Up". A word that fits
// nowhere gives an empty string, and format_event then writes no comment.
std::string key_comment(uint16_t word) {
    uint8_t scan = static_cast<uint8_t>(word >> 8), ch = static_cast<uint8_t>(word);
    const char* name = scan_name(scan);
    if (ch == ' ') return "Space";
    if (ch > 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch));
    if (name != nullptr && (ch == 0 || ch == 0xE0 || ch < 0x20 || ch == 0x7F))
        return std::string(ch == 0xE0 ? "grey " : "") + name;
    if (ch >= 1 && ch <= 26) return std::string("Ctrl-") + static_cast<char>('A' + ch - 1);
    return {};
}

// ---------------------------------------------------------------- reading

// The words of a line, up to a word that starts a comment.
std::vector<std::string_view> words_of(std::string_view line) {
    // The words are views into the caller's text and must not outlive it.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A '#' counts only here, at the start of a word; inside one, as in "a#b", it is an
        // ordinary character. The length is tested first because blanks may run to the end of the
        // line.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be the number: from_chars stops at the first character it cannot use, so
// "12x" is caught by comparing the end, and a value too large for a long by the error code. On
// false, `out` may already hold an out-of-range value, so callers must not use it.
bool parse_int(std::string_view s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// Takes exactly `digits` digits in either case. A "0x" prefix fails, since from_chars stops at the
// x.
bool parse_hex(std::string_view s, size_t digits, unsigned& out) {
    if (s.size() != digits) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

// An empty string is false, which is how parse_seconds refuses ".5" and "5.". It also keeps out
// the minus sign that from_chars accepts for signed numbers.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string quoted(std::string_view word) { return "'" + cut(word, QUOTED_MAX) + "'"; }

// "12.5" or "12.500000000": seconds with up to nine decimals.
bool parse_seconds(std::string_view s, uint64_t& ns) {
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    // The test for npos matters: npos + 1 wraps to 0, and "12" would otherwise get "12" as its
    // fraction too.
    std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    if (!all_digits(whole) || whole.size() > MAX_SECOND_DIGITS) return false;
    if (dot != std::string_view::npos && (!all_digits(fraction) || fraction.size() > 9)) return false;
    uint64_t value = 0;
    for (char c : whole) value = value * 10 + static_cast<uint64_t>(c - '0');
    uint64_t part = 0;
    // Runs over nine places whatever the text has, filling with zeros, so the result is in
    // nanoseconds: for "12.5" the part is 500000000 and the time 12500000000.
    for (size_t i = 0; i < 9; ++i) part = part * 10 + (i < fraction.size() ? static_cast<uint64_t>(fraction[i] - '0') : 0);
    ns = value * NS_PER_SECOND + part;
    return true;
}

// "08:00:00" or "23:59:59.5".
bool parse_clock(std::string_view s, uint64_t& ns) {
    // The length is checked first, so the two colons and the substrings below lie inside the text.
    if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
    long h = 0, m = 0;
    uint64_t sec = 0;
    if (!parse_int(s.substr(0, 2), 0, 23, h) || !parse_int(s.substr(3, 2), 0, 59, m)) return false;
    // The seconds need two digits before any point, so "08:00:5.25" is refused, and 60 is too
    // large. Only then does parse_seconds' result count.
    std::string_view rest = s.substr(6);
    if (rest.size() < 2 || (rest.size() > 2 && rest[2] != '.') || !parse_seconds(rest, sec) ||
        sec >= 60 * NS_PER_SECOND)
        return false;
    ns = (static_cast<uint64_t>(h) * 3600 + static_cast<uint64_t>(m) * 60) * NS_PER_SECOND + sec;
    return ns < DAY_NS;
}

int button_number(std::string_view name) {
    for (int b = 0; b < 3; ++b)
        if (name == BUTTON_NAMES[b]) return b;
    return -1;
}

// The state of one reading, fed a line at a time. It moves from the opening line to the settings,
// then to the events, and never back; the first line that returns false ends the reading, with
// `error` set. Whatever `rec` holds by then is dropped by parse_recording.
struct Reader {
    Recording rec;
    std::string error;
    size_t line_no = 0;
    bool seen_magic = false, in_events = false, ended = false;
    std::vector<std::string> settings_seen;

    // Returns false so that a check can set the message and leave in one statement. Blank and
    // comment lines are counted in line_no as well, so the number matches what a text editor
    // shows.
    bool fail(const std::string& what) {
        error = "line " + std::to_string(line_no) + ": " + what;
        return false;
    }

    bool setting(const std::vector<std::string_view>& w, std::string_view line);
    bool event(const std::vector<std::string_view>& w);
    // w[1] is the kind, the arguments follow.
    bool event_kind(InputEvent& e, const std::vector<std::string_view>& w);
    bool line(std::string_view text);
};

// Needs at least one word, which line() ensures. The settings may come in any order and none is
// required: one left out keeps its default in Recording or Config. An unknown name is an error, so
// a misspelt setting does not pass unnoticed.
bool Reader::setting(const std::vector<std::string_view>& w, std::string_view line) {
    std::string name(w[0]);
    if (name == "events") {
        if (w.size() != 1) return fail("'events' stands alone on its line");
        in_events = true;
        return true;
    }
    for (const std::string& seen : settings_seen)
        if (seen == name) return fail(quoted(name) + " is set twice");
    settings_seen.push_back(name);
    // Handled before the check for one value, because the name may hold blanks or be missing. It
    // is taken from the raw line and not from the words, so a '#' in it stays part of the name.
    if (name == "program") {
        // The rest of the line, as written.
        size_t at = line.find("program") + 7;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        rec.program = std::string(line.substr(at));
        while (!rec.program.empty() && (rec.program.back() == ' ' || rec.program.back() == '\r'))
            rec.program.pop_back();
        return true;
    }
    if (w.size() != 2) return fail(quoted(name) + " takes one value");
    std::string_view v = w[1];
    if (name == "adapter") {
        if (!parse_adapter(std::string(v), rec.machine.adapter))
            return fail("adapter " + quoted(v) + " is not mda, cga, ega, vga or mcga");
    } else if (name == "mouse") {
        if (v != "on" && v != "off") return fail("mouse is on or off, not " + quoted(v) + "");
        rec.machine.mouse = v == "on";
    } else if (name == "start-mode") {
        unsigned mode = 0;
        // -1 stands for the default here, and format_header turns any negative mode back into that
        // word.
        if (v == "default") rec.machine.start_mode = -1;
        else if (parse_hex(v, 2, mode)) rec.machine.start_mode = static_cast<int>(mode);
        else return fail("start-mode is 'default' or two hex digits, not " + quoted(v) + "");
    } else if (name == "time-of-day") {
        if (!parse_clock(v, rec.machine.start_time_of_day_ns))
            return fail("time-of-day is HH:MM:SS, not " + quoted(v) + "");
    } else if (name == "date") {
        // The calendar time of the PC's first midnight, in seconds since
        // 1970-01-01 00:00 UTC: what the program's time() counts from.
        int64_t date = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), date);
        if (!all_digits(v) || ec != std::errc() || end != v.data() + v.size() || date > 253402300799LL)
            return fail("date is the seconds since 1970 of the first midnight, not " + quoted(v));
        rec.machine.start_date_s = date;
    } else if (name == "stdin") {
        if (v != "console" && v != "redirected")
            return fail("stdin is console or redirected, not " + quoted(v) + "");
        rec.stdin_redirected = v == "redirected";
    } else if (name == "stdout") {
        if (v != "console" && v != "file") return fail("stdout is console or file, not '" + std::string(v) + "'");
        rec.machine.stdout_console = v == "console" ? 1 : 0;
    } else {
        return fail("unknown setting " + quoted(name));
    }
    return true;
}

bool Reader::event(const std::vector<std::string_view>& w) {
    if (ended) return fail("nothing may follow the 'end' event");
    InputEvent e;
    if (!parse_seconds(w[0], e.at_ns)) return fail(quoted(w[0]) + " is not a time in seconds");
    // Equal times are allowed and keep the order of the file. The replay looks only at the front
    // of its queues, so an event placed ahead of an earlier one would hold that one back.
    if (!rec.events.empty() && e.at_ns < rec.events.back().at_ns)
        return fail("time " + cut(w[0], QUOTED_MAX) + " is before the previous event's");
    size_t k = 1;  // the kind's word
    if (w.size() > 1 && (w[1] == "input" || w[1] == "clock")) {
        e.moment = w[1] == "input" ? Moment::INPUT : Moment::CLOCK;
        k = 2;
    } else if (w.size() > 1 && !w[1].empty() && w[1][0] == '+') {
        long polls = 0;
        std::string_view n = w[1].substr(1);
        // A lone "+" leaves an empty string, which all_digits refuses; "+12" gives 12 polls.
        if (!all_digits(n) || !parse_int(n, 0, LONG_MAX, polls))
            return fail(quoted(w[1]) + " is not a count of polls (+ and a number)");
        e.moment = Moment::BUSY;
        e.busy_polls = static_cast<uint64_t>(polls);
        k = 2;
    }
    if (w.size() <= k) return fail("a time with no event");
    // Starts one word before the kind, so that the kind is at index 1 with or without a moment.
    // "1.0 input cell 4 10" passes on "input cell 4 10", and "1.0 cell 4 10" passes on all four of
    // its words.
    std::vector<std::string_view> rest(w.begin() + static_cast<long>(k) - 1, w.end());
    return event_kind(e, rest);
}

bool Reader::event_kind(InputEvent& e, const std::vector<std::string_view>& w) {
    std::string kind(w[1]);
    // event() hands over at least two words, so this cannot wrap below zero.
    const size_t args = w.size() - 2;
    // Has to succeed before w[2] or w[3] is looked at, since nothing else ensures that those words
    // exist.
    auto wants = [&](size_t n, const char* what) {
        return args == n ? true : fail("'" + kind + "' takes " + what);
    };
    long a = 0, b = 0;
    unsigned u = 0;
    if (kind == "key") {
        if (!wants(1, "a keystroke word (four hex digits)")) return false;
        if (!parse_hex(w[2], 4, u)) return fail(quoted(w[2]) + " is not four hex digits");
        e.kind = InputKind::KEY;
        e.a = static_cast<int>(u);
    } else if (kind == "cell" || kind == "move") {
        const bool cell = kind == "cell";
        if (!wants(2, cell ? "a row and a column" : "an x and a y")) return false;
        // Both ranges fit an int, so the casts below lose nothing. A move may be negative, a cell
        // may not.
        const long lo = cell ? 0 : INT16_MIN, hi = cell ? 255 : INT16_MAX;
        if (!parse_int(w[2], lo, hi, a) || !parse_int(w[3], lo, hi, b))
            return fail("'" + kind + "' takes numbers from " + std::to_string(lo) + " to " + std::to_string(hi));
        e.kind = cell ? InputKind::MOUSE_CELL : InputKind::MOUSE_MOVE;
        e.a = static_cast<int>(a);
        e.b = static_cast<int>(b);
    } else if (kind == "press" || kind == "release") {
        if (!wants(1, "a button: left, right or middle")) return false;
        e.a = button_number(w[2]);
        if (e.a < 0) return fail(quoted(w[2]) + " is not left, right or middle");
        e.kind = kind == "press" ? InputKind::PRESS : InputKind::RELEASE;
    } else if (kind == "stdin") {
        if (!wants(1, "a byte (two hex digits) or 'end'")) return false;
        if (w[2] == "end") {
            e.kind = InputKind::STDIN_END;
        } else {
            if (!parse_hex(w[2], 2, u)) return fail(quoted(w[2]) + " is not two hex digits or 'end'");
            e.kind = InputKind::STDIN_BYTE;
            e.a = static_cast<int>(u);
        }
    } else if (kind == "stop") {
        if (!wants(1, "a signal number")) return false;
        if (!parse_int(w[2], 1, 64, a)) return fail(quoted(w[2]) + " is not a signal number (1-64)");
        e.kind = InputKind::STOP;
        e.a = static_cast<int>(a);
    } else if (kind == "end") {
        if (args > 1) return fail("'end' takes at most an exit status");
        e.kind = InputKind::END;
        // -1 means that the status is not known. session_powered_off notes such an end, and
        // describe_divergence then compares no status.
        e.a = -1;
        if (args == 1) {
            if (!parse_int(w[2], 0, 255, a)) return fail(quoted(w[2]) + " is not an exit status (0-255)");
            e.a = static_cast<int>(a);
        }
        ended = true;
    } else {
        return fail("unknown event " + quoted(kind));
    }
    // Reached only when every check has passed, so a refused line leaves no half-filled event
    // behind.
    rec.events.push_back(e);
    return true;
}

bool Reader::line(std::string_view text) {
    // Lets files with CR LF line ends be read; otherwise the CR would stick to the last word and
    // "events" would not be recognised.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::vector<std::string_view> w = words_of(text);
    // Blank and comment lines pass in every state, even before the opening line and after 'end'.
    if (w.empty()) return true;
    if (!seen_magic) {
        long version = 0;
        if (w.size() != 2 || w[0] != MAGIC) return fail("not a recording: the first line is 'vyx-recording 1'");
        if (!parse_int(w[1], 0, 1'000'000, version) || version != VERSION)
            return fail("version " + cut(w[1], QUOTED_MAX) + " of the recording format is not known (this is version 1)");
        seen_magic = true;
        return true;
    }
    return in_events ? event(w) : setting(w, text);
}

}  // namespace

// ---------------------------------------------------------------- the public side

std::string format_header(const Recording& r) {
    std::string out = std::string(MAGIC) + " " + std::to_string(VERSION) + "\n";
    out += std::string("adapter ") + adapter_name(r.machine.adapter) + "\n";
    out += std::string("mouse ") + (r.machine.mouse ? "on" : "off") + "\n";
    // Masked to a byte and padded because parse_hex insists on exactly two digits: mode 3 is
    // written "03".
    out += "start-mode " +
           (r.machine.start_mode < 0 ? std::string("default") : hex(static_cast<unsigned>(r.machine.start_mode) & 0xFF, 2)) +
           "\n";
    // parse_clock takes only times below one day, so the value is wrapped: 90000 seconds is
    // written as 01:00:00.
    out += "time-of-day " + clock_time(r.machine.start_time_of_day_ns % DAY_NS) + "\n";
    // Written only when it is not DOS's first day, the headless start, so a
    // headless recording reads as it always did.
    if (r.machine.start_date_s != Config{}.start_date_s) out += "date " + std::to_string(r.machine.start_date_s) + "\n";
    out += std::string("stdin ") + (r.stdin_redirected ? "redirected" : "console") + "\n";
    if (r.machine.stdout_console >= 0)
        out += std::string("stdout ") + (r.machine.stdout_console == 1 ? "console" : "file") + "\n";
    if (!r.program.empty()) out += "program " + r.program + "\n";
    // Has to come last, since the reader takes each line after it as an event.
    out += "events\n";
    return out;
}

// Writes the parts in the order in which Reader::event takes them: time, moment, kind, arguments.
// Release of button 0 at 1020000000 ns, 12 polls after the last wait, gives "1.020000000 +12
// release left".
std::string format_event(const InputEvent& e) {
    std::string out = seconds(e.at_ns) + " ";
    switch (e.moment) {
        case Moment::ANY: break;
        case Moment::INPUT: out += "input "; break;
        case Moment::CLOCK: out += "clock "; break;
        case Moment::BUSY: out += "+" + std::to_string(e.busy_polls) + " "; break;
    }
    auto button = [](int b) { return b >= 0 && b < 3 ? BUTTON_NAMES[b] : "?"; };
    switch (e.kind) {
        case InputKind::KEY: {
            out += "key " + hex(static_cast<unsigned>(e.a) & 0xFFFF, 4);
            std::string name = key_comment(static_cast<uint16_t>(e.a));
            // For people only: words_of stops at the '#', so the name is never read back, even
            // when the key itself is '#'.
            if (!name.empty()) out += " # " + name;
            break;
        }
        case InputKind::MOUSE_CELL: out += "cell " + std::to_string(e.a) + " " + std::to_string(e.b); break;
        case InputKind::MOUSE_MOVE: out += "move " + std::to_string(e.a) + " " + std::to_string(e.b); break;
        case InputKind::PRESS: out += std::string("press ") + button(e.a); break;
        case InputKind::RELEASE: out += std::string("release ") + button(e.a); break;
        case InputKind::STDIN_BYTE: out += "stdin " + hex(static_cast<unsigned>(e.a) & 0xFF, 2); break;
        case InputKind::STDIN_END: out += "stdin end"; break;
        case InputKind::STOP: out += "stop " + std::to_string(e.a); break;
        case InputKind::END: out += e.a < 0 ? std::string("end") : "end " + std::to_string(e.a); break;
    }
    return out + "\n";
}

// The events are written as they stand, so they must already be in time order with any END last,
// or parse_recording will refuse the text.
std::string format_recording(const Recording& r) {
    std::string out = format_header(r);
    for (const InputEvent& e : r.events) out += format_event(e);
    return out;
}

std::optional<Recording> parse_recording(std::string_view text, std::string& error) {
    Reader reader;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack its newline.
        if (end == std::string_view::npos) end = text.size();
        ++reader.line_no;
        if (!reader.line(text.substr(at, end - at))) {
            error = reader.error;
            return std::nullopt;
        }
        at = end + 1;
    }
    ++reader.line_no;
    if (!reader.seen_magic) {
        error = "line " + std::to_string(reader.line_no) + ": the file is empty, not a recording";
        return std::nullopt;
    }
    if (!reader.in_events) {
        error = "line " + std::to_string(reader.line_no) + ": the file ends before its 'events' line";
        return std::nullopt;
    }
    // An 'end' event is not asked for, so a recording that was cut off between two lines can still
    // be replayed. The move is explicit because returning a member would otherwise copy all the
    // events.
    return std::move(reader.rec);
}

}  // namespace vyx::pc
