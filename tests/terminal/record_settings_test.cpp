// VYX_RECORD and VYX_REPLAY as a program gets them: a recording written by
// one run is the next run's input, a file that is not a recording stops the
// program before it starts, and a replay that runs out says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/folder_test.h"
#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

struct ProbeRun {
    int status;
    std::string err, log;
};

class RecordSettings : public FolderTest {
  protected:
    RecordSettings() : FolderTest("record-settings") {}

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    std::string file(const std::string& name) const { return read_file(dir_ + "/" + name); }

    // The probe with no controlling terminal, standard input from `in`.
    ProbeRun probe(const std::string& env, const std::string& args) const {
        shell_output("rm -f " + dir_ + "/log");
        std::string command = "cd " + dir_ + " && touch in && env " + env + " setsid -w " + PROBE + " " + args +
                              " <in 2>err; echo $?";
        ProbeRun r;
        r.status = std::atoi(shell_output(command).c_str());
        r.err = file("err");
        r.log = file("log");
        return r;
    }
};

TEST_F(RecordSettings, ARecordingOfRedirectedInputReplaysWithoutIt) {
    write("in", "keys");
    ProbeRun first = probe("VYX_RECORD=rec VYX_ADAPTER=cga", "stdin log");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.log, "bytes keys\n");
    struct stat st {};
    ASSERT_EQ(stat((dir_ + "/rec").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "what was typed is the owner's only";
    const std::string rec = file("rec");
    EXPECT_NE(rec.find("adapter cga\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("stdin redirected\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("program terminal_probe\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find(" stdin 6B\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find(" stdin end\n"), std::string::npos) << rec;

    // The replay reads the recorded bytes, not this run's input, and
    // re-recorded gives the same recording.
    write("in", "other bytes");
    ProbeRun again = probe("VYX_REPLAY=rec VYX_RECORD=again", "stdin log");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.log, "bytes keys\n");
    EXPECT_EQ(file("again"), rec);
    EXPECT_EQ(again.err, "") << "a replay that ends as recorded says nothing";
}

// A replay whose program takes another way says how it parted from the
// recording, after the program's end; its status stays the program's.
TEST_F(RecordSettings, AReplayThatEndsOtherwiseThanItsRecordingSaysSo) {
    struct Case {
        const char* name;
        std::string events;  // after the header
        std::string err;
    };
    const Case cases[] = {
        {"a key never delivered", "0.5 key 1E61\n0.75 key 3062\n0.8 end 0\n",
         "vyx: the replay ended with 1 of the recording's events not delivered\n"},
        {"another status", "0.5 key 1E61\n0.6 end 3\n",
         "vyx: the replay ended with status 0, the recording with status 3\n"},
        // A recording without an end line (its program was killed) has no
        // status to compare.
        {"no end recorded", "0.5 key 1E61\n", ""},
    };
    for (const Case& c : cases) {
        write("rec", "vyx-recording 1\nevents\n" + c.events);
        ProbeRun r = probe("VYX_REPLAY=rec", "keys log 1");
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.log, "1E61\n") << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

TEST_F(RecordSettings, AReplayOfKeysGivesThemAndEndsWhenItIsUsedUp) {
    write("rec", "vyx-recording 1\nevents\n0.5 key 1E61\n0.75 key 3062\n");
    ProbeRun r = probe("VYX_REPLAY=rec", "keys log 3");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.log, "1E61\n3062\n");
    EXPECT_NE(r.err.find("vyx: the recording is used up and the program waits for input (the keyboard"),
              std::string::npos)
        << r.err;
}

TEST_F(RecordSettings, AFileThatIsNotARecordingStopsTheProgramNamingTheLine) {
    write("rec", "vyx-recording 1\nevents\n0.5 key 1E61\n0.25 key 3062\n");
    ProbeRun r = probe("VYX_REPLAY=rec", "keys log 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vyx: VYX_REPLAY=rec: line 4: time 0.25 is before the previous event's\n");
    EXPECT_EQ(r.log, "");
    ProbeRun missing = probe("VYX_REPLAY=nothing-here", "keys log 1");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "vyx: VYX_REPLAY=nothing-here: cannot read it (No such file or directory)\n");
}

TEST_F(RecordSettings, ARecordingThatCannotBeWrittenIsSaidAndTheProgramRuns) {
    write("in", "ab");
    ProbeRun r = probe("VYX_RECORD=no/such/folder/rec", "stdin log");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log, "bytes ab\n");
    EXPECT_EQ(r.err, "vyx: VYX_RECORD=no/such/folder/rec: cannot write it (No such file or directory); not recording\n");
    write("rec", "vyx-recording 1\nevents\n");
    ProbeRun same = probe("VYX_RECORD=rec VYX_REPLAY=./rec", "stdin log");
    EXPECT_NE(same.err.find("VYX_RECORD and VYX_REPLAY name the same file; not recording"), std::string::npos)
        << same.err;
    EXPECT_EQ(file("rec"), "vyx-recording 1\nevents\n") << "the recording being replayed is kept";
}

// A disk that fills: said once, the program goes on and ends as it would,
// and the recording keeps every event written whole, so it replays up to
// there. A file size limit stands in for the full disk (its signal ignored,
// as a full disk sends none); /dev/full fails every write.
TEST_F(RecordSettings, AFullDiskIsSaidOnceAndTheRecordingReplaysToItsLastWholeEvent) {
    std::string input;
    for (int i = 0; i < 300; ++i) input += static_cast<char>('a' + i % 26);
    write("in", input);
    // The probe runs under the limit: a shell of its own sets it.
    const std::string run = "cd " + dir_ + " && rm -f rec log && (trap '' XFSZ; ulimit -f 4; VYX_RECORD=rec setsid -w " +
                            PROBE + " stdin log <in 2>err; echo $?)";
    EXPECT_EQ(trimmed(shell_output(run)), "0");
    EXPECT_EQ(file("log"), "bytes " + input + "\n") << "the program went on";
    EXPECT_EQ(file("err"), "vyx: VYX_RECORD=rec: cannot write it (File too large); the recording ends with the last "
                           "event written whole\n");
    const std::string rec = file("rec");
    ASSERT_FALSE(rec.empty());
    EXPECT_LE(rec.size(), 4096u);
    EXPECT_EQ(rec.back(), '\n') << "no event cut in the middle";
    // The cut recording replays: the bytes it holds, then the end of input.
    ProbeRun again = probe("VYX_REPLAY=rec", "stdin log");
    EXPECT_EQ(again.status, 0) << again.err;
    ASSERT_GT(again.log.size(), 10u) << again.err;
    EXPECT_EQ(input.compare(0, again.log.size() - 7, again.log.substr(6, again.log.size() - 7)), 0) << again.log;

    ProbeRun full = probe("VYX_RECORD=/dev/full", "stdin log");
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.err, "vyx: VYX_RECORD=/dev/full: cannot write it (No space left on device); the recording ends "
                        "with the last event written whole\n");
    ProbeRun frames = probe("VYX_FRAMES=/dev/full", "stdin log");
    EXPECT_EQ(frames.status, 0);
    EXPECT_EQ(frames.err, "vyx: VYX_FRAMES=/dev/full: cannot write it (No space left on device); the log ends "
                          "with the last frame written whole\n");
}

// A recording never follows a link to another file or writes into a file it
// did not make: the name gets a new file of the owner's alone.
TEST_F(RecordSettings, ARecordingReplacesALinkOrAnOldFileWithItsOwn) {
    write("in", "ab");
    write("target", "not to be touched");
    shell_output("cd " + dir_ + " && ln -s target rec && echo old > old && chmod 644 old");
    for (const char* name : {"rec", "old"}) {
        SCOPED_TRACE(name);
        ProbeRun r = probe(std::string("VYX_RECORD=") + name, "stdin log");
        EXPECT_EQ(r.status, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(lstat((dir_ + "/" + name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "still a link";
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(file(name).rfind("vyx-recording 1\n", 0), 0u);
    }
    EXPECT_EQ(file("target"), "not to be touched");
}

// Headless, an ending signal ends the program through its exit routines at
// its next poll, as in a terminal: the recording gets its stop and end.
TEST_F(RecordSettings, HeadlessASignalStillEndsTheRecording) {
    // The probe waits on a pipe that stays open and gives nothing.
    const std::string run = "cd " + dir_ + " && rm -f fifo && mkfifo fifo && (sleep 20 > fifo & w=$!; "
                            "VYX_HOST=headless VYX_RECORD=rec setsid -w " + PROBE +
                            " stdin log <fifo 2>err & pid=$!; sleep 0.5; kill -TERM $pid; wait $pid; s=$?; "
                            "kill $w; echo $s)";
    EXPECT_EQ(trimmed(shell_output(run)), "143");
    const std::string rec = file("rec");
    EXPECT_NE(rec.find(" stop 15\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find(" end 143\n"), std::string::npos) << rec;
}

}  // namespace
}  // namespace vyx::testing
