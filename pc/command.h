// The command interpreter behind the runtime's system(): the built-in
// commands DIR and TYPE, and any other command line handed to the host's
// shell. Everything a command writes goes through the DOS console device
// (interrupt 29h), so a program that has hooked that vector catches it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::pc {

// A command line split as the interpreter reads it: the command name ends
// at a blank or at one of / " ; , = (so "dir/p" is DIR with "/p"); the rest
// is split into words at blanks, double quotes grouping blanks into a word
// (the quotes themselves are dropped). `quoted[i]` tells whether any part
// of word i was quoted, so a quoted "/x" is a name, not a switch.
struct CommandLine {
    std::string name;                // as typed
    std::string rest;                // everything after the name
    std::vector<std::string> words;  // the rest, split
    std::vector<bool> quoted;
};
CommandLine parse_command_line(std::string_view line);

// DIR [path] [/P] [/W]: the listing of a directory, of one file, or of the
// names matching a pattern with * and ? in its last part. /P pauses after
// each screenful for a key from the keyboard BIOS; /W lists names only,
// several to a line. 0 done, 1 when it wrote an error message.
int dir_command(const CommandLine& line);
// TYPE file: the file's bytes through the console device, streamed (a bare
// line feed goes out as CR LF). 0 done, 1 when it wrote an error message.
int type_command(const CommandLine& line);
// Runs the line with /bin/sh -c, standard input from /dev/null, standard
// output and errors through the console device (UTF-8 turned into code page
// 437, each line feed as CR LF). The command's exit status (128 + the signal
// when a signal ended it), or -1 when no shell could be started.
int shell_command(const char* line);

// The lines of a DIR listing, each without its line end: what dir_command
// writes (and pages). Exposed for the listing's own tests.
std::vector<std::string> dir_listing(const CommandLine& line, bool& error);

// Host text (UTF-8) as code page 437: characters the code page has become
// their byte, other characters '?'; bytes that are not UTF-8 stay as they
// are. Carries an unfinished sequence over from one piece to the next.
class Utf8ToCp437 {
  public:
    // Appends the converted text of `piece` to `out`.
    void feed(std::string_view piece, std::string& out);
    // The bytes of an unfinished sequence at the end of the input, as they are.
    void finish(std::string& out);

  private:
    std::string pending_;
};

}  // namespace vyx::pc
