// The command interpreter: DIR and TYPE with their DOS messages, and other
// command lines through the host's shell, all caught at interrupt 29h.
#include "pc/command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/headless.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "tests/support/folder_test.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using testing::TempFolder;
using testing::Session;

// A global, because the interrupt handler is a plain function that receives only the registers.
std::string caught;
// Interrupt 29h passes the character to print in AL, one per call, so the output is gathered byte
// by byte.
void catch_console(pc::Regs& r) { caught += static_cast<char>(r.al()); }

// Runs a command line with its console output caught; the output.
std::string run(const std::string& line, int* status = nullptr) {
    // Output of an earlier command is dropped first, so a test may call run() repeatedly and
    // compare each result whole.
    caught.clear();
    // Set on each call, so no test depends on an earlier one having installed the handler.
    pc::set_vector(0x29, pc::install_handler(catch_console));
    int s = pc::run_command(line.c_str());
    if (status) *status = s;
    return caught;
}

// Splits at CR LF. A closing CR LF adds no empty line at the end, but text without one is kept:
// "a\r\nb" and "a\r\nb\r\n" both give two lines. The line counts in the tests below depend on
// this.
std::vector<std::string> lines_of(const std::string& out) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(out.substr(at));
            break;
        }
        lines.push_back(out.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// 2026-12-20 15:05, local time, for every entry the listing shows.
time_t listing_time() {
    struct tm t {};
    // Years count from 1900 and months from 0, so 126 and 11 mean December 2026.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 20;
    t.tm_hour = 15;
    t.tm_min = 5;
    // -1 lets mktime() work out whether daylight saving applies, so the hour comes out as 15 in
    // the local zone.
    t.tm_isdst = -1;
    return mktime(&t);
}

void set_time(const std::string& path, time_t t) {
    // The first entry is the access time and the second the modification time.
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A folder of its own made the current directory for one test:
//   <base>/list/ a.txt (5 bytes), big.bin (1,234,567), Makefile (0),
//                "longer name here.markdown" (0), sub/ (empty), .hidden
class Interpreter : public ::testing::Test {
  protected:
    // Everything is created before any time is set, because adding an entry to a folder changes
    // that folder's modification time. The step into the folder comes last, and the tests can then
    // use bare names.
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        base_ = folder_.path();
        list_ = base_ + "/list";
        ASSERT_EQ(mkdir(list_.c_str(), 0755), 0);
        write(list_ + "/a.txt", "hello");
        write(list_ + "/Makefile", "");
        write(list_ + "/longer name here.markdown", "");
        write(list_ + "/.hidden", "x");
        write(list_ + "/big.bin", "");
        // Extends the empty file to its size without writing the bytes out.
        ASSERT_EQ(truncate((list_ + "/big.bin").c_str(), 1234567), 0);
        ASSERT_EQ(mkdir((list_ + "/sub").c_str(), 0755), 0);
        for (const char* name :
             {"a.txt", "Makefile", "longer name here.markdown", ".hidden", "big.bin", "sub"})
            set_time(list_ + "/" + name, listing_time());
        // These two are the "." and ".." lines of the listing, so they need the fixed time as
        // well.
        set_time(list_, listing_time());
        set_time(base_, listing_time());
        ASSERT_EQ(chdir(list_.c_str()), 0);
    }
    // Binary mode keeps line ends as given. The stream is a temporary, closed at the end of the
    // statement, so the file is complete when the next command reads it.
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // How the listing names a host folder.
    static std::string dos_name(std::string path) {
        for (char& c : path)
            if (c == '/') c = '\\';
        return "C:" + path;
    }

    Session pc_;
    TempFolder folder_{"command", true};
    std::string base_, list_;
};

// ---------------------------------------------------------------- the command line

TEST(CommandLine, SplitsTheNameAndTheWordsAsTheInterpreterReadsThem) {
    struct Case {
        const char* line;
        const char* name;
        std::vector<std::string> words;
    };
    // The name stops at the first character that cannot belong to it, so "DIR/W/P" and "dir;rm"
    // still name DIR and the rest becomes words. Quotes join text into one word even in the middle
    // of it, and an unclosed quote runs to the end of the line. A line that starts with a quote
    // has no name at all: its first word goes with the others.
    const Case cases[] = {
        {"dir /p", "dir", {"/p"}},
        {"  DIR/W/P", "DIR", {"/W/P"}},
        {"type vyx_qref.txt", "type", {"vyx_qref.txt"}},
        {"type \"my file.txt\"", "type", {"my file.txt"}},
        {"type my\" \"file", "type", {"my file"}},
        {"dir;rm -rf x", "dir", {";rm", "-rf", "x"}},
        {"type\t a \t b ", "type", {"a", "b"}},
        {"type \"unclosed name", "type", {"unclosed name"}},
        {"\"quoted prog\" arg", "", {"quoted prog", "arg"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        pc::CommandLine cl = pc::parse_command_line(c.line);
        EXPECT_EQ(cl.name, c.name) << "line: " << c.line;
        EXPECT_EQ(cl.words, c.words) << "line: " << c.line;
    }
    // One flag for each word, in the same order. Without it DIR could not tell a file named "/p"
    // from the switch.
    EXPECT_EQ(pc::parse_command_line("dir \"/p\" /w").quoted, (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------- DIR

TEST_F(Interpreter, DirListsTheCurrentFolderInDosColumns) {
    int status = -1;
    std::vector<std::string> lines = lines_of(run("dir", &status));
    EXPECT_EQ(status, 0);
    // Five heading lines, eight for the entries and two for the totals; the seven entries take
    // eight lines because the long name needs two.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Volume in drive C is VYX");
    // The number itself is not checked, only the 25 characters in front of it.
    EXPECT_EQ(lines[2].substr(0, 25), " Volume Serial Number is ");
    EXPECT_EQ(lines[3], " Directory of " + dos_name(list_));
    EXPECT_EQ(lines[4], "");
    // The dot entries come first, then the names sorted without regard to case, so "longer"
    // precedes "Makefile". The file .hidden is left out. A name too long for the columns gets a
    // line of its own, and its size and time follow on the next.
    const std::vector<std::string> entries = {
        ".            <DIR>      12-20-26  3:05p",
        "..           <DIR>      12-20-26  3:05p",
        "a        txt          5 12-20-26  3:05p",
        "big      bin  1,234,567 12-20-26  3:05p",
        "longer name here.markdown",
        std::string(22, ' ') + "0 12-20-26  3:05p",
        "Makefile" + std::string(14, ' ') + "0 12-20-26  3:05p",
        "sub          <DIR>      12-20-26  3:05p",
    };
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(lines[5 + i], entries[i]) << "entry " << i;
    // 5 + 0 + 0 + 1,234,567 bytes. Folders are not counted as files.
    EXPECT_EQ(lines[13], "      4 file(s)    1,234,572 bytes");
    // Free space differs between hosts, so only the width and the closing words are checked.
    EXPECT_EQ(lines[14].size(), 39u);
    EXPECT_EQ(lines[14].substr(28), " bytes free");
    for (size_t i = 5; i < lines.size(); ++i)
        EXPECT_LE(lines[i].size(), 39u) << "fits a 40-column window: " << lines[i];
}

TEST_F(Interpreter, DirTakesAFolderAFileOrAPatternWithoutRegardToCase) {
    struct Case {
        std::string args;
        std::vector<std::string> names;  // the first word of each entry line
    };
    // A pattern that begins with a dot does find .hidden, which a plain listing leaves out. In the
    // last case the empty name is the second line of the long entry, which starts with blanks, and
    // /p asks for no key because 15 lines are less than a page.
    const Case cases[] = {
        {"*.TXT", {"a"}},
        {"A.TXT", {"a"}},
        {"b??.*", {"big"}},
        {".h*", {".hidden"}},
        {"sub", {".", ".."}},
        {"sub\\", {".", ".."}},
        {"..\\list\\*.bin", {"big"}},
        {"C:" + list_ + "/m*", {"Makefile"}},
        {"\"" + list_ + "\" /p", {".", "..", "a", "big", "longer", "", "Makefile", "sub"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = lines_of(run("dir " + c.args));
        ASSERT_GE(lines.size(), 7u) << c.args;
        std::vector<std::string> names;
        // Skips the five heading lines and the two totals. Writing i + 2 on the left avoids
        // subtracting from an unsigned size.
        for (size_t i = 5; i + 2 < lines.size(); ++i)
            names.push_back(lines[i].substr(0, lines[i].find(' ')));
        EXPECT_EQ(names, c.names) << "dir " << c.args;
    }
    std::vector<std::string> sub = lines_of(run("dir sub"));
    EXPECT_EQ(sub[3], " Directory of " + dos_name(list_ + "/sub"));
    EXPECT_EQ(sub[7], "      0 file(s)            0 bytes");
}

TEST_F(Interpreter, DirAnswersBadRequestsWithDosMessages) {
    struct Case {
        const char* args;
        const char* last_line;
    };
    // A message names the exact part that was refused: in "/p/s" the first switch is accepted and
    // only /s is reported, and in "a.txt sub" it is the second name. Quotes make "/p" a file name,
    // so that case fails as a missing file.
    const Case cases[] = {
        {"nosuch.txt", "File not found"},
        {"*.xyz", "File not found"},
        {"nofolder\\x.txt", "Path not found"},
        {"/x", "Invalid switch - /x"},
        {"/p/s", "Invalid switch - /s"},
        {"a.txt sub", "Too many parameters - sub"},
        {"D:\\", "Invalid drive"},
        {"\"/p\"", "File not found"},  // quoted: a name, not a switch
    };
    for (const Case& c : cases) {
        int status = 0;
        std::vector<std::string> lines = lines_of(run(std::string("dir ") + c.args, &status));
        ASSERT_FALSE(lines.empty()) << c.args;
        // Only the last line is compared, so anything DIR prints before its message is not checked
        // here.
        EXPECT_EQ(lines.back(), c.last_line) << "dir " << c.args;
        EXPECT_EQ(status, 1) << "dir " << c.args;
    }
}

TEST_F(Interpreter, DirWideListsNamesInSixteenColumnFields) {
    std::vector<std::string> lines = lines_of(run("dir /w"));
    // Five heading lines, two rows of names and two totals.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "[.]             [..]            a.txt           big.bin");
    // The long name has 25 characters and so takes two 16-column fields; "Makefile" begins at
    // column 32 and this row holds three names where the one above holds four.
    EXPECT_EQ(lines[6], "longer name here.markdown       Makefile        [sub]");
    EXPECT_EQ(lines[7], "      4 file(s)    1,234,572 bytes");
}

TEST_F(Interpreter, DirShowsHostNamesInCodePage437WithoutControlCharacters) {
    // The two bytes C3h A9h are one character in UTF-8 and must come out as one byte, so that the
    // columns after the name still line up.
    write(list_ + "/caf\xC3\xA9.txt", "");
    write(list_ + "/bell\a\nname", "");
    std::string out = run("dir");
    EXPECT_NE(out.find("caf\x82     txt"), std::string::npos) << "é is 82h in code page 437";
    // Each control character becomes its own question mark. A line feed sent as it is would break
    // the entry in two.
    EXPECT_NE(out.find("bell??name"), std::string::npos);
    EXPECT_EQ(out.find('\a'), std::string::npos);
}

// A folder of 60 files: 69 lines in all, so three pauses of a 25-row screen
// (a page is 22 lines).
class Paging : public Interpreter {
  protected:
    // The base class has to run first, as it creates the folder that is filled here. Numbers from
    // 100 to 159 give names of equal length.
    void SetUp() override {
        Interpreter::SetUp();
        for (int i = 0; i < 60; ++i) write(list_ + "/sub/f" + std::to_string(100 + i), "");
    }
};

constexpr const char* PROMPT = "Press any key to continue . . .";

TEST_F(Paging, DirPausesAfterEachPageForAKeyFromTheKeyboardBios) {
    // The keys go into the keyboard buffer before the run, scan code in the high byte and
    // character in the low one, so no pause has to wait.
    for (uint16_t key : {0x1C0D, 0x3920, 0x011B}) pc::key_press(key);  // Enter, space, Esc
    int status = -1;
    std::vector<std::string> lines = lines_of(run("dir sub /p", &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc::keys_waiting(), 0u);
    // One read through interrupt 16h, function 0, for each pause and no more.
    EXPECT_EQ(pc::stats().int86_calls[0x16][0x00], 3u);
    std::vector<size_t> prompts;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == PROMPT) prompts.push_back(i);
    EXPECT_EQ(prompts, (std::vector<size_t>{22, 45, 68}));
    EXPECT_EQ(lines.size(), 72u);
    EXPECT_EQ(lines.back().substr(28), " bytes free");
}

TEST_F(Paging, DirWithoutPauseNeverReadsTheKeyboard) {
    std::vector<std::string> lines = lines_of(run("dir sub"));
    EXPECT_EQ(lines.size(), 69u);
    EXPECT_EQ(pc::stats().int86_calls[0x16][0x00], 0u);
}

TEST_F(Paging, DirPauseWaitsForTheScriptAndCtrlCEndsTheListing) {
    // No key waiting: the pause waits at an idle point for the script.
    pc_->key(0x2E03);  // Ctrl-C
    int status = 0;
    std::string out = run("dir sub /p", &status);
    EXPECT_EQ(status, 1);
    std::vector<std::string> lines = lines_of(out);
    // One page of 22 lines and the prompt, with nothing after it: the key ended the command with
    // status 1 instead of showing the next page.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines.back(), std::string(PROMPT) + "^C");
    EXPECT_GE(pc_->idle_points(), 1u);

    EXPECT_THROW(run("dir sub /p"), host::ScriptExhausted) << "waits for a key with none to come";
}

// ---------------------------------------------------------------- TYPE

TEST_F(Interpreter, TypeStreamsTheFileWithEachBareLineFeedAsCrLf) {
    // Covers a bare line feed, a CR LF that must not gain a second CR, an empty line, and a last
    // line without an end, to which nothing may be added.
    write(list_ + "/text.txt", "one\ntwo\r\n\nend");
    int status = -1;
    EXPECT_EQ(run("type text.txt", &status), "one\r\ntwo\r\n\r\nend");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run("TYPE TEXT.TXT"), "one\r\ntwo\r\n\r\nend") << "names are not case sensitive";
    write(list_ + "/my file.txt", "spaced");
    EXPECT_EQ(run("type \"my file.txt\""), "spaced");
}

TEST_F(Interpreter, TypeShowsEveryByteOfABinaryFile) {
    // The 254 bytes include 1Ah, the DOS end-of-file mark, and those above 7Fh: TYPE neither stops
    // at the one nor converts the others.
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\t' && b != '\n')
            bytes += static_cast<char>(b);  // those two are the device's to expand
    write(list_ + "/binary.bin", bytes);
    EXPECT_EQ(run("type binary.bin"), bytes);
}

TEST_F(Interpreter, TypeOfALargeFileStreamsEveryByte) {
    const std::string line = std::string(63, 'x') + "\n";
    {
        std::ofstream f(list_ + "/large.txt", std::ios::binary);
        for (int i = 0; i < 50000; ++i) f << line;  // 3.2 MB
    }
    std::string out = run("type large.txt");
    // Each 64-byte line grows by the added CR to 65 bytes, 3,250,000 in all.
    EXPECT_EQ(out.size(), 50000u * 65);
    EXPECT_EQ(out.substr(out.size() - 65), std::string(63, 'x') + "\r\n");
}

TEST_F(Interpreter, TypeAnswersBadNamesWithDosMessages) {
    // A named pipe that nobody writes to: an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo((list_ + "/fifo").c_str(), 0644), 0);
    struct Case {
        const char* args;
        const char* message;
    };
    // Names are repeated in the message as typed, backslashes included. A file used as a folder,
    // as in "a.txt\x", is a bad path and not a missing file. Without quotes "my file.txt" is two
    // words, and the second is the one reported.
    const Case cases[] = {
        {"", "Required parameter missing"},
        {"nosuch.txt", "File not found - nosuch.txt"},
        {"sub", "Access denied - sub"},
        {"fifo", "Access denied - fifo"},  // and no wait for a writer
        {"nofolder\\x.txt", "Path not found - nofolder\\x.txt"},
        {"a.txt\\x", "Path not found - a.txt\\x"},
        {"a.txt b.txt", "Too many parameters - b.txt"},
        {"my file.txt", "Too many parameters - file.txt"},
        {"E:x.txt", "Invalid drive"},
    };
    for (const Case& c : cases) {
        int status = 0;
        // The whole output is compared, so the message must be the only line printed.
        EXPECT_EQ(run(std::string("type ") + c.args, &status), std::string(c.message) + "\r\n")
            << "type " << c.args;
        EXPECT_EQ(status, 1) << "type " << c.args;
    }
}

TEST_F(Interpreter, ArgumentsOfTheBuiltInsNeverReachAShell) {
    // Each line would create a file named pwned in the current folder if a shell ran it. The list
    // varies the separator, the substitution and the blanks, with ${IFS} standing in for a space,
    // and includes lines where the separator touches the command name, which must still be taken
    // as DIR.
    const char* lines[] = {
        "type x;touch pwned",      "type $(touch pwned)",
        "type `touch pwned`",      "type \"a\" | touch pwned",
        "type a && touch pwned",   "dir;touch pwned",
        "dir |touch pwned",        "dir > pwned",
        "dir x$(touch pwned)",     "DIR/W;touch pwned",
        "type x;touch${IFS}pwned", "type $(touch${IFS}pwned)",
    };
    for (const char* line : lines) {
        std::string out = run(line);
        // The built-in must have answered with a listing or a message; silence could mean that the
        // line went elsewhere.
        EXPECT_FALSE(out.empty()) << line;
        struct stat st;
        // lstat() fails only if nothing of that name is there, and it would notice a dangling link
        // too.
        EXPECT_NE(lstat((list_ + "/pwned").c_str(), &st), 0) << "a shell ran for: " << line;
    }
    // Names full of shell characters that do exist are files like any other.
    const std::string odd = "a;b $(touch pwned)&`touch pwned`.txt";
    write(list_ + "/" + odd, "just bytes");
    EXPECT_EQ(run("type \"" + odd + "\""), "just bytes");
    const std::vector<std::string> listed = lines_of(run("dir \"" + odd + "\""));
    ASSERT_GE(listed.size(), 8u);
    EXPECT_EQ(listed[5], odd) << "a long name has a line of its own";
    EXPECT_EQ(listed[7], "      1 file(s)           10 bytes");
    const std::vector<std::string> spaced = lines_of(run("dir \"longer name here.markdown\""));
    ASSERT_GE(spaced.size(), 8u);
    EXPECT_EQ(spaced[5], "longer name here.markdown");
    EXPECT_EQ(spaced[7], "      1 file(s)            0 bytes");
    struct stat st;
    EXPECT_NE(lstat((list_ + "/pwned").c_str(), &st), 0) << "a shell ran for a file name";
}

// ---------------------------------------------------------------- other commands

// The process id a command wrote into `path`; 0 while there is none.
pid_t pid_in(const std::string& path) {
    // A file that is absent or still empty makes the read fail and leaves the 0 in place.
    pid_t pid = 0;
    std::ifstream(path) >> pid;
    return pid;
}

// A host that ends the program at a poll once the command has written its
// process id, as the terminal host does after Ctrl-C.
class EndingHost : public host::HeadlessHost {
  public:
    explicit EndingHost(std::string pid_file) : pid_file_(std::move(pid_file)) {}
    void on_poll() override {
        // The base class does its own polling first, since program_exit() does not return here: it
        // throws.
        HeadlessHost::on_poll();
        // Waiting for the id makes sure that the command is running when the program ends. 130 is
        // 128 + 2, the usual status after an interrupt signal.
        if (pid_in(pid_file_) > 0) pc::program_exit(130);
    }

  private:
    std::string pid_file_;
};

TEST(ShellCommand, AProgramEndedWhileACommandRunsEndsTheCommandToo) {
    // No output for a long while: the host still gets its polls, and the
    // command does not outlive the program.
    TempFolder folder("ending", true);
    EndingHost ending(folder.path() + "/child.pid");
    // Powered on by hand instead of through Session, because the machine has to run on this
    // special host.
    pc::power_on(ending, {});
    // `exec` replaces the shell with sleep under the same process id, so the number in the file is
    // that of the process still running when the exit is raised.
    EXPECT_THROW(pc::run_command("echo $$ > child.pid; exec sleep 20"), pc::ProgramExit);
    const pid_t child = pid_in(folder.path() + "/child.pid");
    // Must stop the test if there is no id: kill() with 0 addresses the caller's own process group
    // and would succeed.
    ASSERT_GT(child, 0);
    // Signal 0 sends nothing and only asks whether the process exists. One that had ended but was
    // not waited for would still be found, so ESRCH proves both.
    EXPECT_EQ(kill(child, 0), -1) << "the command is gone and reaped";
    EXPECT_EQ(errno, ESRCH);
    pc::power_off();
}

TEST_F(Interpreter, OtherLinesRunInTheShellWithTheirOutputAndStatus) {
    struct Case {
        const char* line;
        const char* output;
        int status;
    };
    // Standard error is caught along with standard output, and a command ended by a signal reports
    // 128 plus its number. UTF-8 output is turned into code page 437: three bytes become B1h, and
    // a character the page does not have becomes a question mark. Field 6 of the stat file is the
    // session id, which equals the shell's own process id when it leads a session.
    const Case cases[] = {
        {"printf 'a\\nb\\n'", "a\r\nb\r\n", 0},
        {"echo oops >&2; exit 3", "oops\r\n", 3},
        {"cat", "", 0},  // standard input is empty, not the terminal
        {"kill -TERM $$", "", 128 + 15},
        {"printf '\\303\\251\\342\\226\\222\\360\\237\\230\\200.'", "\x82\xB1?.", 0},
        {"printf '\\377\\303'", "\xFF\xC3", 0},  // not UTF-8: the bytes as they are
        {"cat a.txt", "hello", 0},               // in the current folder
        {"[ \"$(cut -d' ' -f6 /proc/$$/stat)\" = \"$$\" ] && echo own session", "own session\r\n",
         0},
    };
    for (const Case& c : cases) {
        int status = -1;
        EXPECT_EQ(run(c.line, &status), c.output) << c.line;
        EXPECT_EQ(status, c.status) << c.line;
    }
}

TEST_F(Interpreter, BlankAndNullLinesRunNothing) {
    // A null line only asks whether commands can be run, as with the C library's system().
    EXPECT_EQ(pc::run_command(nullptr), 1) << "an interpreter is there";
    int status = -1;
    EXPECT_EQ(run("   \t", &status), "");
    EXPECT_EQ(status, 0);
}

TEST(Utf8ToCp437, CarriesASequenceAcrossPieces) {
    pc::Utf8ToCp437 conv;
    std::string out;
    // One byte at a time, the hardest way to cut a sequence. The final C3h starts a character that
    // has not been completed, so it is held back and missing from the output.
    for (char c : std::string("\xE2\x96\x92|\xC3")) conv.feed(std::string(1, c), out);
    EXPECT_EQ(out, "\xB1|");
    // 'A' cannot continue the sequence, so the held byte comes out unchanged, followed by the
    // letter itself.
    conv.feed("A", out);
    // The expected text is in two pieces because A is a hex digit and would otherwise be read as
    // part of the \xC3 escape.
    EXPECT_EQ(out,
              "\xB1|\xC3"
              "A")
        << "a sequence cut short gives back its bytes";
    conv.feed("\xE0\x80\x80", out);
    // Ends the input, so that any bytes still held back are written out.
    conv.finish(out);
    // The first four bytes are those checked above.
    EXPECT_EQ(out.substr(4), "\xE0\x80\x80") << "an overlong form is not a character";
}

}  // namespace
}  // namespace vyx
