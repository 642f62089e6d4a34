// starchart on a web page: the same program, run again each time the page asks for it
// (after it ended, or when the user opened a file of their own). It reads STARS.DAT and
// SETUP from its directory in the browser, which the page fills.

#include "app/program.h"
#include "host/web/web_backend.h"

int main() {
    starchart::WebBackend backend;
    for (;;) {
        const auto directory = backend.prepareDirectory();
        starchart::RunProgram(backend, directory);
        backend.waitForStartAgain();
    }
}
