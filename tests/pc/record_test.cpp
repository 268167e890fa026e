// Recording and replay at the PC's input entries: the text format, and what
// a replay does with time, the host's own input, standard input and stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/record.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

using pc::InputEvent;
using pc::InputKind;

// Follows input events from a live session into recording text, and from text back into a session.
// Recording and replay are both armed for the next session, so the calls that arm them come before
// the Session is built. A parsed recording holds the machine settings and a list of events in time
// order, each with a kind, two numbers, the moment it belongs to and a count of polls. Times are
// nanoseconds on the PC's own clock, and replay tests read that clock to see when an event
// arrived. This constant is one millisecond in that unit.
constexpr uint64_t MS = 1'000'000;

// Lets a replay test write its events only. There is no stdin line, so standard input in such a
// recording is the console.
std::string with_header(const std::string& events) {
    return "vyx-recording 1\nadapter vga\nevents\n" + events;
}

// ---------------------------------------------------------------- the format

TEST(RecordingFormat, EveryKindOfLineReadsBackAndWritesTheSameText) {
    // The text after each # is skipped on reading but must come out again on writing, so the key
    // names here are part of the expected output.
    const std::string text =
        "vyx-recording 1\n"
        "adapter ega\n"
        "mouse off\n"
        "start-mode 01\n"
        "time-of-day 23:59:58.5\n"
        "date 1797638400\n"
        "stdin redirected\n"
        "program vyx_demo --fast\n"
        "events\n"
        "0.000000001 key 1E61 # a\n"
        "0.500000000 +12 key 1C0D # Enter\n"
        "0.500000000 input key 48E0 # grey Up\n"
        "0.600000000 key 2E03 # Ctrl-C\n"
        "1.000000000 cell 24 79\n"
        "1.000000000 move -8 632\n"
        "1.250000000 press left\n"
        "1.250000000 release middle\n"
        "2.000000000 stdin 0D\n"
        "2.000000000 stdin end\n"
        "3.000000000 clock stop 2\n"
        "3.000000000 end 130\n";
    std::string error;
    auto rec = pc::parse_recording(text, error);
    // Stops the test on failure, because everything below dereferences rec.
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->machine.adapter, pc::Adapter::EGA);
    EXPECT_FALSE(rec->machine.mouse);
    EXPECT_EQ(rec->machine.start_mode, 1);
    // 23:59:58.5 is 86398 seconds and a half after midnight, kept in nanoseconds.
    EXPECT_EQ(rec->machine.start_time_of_day_ns, (23 * 3600 + 59 * 60 + 58) * pc::NS_PER_SECOND + 500 * MS);
    EXPECT_EQ(rec->machine.start_date_s, 1797638400);
    EXPECT_TRUE(rec->stdin_redirected);
    EXPECT_EQ(rec->program, "vyx_demo --fast");
    // The word between time and event picks the moment: +12 gives BUSY with 12 polls, input gives
    // INPUT, clock gives CLOCK, and none leaves the default. Buttons are numbered, left 0 and
    // middle 2, and a key or byte is its hex value.
    const std::vector<InputEvent> expected = {
        {1, InputKind::KEY, 0x1E61, 0},
        {500 * MS, InputKind::KEY, 0x1C0D, 0, pc::Moment::BUSY, 12},
        {500 * MS, InputKind::KEY, 0x48E0, 0, pc::Moment::INPUT},
        {600 * MS, InputKind::KEY, 0x2E03, 0},
        {1000 * MS, InputKind::MOUSE_CELL, 24, 79},
        {1000 * MS, InputKind::MOUSE_MOVE, -8, 632},
        {1250 * MS, InputKind::PRESS, 0, 0},
        {1250 * MS, InputKind::RELEASE, 2, 0},
        {2000 * MS, InputKind::STDIN_BYTE, 0x0D, 0},
        {2000 * MS, InputKind::STDIN_END, 0, 0},
        {3000 * MS, InputKind::STOP, 2, 0, pc::Moment::CLOCK},
        {3000 * MS, InputKind::END, 130, 0},
    };
    EXPECT_EQ(rec->events, expected);
    std::string written = pc::format_recording(*rec);
    // The writer gives every fraction nine digits, so the half second of the time of day is the
    // one place where the output differs from the input.
    EXPECT_EQ(written, std::string(text).replace(text.find("58.5"), 4, "58.500000000"));
}

TEST(RecordingFormat, CommentsBlankLinesShortTimesAndDefaultsAreAccepted) {
    std::string error;
    // Comments and blank lines may come even before the version line, a line may end in CR LF, and
    // a time needs neither a fraction nor nine digits.
    auto rec = pc::parse_recording(
        "# made by hand\n\nvyx-recording 1\r\n  # no settings: the machine's defaults\nevents\n"
        "1 key 011B   # Esc, after one second\n2.5 cell 0 0\n",
        error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->machine.adapter, pc::Adapter::VGA);
    EXPECT_TRUE(rec->machine.mouse);
    EXPECT_EQ(rec->machine.start_mode, -1);
    // Compared with a fresh Config instead of fixed numbers, so the test holds when the defaults
    // change.
    EXPECT_EQ(rec->machine.start_time_of_day_ns, pc::Config{}.start_time_of_day_ns);
    EXPECT_EQ(rec->machine.start_date_s, pc::Config{}.start_date_s);
    ASSERT_EQ(rec->events.size(), 2u);
    EXPECT_EQ(rec->events[0].at_ns, pc::NS_PER_SECOND);
    EXPECT_EQ(rec->events[1].at_ns, 2500 * MS);
}

// A recording that must be refused, and the whole message it must give.
struct BadFile {
    const char* text;
    const char* error;
};

// GoogleTest finds this overload by the argument's type and uses it to show a parameter. Without
// it the two pointers would be printed as raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.text; }

class RecordingFormatRejects : public ::testing::TestWithParam<BadFile> {};

TEST_P(RecordingFormatRejects, NamingTheLine) {
    std::string error;
    EXPECT_FALSE(pc::parse_recording(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, RecordingFormatRejects,
    ::testing::Values(
        BadFile{"", "line 1: the file is empty, not a recording"},
        BadFile{"hello\n", "line 1: not a recording: the first line is 'vyx-recording 1'"},
        BadFile{"vyx-recording 2\nevents\n",
                "line 1: version 2 of the recording format is not known (this is version 1)"},
        BadFile{"vyx-recording 1\nadapter vga\n", "line 3: the file ends before its 'events' line"},
        BadFile{"vyx-recording 1\nadapter hercules\nevents\n",
                "line 2: adapter 'hercules' is not mda, cga, ega, vga or mcga"},
        BadFile{"vyx-recording 1\nadapter vga\nadapter cga\nevents\n", "line 3: 'adapter' is set twice"},
        BadFile{"vyx-recording 1\nmouse yes\nevents\n", "line 2: mouse is on or off, not 'yes'"},
        BadFile{"vyx-recording 1\nstart-mode 3\nevents\n",
                "line 2: start-mode is 'default' or two hex digits, not '3'"},
        BadFile{"vyx-recording 1\ntime-of-day 24:00:00\nevents\n",
                "line 2: time-of-day is HH:MM:SS, not '24:00:00'"},
        BadFile{"vyx-recording 1\ndate 2026-12-20\nevents\n",
                "line 2: date is the seconds since 1970 of the first midnight, not '2026-12-20'"},
        BadFile{"vyx-recording 1\ndate -86400\nevents\n",
                "line 2: date is the seconds since 1970 of the first midnight, not '-86400'"},
        BadFile{"vyx-recording 1\nstdin pipe\nevents\n", "line 2: stdin is console or redirected, not 'pipe'"},
        BadFile{"vyx-recording 1\ncolour blue\nevents\n", "line 2: unknown setting 'colour'"},
        BadFile{"vyx-recording 1\nevents now\n", "line 2: 'events' stands alone on its line"},
        BadFile{"vyx-recording 1\nevents\n1.0 kex 1E61\n", "line 3: unknown event 'kex'"},
        BadFile{"vyx-recording 1\nevents\nsoon key 1E61\n", "line 3: 'soon' is not a time in seconds"},
        BadFile{"vyx-recording 1\nevents\n1.0000000001 key 1E61\n",
                "line 3: '1.0000000001' is not a time in seconds"},
        BadFile{"vyx-recording 1\nevents\n-1 key 1E61\n", "line 3: '-1' is not a time in seconds"},
        BadFile{"vyx-recording 1\nevents\n2 key 1E61\n\n1.5 key 1E61\n",
                "line 5: time 1.5 is before the previous event's"},
        BadFile{"vyx-recording 1\nevents\n2\n", "line 3: a time with no event"},
        BadFile{"vyx-recording 1\nevents\n2 input\n", "line 3: a time with no event"},
        BadFile{"vyx-recording 1\nevents\n2 +x key 1E61\n", "line 3: '+x' is not a count of polls (+ and a number)"},
        BadFile{"vyx-recording 1\nevents\n2 +-3 key 1E61\n", "line 3: '+-3' is not a count of polls (+ and a number)"},
        BadFile{"vyx-recording 1\nevents\n2 busy key 1E61\n", "line 3: unknown event 'busy'"},
        BadFile{"vyx-recording 1\nevents\n1 key 1E6\n", "line 3: '1E6' is not four hex digits"},
        BadFile{"vyx-recording 1\nevents\n1 key\n", "line 3: 'key' takes a keystroke word (four hex digits)"},
        BadFile{"vyx-recording 1\nevents\n1 key 1E61 1E62\n",
                "line 3: 'key' takes a keystroke word (four hex digits)"},
        BadFile{"vyx-recording 1\nevents\n1 cell 3\n", "line 3: 'cell' takes a row and a column"},
        BadFile{"vyx-recording 1\nevents\n1 cell 3 256\n", "line 3: 'cell' takes numbers from 0 to 255"},
        BadFile{"vyx-recording 1\nevents\n1 move 40000 0\n", "line 3: 'move' takes numbers from -32768 to 32767"},
        BadFile{"vyx-recording 1\nevents\n1 press 1\n", "line 3: '1' is not left, right or middle"},
        BadFile{"vyx-recording 1\nevents\n1 stdin 100\n", "line 3: '100' is not two hex digits or 'end'"},
        BadFile{"vyx-recording 1\nevents\n1 stop 0\n", "line 3: '0' is not a signal number (1-64)"},
        BadFile{"vyx-recording 1\nevents\n1 end 256\n", "line 3: '256' is not an exit status (0-255)"},
        BadFile{"vyx-recording 1\nevents\n1 end 0\n2 key 1E61\n", "line 4: nothing may follow the 'end' event"}));

// ---------------------------------------------------------------- recording

// Records one headless session: `run` drives the powered PC.
std::string record(const pc::Config& config, const std::function<void(host::Headless&)>& run) {
    std::string text;
    // The sink appends to a local string by reference, so the string is declared before the
    // session and outlives it. The call has to precede the Session, which is the session it
    // records.
    pc::record_next_session([&text](std::string_view line) { text += line; }, "test");
    testing::Session s(config);
    run(s.host());
    // Powering off adds the end event when the program has not ended by itself, so it must happen
    // before the text is returned.
    pc::power_off();
    return text;
}

TEST(Recording, NotesWhatReachesThePcAndNothingElse) {
    pc::Config config;
    config.adapter = pc::Adapter::CGA;
    std::string text = record(config, [](host::Headless& h) {
        h.advance(5 * MS);
        pc::key_press(0x1E61);
        // One keystroke already waits, so 14 of these 20 are taken and six leave no event.
        for (int i = 0; i < 20; ++i) pc::key_press(0x3062);  // 14 fit: the rest never reached the PC
        h.advance(5 * MS);
        pc::mouse_move_cell(3, 7);
        pc::mouse_move_cell(-1, 300);  // beyond any cell: noted as the driver units it comes to
        pc::mouse_button(1, true);
        pc::mouse_button(1, true);  // already down: nothing happens
        pc::mouse_button(1, false);
    });
    std::string error;
    auto rec = pc::parse_recording(text, error);
    ASSERT_TRUE(rec) << error << text;
    EXPECT_EQ(rec->machine.adapter, pc::Adapter::CGA);
    EXPECT_EQ(rec->program, "test");
    // One 'a', fourteen 'b', then cell, move, press, release and end: 20 events, so the indexes up
    // to 19 below are valid. The repeated press adds none.
    ASSERT_EQ(rec->events.size(), 1u + 14 + 5) << text;
    // Given outside any poll of the program: busy, no poll after its last wait.
    constexpr auto BUSY = pc::Moment::BUSY;
    EXPECT_EQ(rec->events[0], (InputEvent{5 * MS, InputKind::KEY, 0x1E61, 0, BUSY, 0}));
    EXPECT_EQ(rec->events[15], (InputEvent{10 * MS, InputKind::MOUSE_CELL, 3, 7, BUSY, 0}));
    // A cell event holds row and column, a move holds x and y, so the order turns round: column
    // 300 becomes x 2400 and row -1 becomes y -8, at eight units a cell.
    EXPECT_EQ(rec->events[16], (InputEvent{10 * MS, InputKind::MOUSE_MOVE, 300 * 8, -8, BUSY, 0}));
    EXPECT_EQ(rec->events[17].kind, InputKind::PRESS);
    EXPECT_EQ(rec->events[18].kind, InputKind::RELEASE);
    EXPECT_EQ(rec->events[19].kind, InputKind::END);
    EXPECT_EQ(rec->events[19].a, -1);  // powered off, not ended by the program
}

TEST(Recording, NotesRedirectedInputBytesTheEndAndTheExitStatus) {
    std::string text = record({}, [](host::Headless&) {
        // The bytes are noted as the program reads them, not when the input is set up: 'o' is 6F,
        // 'k' is 6B, and the third read, which finds nothing, gives 'stdin end'.
        pc::stdin_redirect(std::string("ok"));
        EXPECT_EQ(pc::stdin_getc(), 'o');
        EXPECT_EQ(pc::stdin_getc(), 'k');
        EXPECT_EQ(pc::stdin_getc(), -1);
        // program_exit leaves by an exception, which has to be caught here so that record() goes
        // on to power off. Its status 3 takes the place of the -1 of a plain power-off.
        EXPECT_THROW(pc::program_exit(3), pc::ProgramExit);
    });
    // The match starts at the 'events' line, so nothing may be noted ahead of the first byte.
    EXPECT_NE(text.find("events\n0.000000000 +0 stdin 6F\n0.000000000 +0 stdin 6B\n0.000000000 +0 stdin end\n"
                        "0.000000000 +0 end 3\n"),
              std::string::npos)
        << text;
}

// ---------------------------------------------------------------- replay

pc::Recording parse(const std::string& text) {
    std::string error;
    auto rec = pc::parse_recording(text, error);
    // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. Bad text therefore yields an empty recording and a
    // failed test.
    EXPECT_TRUE(rec) << error;
    return rec ? *rec : pc::Recording{};
}

// Reads a keystroke the way a program waits for one: polling the BIOS.
uint16_t wait_key() {
    // Function 00h returns only with a keystroke. In a replay the wait moves the PC's clock
    // forward to the event, so now_ns() read afterwards tells when the key arrived.
    pc::Regs r;
    r.set_ah(0x00);
    pc::int86(0x16, r);
    return r.ax;
}

TEST(Replay, EachKeystrokeArrivesAtItsRecordedTimeAndTheHostsKeysWaitTheirTurn) {
    pc::replay_next_session(parse(with_header("0.250 key 1E61\n0.250 key 3062\n1.5 key 2E63\n")));
    testing::Session s;
    EXPECT_TRUE(pc::replaying());
    // The host's keystroke, during the replay, is taken and dropped.
    EXPECT_TRUE(pc::key_press(0x011B));
    // The host's key was answered with true but must not be stored, or it would come out before
    // the recorded ones.
    EXPECT_EQ(pc::keys_waiting(), 0u);
    EXPECT_EQ(wait_key(), 0x1E61);
    EXPECT_EQ(pc::now_ns(), 250 * MS) << "the wait ends exactly at the recorded time";
    EXPECT_EQ(pc::keys_waiting(), 1u) << "both keystrokes of that moment arrived together";
    EXPECT_EQ(wait_key(), 0x3062);
    EXPECT_EQ(wait_key(), 0x2E63);
    EXPECT_EQ(pc::now_ns(), 1500 * MS);
    // The replay is over as soon as its last event is delivered, not when the session ends.
    EXPECT_FALSE(pc::replaying());
    // Used up: the host's input is the PC's again.
    EXPECT_TRUE(pc::key_press(0x011B));
    EXPECT_EQ(wait_key(), 0x011B);
}

TEST(Replay, RedirectedInputGivesTheRecordedBytesAtTheirTimesWhateverThisRunWasGiven) {
    // The header alone makes standard input redirected here: this run gives the PC no input of its
    // own. The key between the two bytes checks that other events are not held up by a waiting
    // read.
    pc::replay_next_session(parse("vyx-recording 1\nstdin redirected\nevents\n"
                                  "0.1 stdin 41\n0.2 key 1E61\n0.3 stdin 42\n0.3 stdin end\n"));
    testing::Session s;
    EXPECT_EQ(pc::stdin_getc(), 'A');
    EXPECT_EQ(pc::now_ns(), 100 * MS);
    EXPECT_EQ(pc::stdin_getc(), 'B');
    EXPECT_EQ(pc::now_ns(), 300 * MS) << "a read that waited for a pipe waits as long";
    EXPECT_EQ(pc::keys_waiting(), 1u) << "a keystroke due during the wait arrived in it";
    // The end has the same time as the byte before it, so this read finds it due already.
    EXPECT_EQ(pc::stdin_getc(), -1);
    EXPECT_TRUE(pc::stdin_eof());
}

TEST(Replay, ConsoleInputStaysTheConsoleThoughThisRunHadAFile) {
    // With the console as input, the character is the low byte of the key: 1E61 gives 'a'.
    pc::replay_next_session(parse(with_header("0.1 key 1E61\n")));
    testing::Session s;
    EXPECT_EQ(pc::stdin_getc(), 'a') << "read from the keyboard, as recorded";
}

TEST(Replay, AStopEndsTheProgramAtItsTimeWithTheSignalsStatus) {
    pc::replay_next_session(parse(with_header("2 stop 15\n")));
    testing::Session s;
    try {
        // The loop has no exit of its own: the stop must come out of the waiting interrupt as a
        // ProgramExit.
        for (;;) wait_key();
    } catch (const pc::ProgramExit& e) {
        // The status is 128 plus the signal number, the shell's convention, so signal 15 gives
        // 143.
        EXPECT_EQ(e.status, 128 + 15);
        EXPECT_EQ(s->now_ns(), 2 * pc::NS_PER_SECOND);
        return;
    }
}

TEST(Replay, ReplayingWhileRecordingGivesTheSameEventsBack) {
    const std::string events =
        "0.010000000 key 1E61 # a\n0.020000000 cell 5 5\n0.020000000 press left\n"
        "0.030000000 release left\n0.500000000 key 011B # Esc\n";
    pc::replay_next_session(parse(with_header(events)));
    // record() arms the recording and then builds the session, so the replay armed above and the
    // recording apply to the same one.
    std::string text = record({}, [](host::Headless&) {
        // Reads past the 'a' until Esc, the last event, so that all five events have been
        // delivered before power-off.
        while (wait_key() != 0x011B) {
        }
    });
    pc::Recording again = parse(text);
    // Five replayed events and the end that power-off adds. The end goes before the comparison, as
    // the source text has none.
    ASSERT_EQ(again.events.size(), 6u) << text;
    again.events.pop_back();  // the end
    for (InputEvent& e : again.events) {
        EXPECT_EQ(e.moment, pc::Moment::INPUT) << "each came while the program waited for a key";
        // The source events name no moment and so parse as ANY. Once INPUT has been checked it is
        // set back, and the events can then be compared whole.
        e.moment = pc::Moment::ANY;
    }
    EXPECT_EQ(again.events, parse(with_header(events)).events) << text;
}

// A key-ready test that the program makes while it keeps drawing: a poll
// that never idles.
bool key_ready_while_busy() {
    static uint8_t n = 0;
    // Each call changes the first byte of screen memory, which keeps the poll from counting as
    // idle. Only the change matters, so the counter may wrap from 255 to 0 and carry over between
    // tests.
    pc::pokeb({0xB800, 0}, ++n);
    pc::Regs r;
    r.set_ah(0x01);
    pc::int86(0x16, r);
    // Zero clear means that a keystroke waits. Function 01h leaves it in the buffer.
    return !(r.flags & pc::Regs::ZERO);
}

TEST(Replay, ABusyProgramTakesTheKeyAtItsRecordedPollAndItsClockMovesOn) {
    // Recorded on a machine that had polled ten times without waiting after
    // half a second.
    pc::replay_next_session(parse(with_header("0.5 +10 key 1E61\n")));
    testing::Session s;
    // Starts at 1 because the call that ends the loop is not counted in it: ten calls find nothing
    // and the eleventh sees the key.
    int checks = 1;
    while (!key_ready_while_busy()) ++checks;
    EXPECT_EQ(checks, 11) << "delivered at the end of poll 10, seen by the next look";
    // Ten polls alone would take far less than half a second, so the clock must be brought up to
    // the recorded time along with the key, and by less than a millisecond too much.
    EXPECT_GE(pc::now_ns(), 500 * MS);
    EXPECT_LT(pc::now_ns(), 501 * MS);
}

TEST(Replay, AWaitingProgramTakesTheKeyAtItsTimeThoughItPolledLess) {
    // A program that waits never makes 100000 polls, so the count cannot release the key. The
    // limit of one second after its time does: 0.2 s and 1 s give 1200 ms.
    pc::replay_next_session(parse(with_header("0.2 +100000 key 1E61\n")));
    testing::Session s;
    EXPECT_EQ(wait_key(), 0x1E61);
    EXPECT_EQ(pc::now_ns(), 1200 * MS) << "a second late at the latest";
}

TEST(Replay, InputThatCameWhileTheProgramWaitedForItWaitsForItsWait) {
    pc::replay_next_session(parse(with_header("0.2 input key 1E61\n")));
    testing::Session s;
    // Busy past the time (drawing): the key is held back.
    while (pc::now_ns() < 300 * MS) EXPECT_FALSE(key_ready_while_busy());
    // A wait for the clock alone does not take it either.
    pc::Regs r;
    // Watches the tick counter in memory without asking for a key, so this wait is one for the
    // clock. A PC's tick lasts about 55 ms, so it ends well before 1.2 s, when the key would be
    // delivered in any case.
    const uint32_t tick = pc::peekd(pc::bda::at(pc::bda::TICKS));
    while (pc::peekd(pc::bda::at(pc::bda::TICKS)) == tick) {
    }
    EXPECT_EQ(pc::keys_waiting(), 0u);
    // The program waits for a key: it arrives at once.
    const uint64_t before = pc::now_ns();
    EXPECT_EQ(wait_key(), 0x1E61);
    // Measured from just before the call, since the key's own time is long past: the wait itself
    // must release it, without a further delay.
    EXPECT_LT(pc::now_ns() - before, MS);
    (void)r;
}

}  // namespace
}  // namespace vyx

namespace vyx {
namespace {

TEST(Replay, AnEventWhoseMomentNeverComesArrivesASecondAfterItsTime) {
    // Recorded while the program waited for a key; replayed, it never waits.
    pc::replay_next_session(parse(with_header("0.2 input key 1E61\n")));
    testing::Session s;
    while (!key_ready_while_busy()) ASSERT_LT(pc::now_ns(), 2 * pc::NS_PER_SECOND);
    // The recorded 0.2 s and the one second of grace give 1200 ms, and delivery may be at most a
    // millisecond later.
    EXPECT_GE(pc::now_ns(), 1200 * MS);
    EXPECT_LT(pc::now_ns(), 1201 * MS);
}

}  // namespace
}  // namespace vyx
