// The command interpreter: the command line read, DIR and TYPE run by the
// interpreter itself, anything else by the shell runner.
#include "pc/command.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "pc/cp437.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"

#include "pc/command_paths.h"

namespace vyx::pc {

using namespace interpreter;

// ---------------------------------------------------------------- the command line

CommandLine parse_command_line(std::string_view line) {
    CommandLine cl;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) return cl;
    // The delimiter stays in rest: "dir/p" gives "dir" and "/p". A line that begins with one, such
    // as /bin/ls, gets an empty name, matches no built-in and goes to the shell.
    size_t end = line.find_first_of(" \t/\";,=", at);
    if (end == std::string_view::npos) end = line.size();
    cl.name.assign(line.substr(at, end - at));
    cl.rest.assign(line.substr(end));

    std::string word;
    bool in_word = false, in_quotes = false, quoted = false;
    for (char c : cl.rest) {
        if (c == '"') {
            in_quotes = !in_quotes;
            // A quote alone starts a word, so "" yields an empty one. Quotes may also open inside
            // a word: a"b c"d is the single word ab cd, marked quoted.
            in_word = quoted = true;
        } else if ((c == ' ' || c == '\t') && !in_quotes) {
            if (in_word) {
                cl.words.push_back(word);
                cl.quoted.push_back(quoted);
            }
            word.clear();
            in_word = quoted = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    // No blank follows the last word, so it is stored here; an unclosed quote runs to the end of
    // the line.
    if (in_word) {
        cl.words.push_back(word);
        cl.quoted.push_back(quoted);
    }
    return cl;
}

// ---------------------------------------------------------------- the interpreter

int run_command(const char* command_line) {
    if (command_line == nullptr) return 1;  // an interpreter is there
    std::string_view text(command_line);
    // A blank line succeeds without starting a shell.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return 0;
    CommandLine line = parse_command_line(text);
    if (same_ignoring_case(line.name, "dir")) return dir_command(line);
    if (same_ignoring_case(line.name, "type")) return type_command(line);
    // The shell gets the line as it came, since it does its own splitting and needs the quotes
    // that words has dropped.
    return shell_command(command_line);
}

}  // namespace vyx::pc
