/* A captured command in C: the output of a command run through the PC's
 * command interpreter lands in a window, because console output is hooked
 * into the top window while it runs.
 *
 *   ./captured_command                 a wide listing of this folder (dir /w)
 *   ./captured_command "type FILE"     any command line of the interpreter
 *
 * The built-ins dir and type never reach a shell; any other line runs with
 * /bin/sh. The window stays until a key; the command's exit status is the
 * program's. */
#include <stdio.h>
#include <vyx/vyx.h>

int main(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "dir /w";
    Window* w;
    int status;

    w = wframe(2, 3, 23, 78, 7, 1);
    if (w == NULL) return 2;
    wtitle(w, 0, 2, " captured output ");
    wtitle(w, 1, 1, " any key ends ");
    con_hook(); /* console output now goes into the top window, at its cursor */
    status = vyx_crt_system(command);
    vyx_crt_puts("");
    vyx_crt_puts("======== the command has ended ========");
    con_unhook(); /* the previous handler is back */
    getkey();
    w = wclose(w);
    printf("captured_command: \"%s\" ended with status %d\n", command, status);
    return status;
}
