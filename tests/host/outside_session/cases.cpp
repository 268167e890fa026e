// An application's GoogleTest program in which some cases forget the
// session: each of those must fail with a message that names the call it
// made, and the cases after them must still run and pass (the test
// Testing.ACallOutsideASessionFailsThatTestAndTheRunGoesOn runs it). The
// cases are registered in this order: the forgetful ones first.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "vyx/testing.h"

namespace {

// The application's own code, which calls the library in its turn.
void draw_greeting() { vyx::qputs(1, 1, 7, 0, "hello"); }

// Each fails on its own: the blank PC the call before ran on is switched
// off at the end of its test, so the next call is caught again.
const struct {
    const char* name;
    std::function<void()> call;
} WITHOUT_A_SESSION[] = {
    {"wopen", [] { EXPECT_NE(vyx::wopen(2, 2, 10, 40), nullptr); }},
    {"qputs", [] { draw_greeting(); }},
    {"keyhit", [] { EXPECT_EQ(vyx::keyhit(), 0); }},
    {"crt_puts", [] { vyx::crt::puts("a line"); }},
    // A wait has no input to come: after the report it ends the test by
    // host::ScriptExhausted.
    {"getkey", [] { vyx::getkey(); }},
};

void a_case_with_a_session_runs() {
    vyx::testing::Session session;
    session->type("x");
    EXPECT_EQ(vyx::getkey(), 'x');
    vyx::qputs(1, 1, 7, 0, "seen");
    EXPECT_EQ(vyx::host::row_text(1).substr(0, 4), "seen");
}

void with_no_report_the_call_throws_and_does_not_run() {
    vyx::testing::on_outside_session(nullptr);
    try {
        vyx::wopen(2, 2, 10, 40);
        ADD_FAILURE() << "wopen returned";
    } catch (const vyx::testing::OutsideSession& e) {
        EXPECT_NE(std::strstr(e.what(), "wopen() was made outside a vyx::testing::Session"), nullptr) << e.what();
    }
    vyx::testing::on_outside_session(&vyx::testing::googletest::report_outside_session);
    vyx::testing::Session session;
    EXPECT_EQ(vyx::top_window, nullptr);
}

class Case : public ::testing::Test {
  public:
    explicit Case(std::function<void()> body) : body_(std::move(body)) {}
    void TestBody() override { body_(); }

  private:
    std::function<void()> body_;
};

void add(const char* suite, const char* name, std::function<void()> body) {
    ::testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, __LINE__,
                            [body]() -> ::testing::Test* { return new Case(body); });
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (const auto& c : WITHOUT_A_SESSION) add("WithoutASession", c.name, c.call);
    add("Later", "ACaseWithASessionRuns", a_case_with_a_session_runs);
    add("Later", "WithNoReportTheCallThrowsAndDoesNotRun", with_no_report_the_call_throws_and_does_not_run);
    return RUN_ALL_TESTS();
}
