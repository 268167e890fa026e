// The testing API's named key words are the words the PC keyboard gives:
// the same as the hosts' own key table and the script's typed characters,
// and read back by getkey as the key codes the library names.
#include <gtest/gtest.h>

#include "host/headless.h"
#include "host/pc_keys.h"
#include "input/keys.h"
#include "tests/support/session.h"

namespace vyx {
namespace {

namespace key = testing::key;

TEST(KeyNames, AreThePcKeyboardsWords) {
    EXPECT_EQ(key::ENTER, host::keystroke_of('\r'));
    EXPECT_EQ(key::ESC, host::keystroke_of(0x1B));
    EXPECT_EQ(key::TAB, host::keystroke_of('\t'));
    EXPECT_EQ(key::SPACE, host::keystroke_of(' '));
    EXPECT_EQ(key::BACKSPACE, host::keystroke_of(0x08));
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(key::F(n), host::pc_keys::FUNCTION[n - 1].plain) << "F" << n;
    EXPECT_EQ(key::F(0), 0);
    EXPECT_EQ(key::F(13), 0);
    const struct {
        uint16_t named;
        host::KeyWords words;
    } arrows[] = {{key::UP, host::pc_keys::UP},     {key::DOWN, host::pc_keys::DOWN}, {key::LEFT, host::pc_keys::LEFT},
                  {key::RIGHT, host::pc_keys::RIGHT}, {key::HOME, host::pc_keys::HOME}, {key::END, host::pc_keys::END},
                  {key::PGUP, host::pc_keys::PGUP}, {key::PGDN, host::pc_keys::PGDN}, {key::INS, host::pc_keys::INS},
                  {key::DEL, host::pc_keys::DEL}};
    for (const auto& a : arrows) EXPECT_EQ(a.named, a.words.plain);
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(key::ALT(c), host::pc_keys::scan_of(c) << 8) << c;
        EXPECT_EQ(key::CTRL(c), host::pc_keys::scan_of(c) << 8 | (c - 'a' + 1)) << c;
        EXPECT_EQ(key::CTRL(static_cast<char>(c - 32)), key::CTRL(c));
    }
    EXPECT_EQ(key::ALT('1'), 0x7800);
    EXPECT_EQ(key::ALT('0'), 0x8100);
    EXPECT_EQ(key::ALT('-'), 0);
    EXPECT_EQ(key::CTRL('1'), 0);
}

TEST(KeyNames, ReadBackAsTheLibrarysKeyCodes) {
    testing::Session s;
    s->keys({key::ENTER, key::ESC, key::UP, key::F(1), key::SHIFT_TAB});
    for (int want : {KEY_ENTER, KEY_ESC, KEY_UP, KEY_F1, KEY_SHIFT_TAB}) EXPECT_EQ(getkey(), want);
}

}  // namespace
}  // namespace vyx
