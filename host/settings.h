// The platform settings: the environment variables that choose the host and
// describe the emulated PC and what is made of a session (recordings, frame
// logs, screenshots). One table holds them all, with the values each takes,
// its default and what it does; one reader gives a setting's value; one
// format says a value that is refused. Every host, the renderer's font
// lookup and the tools go through here, and README's settings table is this
// table written out.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace vyx::host::settings {

// The names, for the code that reads a setting and for the tools that set
// one for the program they start.
inline constexpr char HOST[] = "VYX_HOST";
inline constexpr char ADAPTER[] = "VYX_ADAPTER";
inline constexpr char MOUSE[] = "VYX_MOUSE";
inline constexpr char SNAPSHOT[] = "VYX_SNAPSHOT";
inline constexpr char SNAPSHOT_FORMATS[] = "VYX_SNAPSHOT_FORMATS";
inline constexpr char SNAPSHOT_SCRIPT[] = "VYX_SNAPSHOT_SCRIPT";
inline constexpr char SNAPSHOT_PREFIX[] = "VYX_SNAPSHOT_PREFIX";
inline constexpr char PALETTE[] = "VYX_PALETTE";
inline constexpr char RECORD[] = "VYX_RECORD";
inline constexpr char REPLAY[] = "VYX_REPLAY";
inline constexpr char FRAMES[] = "VYX_FRAMES";
inline constexpr char STDOUT[] = "VYX_STDOUT";
inline constexpr char ESCDELAY[] = "VYX_ESCDELAY";
inline constexpr char WINDOW_SCALE[] = "VYX_WINDOW_SCALE";
inline constexpr char WINDOW_ASPECT[] = "VYX_WINDOW_ASPECT";
inline constexpr char FONT_DIR[] = "VYX_FONT_DIR";

struct Setting {
    const char* name;
    // What it takes and its default, as README's settings table says them.
    const char* values;
    const char* fallback;
    // What it does.
    const char* what;
    // For a setting that takes one of a few words: the words, in the order
    // `values` names them (null-terminated), and what is done instead of a
    // value that is none of them; null for any other setting.
    const char* const* words;
    const char* instead;
    // Whether the words are taken in any case ("VGA" as "vga").
    bool any_case;
};

// Every setting, in the order README lists them.
std::span<const Setting> table();
// The setting of that name. A name the table does not hold is a fault of
// the code that asks: it is said and the process aborts.
const Setting& find(std::string_view name);

// The setting's value: null when it is unset or empty (an empty value is
// the default, as unset).
const char* value(const char* name);

// A variable of the environment the hosts look at that is not a setting of
// theirs (TERM, DISPLAY ...): null when it is unset or empty.
const char* environment(const char* name);

// For a setting of words: the word given, in the table's spelling, or ""
// when it is unset. A value that is none of its words gives "" too, and is
// said (once) by `refuse` with the table's `instead`.
std::string_view word(const char* name);
// Says every refused value of a setting of words at once: called before a
// host takes the terminal, so that the messages are seen, whichever part
// reads the setting later (and whichever host is chosen).
void check_words();
// The words of a setting as a message lists them: "a, b or c".
std::string words_said(const Setting& setting);

// For a setting of a whole number from `lo` to `hi`: the number, or 0 when
// it is unset or refused (said by `refuse`, with "a whole factor from LO to
// HI" and `instead`).
int whole(const char* name, int lo, int hi, std::string_view instead);

// The one message for a refused value, on standard error:
//   vyx: NAME=VALUE is not EXPECTED; INSTEAD
// The value is shown with `shown`, so that a hostile one cannot act on the
// terminal the message goes to.
void refuse(const char* name, std::string_view value, std::string_view expected, std::string_view instead);

// A value as a message shows it (pc/printable.h): printable ASCII as it is,
// any other byte (an escape sequence, a line end, a bell, NUL) and the
// backslash as \xHH, a long value cut with a mark.
std::string shown(std::string_view value);

}  // namespace vyx::host::settings
