// A test program whose cases call the library without a vyx::testing::Session
// (tests/host/outside_session/cases.cpp): each such case fails with a
// message that names the call, and the run goes on to the later cases, which
// pass. Run with no terminal, as a test runner runs it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace {

const std::string CASES = VYX_BINARY_DIR "/tests/host/outside_session/outside_session_cases";

struct CasesRun {
    int status = -1;
    std::string output;
};

CasesRun run_cases() {
    CasesRun r;
    FILE* p = popen(("setsid -w " + CASES + " --gtest_color=no </dev/null 2>&1").c_str(), "r");
    if (p == nullptr) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// What the run printed for one case, from its RUN line to its result line
// ("" when it never started); `result` gets "OK" or "FAILED" ("" when the
// case has no result line before the next case starts).
std::string case_output(const std::string& output, const std::string& name, std::string& result) {
    const size_t start = output.find("[ RUN      ] " + name + "\n");
    if (start == std::string::npos) return "";
    const size_t next = output.find("[ RUN      ] ", start + 1);
    for (const std::string word : {"OK", "FAILED"}) {
        const std::string line = "[" + std::string(word == "OK" ? "       " : "  ") + word +
                                 (word == "OK" ? " ] " : "  ] ") + name + " (";
        const size_t end = output.find(line, start);
        if (end == std::string::npos || end > next) continue;
        result = word;
        return output.substr(start, end - start);
    }
    return output.substr(start, next - start);
}

TEST(Testing, ACallOutsideASessionFailsThatTestAndTheRunGoesOn) {
    const CasesRun r = run_cases();
    EXPECT_EQ(r.status, 1) << r.output.substr(0, 4000);
    for (const char* call : {"wopen", "qputs", "keyhit", "crt_puts", "getkey"}) {
        SCOPED_TRACE(call);
        std::string result;
        const std::string out = case_output(r.output, std::string("WithoutASession.") + call, result);
        EXPECT_EQ(result, "FAILED") << out;
        EXPECT_NE(out.find(std::string("vyx: ") + call + "() was made outside a vyx::testing::Session"),
                  std::string::npos)
            << out;
    }
    for (const char* later : {"Later.ACaseWithASessionRuns", "Later.WithNoReportTheCallThrowsAndDoesNotRun"}) {
        std::string result;
        const std::string out = case_output(r.output, later, result);
        EXPECT_EQ(result, "OK") << later << "\n" << out;
    }
    EXPECT_NE(r.output.find("[  FAILED  ] 5 tests, listed below:"), std::string::npos) << r.output.substr(0, 4000);
}

}  // namespace
