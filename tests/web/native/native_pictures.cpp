// The native renderer's pictures of a program for the browser tests: the
// demo (or the tests' modes program) run headless with the console as its
// standard input (as in a terminal, or a page: the introduction waits for
// its key), the keys and pictures of a key file (host/shot_script.h) typed
// and taken at its idle points, as vyx-shot does.
//
//   web_native_pictures [-a ADAPTER] [-p demo|modes] KEYFILE OUTDIR
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/demo.h"
#include "host/headless.h"
#include "host/settings.h"
#include "host/snapshot.h"

namespace settings = vyx::host::settings;

extern "C" int vyx_web_modes_main(void);

int main(int argc, char** argv) {
    vyx::pc::Config config;
    std::string program = "demo";
    while (argc >= 5 && argv[1][0] == '-') {
        const std::string flag = argv[1];
        if (flag == "-a" && !vyx::pc::parse_adapter(argv[2], config.adapter)) {
            std::fprintf(stderr, "web_native_pictures: no adapter %s\n", argv[2]);
            return 2;
        }
        if (flag == "-p") program = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3 || (program != "demo" && program != "modes")) {
        std::fprintf(stderr, "usage: web_native_pictures [-a ADAPTER] [-p demo|modes] KEYFILE OUTDIR\n");
        return 2;
    }
    setenv(settings::SNAPSHOT, argv[2], 1);
    setenv(settings::SNAPSHOT_SCRIPT, argv[1], 1);
    setenv(settings::SNAPSHOT_FORMATS, "png", 1);
    vyx::host::start_snapshots();
    vyx::host::HeadlessPC pc(config);
    try {
        if (program == "modes")
            vyx_web_modes_main();
        else
            vyx::demo::demo_main();
    } catch (const vyx::host::ScriptExhausted&) {
        // The key file is used up and the demo waits on: every picture is taken.
    } catch (const vyx::pc::ProgramExit&) {
    }
    return 0;
}
