// The testing API is C++: a C application's functions are tested from a C++
// test, calling the same library (ask.c, compiled as C).
#include <gtest/gtest.h>
#include <vyx/testing.h>

extern "C" int ask_yes_no(const char* question);

TEST(CApplication, AsksInAWindowAndTakesTheAnswer) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::VGA));
    session->on_idle([](vyx::host::Headless& h) {
        if (!h.script_done() || vyx::host::row_text(11).find("Delete it?") == std::string::npos) return;
        EXPECT_NE(vyx::host::row_text(10).find("Question"), std::string::npos);
        h.type("y");
    });
    EXPECT_EQ(ask_yes_no("Delete it?"), 1);
    EXPECT_EQ(vyx::host::row_text(11).find("Delete it?"), std::string::npos);  // the window is gone
}

TEST(CApplication, AnyOtherKeyIsNo) {
    vyx::testing::Session session(vyx::testing::machine(vyx::pc::Adapter::CGA));
    session->keys({vyx::testing::key::ESC});
    EXPECT_EQ(ask_yes_no("Delete it?"), 0);
}
