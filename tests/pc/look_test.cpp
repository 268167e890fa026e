// Loops that run long without a poll give the host its look often: keys
// from redirected input, characters through the console device (a file
// typed, a command's output), and the names of a large folder being read and
// sorted before the listing starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/headless.h"
#include "pc/crt.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "tests/support/folder_test.h"

namespace vyx::testing {
namespace {

// Counts the looks, and those taken before anything reached the console.
class LookingHost : public host::HeadlessHost {
  public:
    void look() override {
        ++looks;
        if (pc::console_since_clear().empty()) ++looks_before_output;
    }
    unsigned long looks = 0, looks_before_output = 0;
};

TEST(HostLook, LongLoopsLookOften) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> setup;
        std::function<void()> run;
        unsigned long work;           // characters, keys or names the loop handles
        unsigned long per_look;       // at most this many of them between looks
        bool before_output = false;   // the looks come before the first character shown
    };
    const std::string big(256 << 10, 'x');
    const Case cases[] = {
        {"type of a file of 256 KiB",
         [&](const TempFolder& f) { f.write("big", big); },
         [] { pc::run_command("type big"); }, 256 << 10, 256},
        {"a command writing 256 KiB", nullptr,
         [] { pc::run_command("head -c 262144 /dev/zero | tr '\\0' x"); }, 256 << 10, 256},
        {"redirected input read to its end", nullptr,
         [&] {
             pc::stdin_redirect(big);
             while (crt::getchar() != crt::END_OF_FILE) {
             }
         },
         256 << 10, 1},
        {"a folder of 5000 names read and sorted",
         [](const TempFolder& f) {
             for (int i = 0; i < 5000; ++i) f.write("n" + std::to_string(i * 7919 % 5000), "");
         },
         [] { pc::run_command("dir /w"); }, 5000, 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("look", true);
        if (c.setup) c.setup(folder);
        LookingHost host;
        pc::power_on(host, {});
        c.run();
        const unsigned long looks = c.before_output ? host.looks_before_output : host.looks;
        EXPECT_GE(looks, c.work / c.per_look) << host.looks << " looks in all";
        pc::power_off();
    }
}

}  // namespace
}  // namespace vyx::testing
