// Every key of the terminal tests' key table as a chord of X key names
// (xdotool's form: "ctrl+shift+2"), and the SDL scancode and modifiers the
// window host receives for each X key, for the keyboard map's tests.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <map>
#include <string>

#include "tests/terminal/key_table.h"

namespace vyx::testing {

// The chord that gives each key of KEY_TABLE on a US keyboard. The table's
// variants of one key (xterm, rxvt, linux console forms) share the chord.
inline const std::map<std::string, std::string> X_CHORDS = {
    {"a", "a"}, {"A", "shift+a"}, {"z", "z"}, {"Q", "shift+q"}, {"m", "m"}, {"1", "1"},
    {"0", "0"}, {"!", "shift+1"}, {"@", "shift+2"}, {"(", "shift+9"}, {")", "shift+0"},
    {"-", "minus"}, {"_", "shift+minus"}, {"=", "equal"}, {"+", "shift+equal"},
    {"[", "bracketleft"}, {"}", "shift+bracketright"}, {";", "semicolon"},
    {":", "shift+semicolon"}, {"'", "apostrophe"}, {"\"", "shift+apostrophe"}, {"`", "grave"},
    {"~", "shift+grave"}, {"\\", "backslash"}, {"|", "shift+backslash"}, {",", "comma"},
    {"<", "shift+comma"}, {".", "period"}, {"/", "slash"}, {"?", "shift+slash"},
    {"space", "space"}, {"Enter", "Return"}, {"Ctrl-Enter", "ctrl+Return"}, {"Esc", "Escape"},
    {"Tab", "Tab"}, {"Shift-Tab", "shift+Tab"}, {"Backspace", "BackSpace"},
    {"Ctrl-A", "ctrl+a"}, {"Ctrl-B", "ctrl+b"}, {"Ctrl-D", "ctrl+d"}, {"Ctrl-H", "ctrl+h"},
    {"Ctrl-L", "ctrl+l"}, {"Ctrl-Z", "ctrl+z"}, {"Ctrl-@", "ctrl+shift+2"},
    {"Ctrl-\\", "ctrl+backslash"}, {"Ctrl-]", "ctrl+bracketright"}, {"Ctrl-^", "ctrl+shift+6"},
    {"Ctrl-_", "ctrl+shift+minus"}, {"Alt-a", "alt+a"}, {"Alt-X", "alt+shift+x"},
    {"Alt-1", "alt+1"}, {"Alt-0", "alt+0"}, {"Alt--", "alt+minus"}, {"Alt-=", "alt+equal"},
    {"Alt-;", "alt+semicolon"}, {"Alt-/", "alt+slash"}, {"Alt-space", "alt+space"},
    {"Alt-Enter", "alt+Return"}, {"Alt-Backspace", "alt+BackSpace"}, {"Alt-Tab", "alt+Tab"},
    {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"}, {"F5", "F5"}, {"F6", "F6"},
    {"F7", "F7"}, {"F8", "F8"}, {"F9", "F9"}, {"F10", "F10"}, {"F11", "F11"}, {"F12", "F12"},
    {"F1 rxvt", "F1"}, {"F4 rxvt", "F4"}, {"F1 linux", "F1"}, {"F5 linux", "F5"},
    {"Shift-F1", "shift+F1"}, {"Ctrl-F2", "ctrl+F2"}, {"Alt-F4", "alt+F4"},
    {"Shift-F5", "shift+F5"}, {"Ctrl-F10", "ctrl+F10"}, {"Alt-F12", "alt+F12"},
    {"Up", "Up"}, {"Down", "Down"}, {"Right", "Right"}, {"Left", "Left"}, {"Up app", "Up"},
    {"Left app", "Left"}, {"Home", "Home"}, {"End", "End"}, {"Home app", "Home"},
    {"End app", "End"}, {"Home vt", "Home"}, {"End vt", "End"}, {"Home rxvt", "Home"},
    {"End rxvt", "End"}, {"Ins", "Insert"}, {"Del", "Delete"}, {"PgUp", "Prior"},
    {"PgDn", "Next"}, {"Ctrl-Left", "ctrl+Left"}, {"Ctrl-Right", "ctrl+Right"},
    {"Ctrl-Home", "ctrl+Home"}, {"Ctrl-End", "ctrl+End"}, {"Ctrl-PgUp", "ctrl+Prior"},
    {"Ctrl-PgDn", "ctrl+Next"}, {"Alt-Up", "alt+Up"}, {"Shift-Up", "shift+Up"},
    {"Ctrl-Del", "ctrl+Delete"}, {"keypad Enter", "KP_Enter"},
    {"Ctrl-Enter mok", "ctrl+Return"}, {"Alt-b mok", "alt+b"},
};

// The SDL scancode of each X key name used in chords (letters and digits
// are their own names).
inline SDL_Scancode x_key_scancode(const std::string& name) {
    // Built once, on the first call, and shared by later ones. It holds just the names the rules
    // below can't compute: letters, digits and F keys are worked out by arithmetic and don't
    // belong here. A new named key in X_CHORDS needs an entry here too, or its scancode comes out
    // as SDL_SCANCODE_UNKNOWN.
    static const std::map<std::string, SDL_Scancode> named = {
        {"minus", SDL_SCANCODE_MINUS}, {"equal", SDL_SCANCODE_EQUALS},
        {"bracketleft", SDL_SCANCODE_LEFTBRACKET}, {"bracketright", SDL_SCANCODE_RIGHTBRACKET},
        {"semicolon", SDL_SCANCODE_SEMICOLON}, {"apostrophe", SDL_SCANCODE_APOSTROPHE},
        {"grave", SDL_SCANCODE_GRAVE}, {"backslash", SDL_SCANCODE_BACKSLASH},
        {"comma", SDL_SCANCODE_COMMA}, {"period", SDL_SCANCODE_PERIOD},
        {"slash", SDL_SCANCODE_SLASH}, {"space", SDL_SCANCODE_SPACE},
        {"Return", SDL_SCANCODE_RETURN}, {"Escape", SDL_SCANCODE_ESCAPE},
        {"Tab", SDL_SCANCODE_TAB}, {"BackSpace", SDL_SCANCODE_BACKSPACE},
        {"Up", SDL_SCANCODE_UP}, {"Down", SDL_SCANCODE_DOWN}, {"Left", SDL_SCANCODE_LEFT},
        {"Right", SDL_SCANCODE_RIGHT}, {"Home", SDL_SCANCODE_HOME}, {"End", SDL_SCANCODE_END},
        {"Insert", SDL_SCANCODE_INSERT}, {"Delete", SDL_SCANCODE_DELETE},
        {"Prior", SDL_SCANCODE_PAGEUP}, {"Next", SDL_SCANCODE_PAGEDOWN},
        {"KP_Enter", SDL_SCANCODE_KP_ENTER},
    };
    // SDL numbers the letters in one run from A, so "c" is SDL_SCANCODE_A + 2. Only lower case
    // matches: a capital is written as a chord, "shift+a", because a scancode names the key and
    // not the character.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (name[0] - 'a'));
    // SDL's digit run follows the keyboard row, 1 to 9 and then 0, so the offset counts from '1'
    // and 0 can't share this formula: '0' - '1' would give the scancode before that of 1.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (name[0] - '1'));
    if (name == "0") return SDL_SCANCODE_0;
    // The digit after the F keeps other names starting with F away from std::stoi, which throws
    // when it finds no number. "F12" gives 12, so F1 + 11; the sum relies on F1 to F12 being
    // consecutive in SDL, which F13 no longer is.
    if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + std::stoi(name.substr(1)) - 1);
    // find, since the map is const and a lookup must not add entries.
    auto it = named.find(name);
    return it == named.end() ? SDL_SCANCODE_UNKNOWN : it->second;
}

// A chord's key and modifiers as SDL reports them.
struct SdlChord {
    // Stays unknown for an empty chord, one ending in '+', or a key name the lookup doesn't have.
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    // KMOD_* bits ORed together; 0 means no modifier is held.
    unsigned mods = 0;
};
// Splits the chord at each '+': the parts before the last are modifiers, the last is the key.
// "ctrl+shift+2" sets KMOD_LCTRL, then KMOD_LSHIFT, then yields SDL_SCANCODE_2. As '+' is the
// separator, the plus character itself has to be written "shift+equal".
inline SdlChord sdl_chord(const std::string& chord) {
    SdlChord c;
    size_t start = 0;
    for (;;) {
        const size_t plus = chord.find('+', start);
        // With no further '+', npos as the length takes the rest of the string; otherwise the
        // length is the distance to the '+'. In "ctrl+shift+2" the second pass has start 5 and
        // plus 10, giving "shift".
        const std::string part = chord.substr(start, plus == std::string::npos ? plus : plus - start);
        if (plus == std::string::npos) {
            c.key = x_key_scancode(part);
            return c;
        }
        // The left-hand bit alone is set, as for one physical key held down. The order of
        // modifiers makes no difference, and a prefix other than these three adds nothing and
        // raises no error.
        if (part == "shift") c.mods |= KMOD_LSHIFT;
        if (part == "ctrl") c.mods |= KMOD_LCTRL;
        if (part == "alt") c.mods |= KMOD_LALT;
        start = plus + 1;
    }
}

}  // namespace vyx::testing
