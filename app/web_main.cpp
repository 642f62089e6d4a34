// starchart on a web page: the same program, run again each time the page asks for it
// (after it ended, or when the user opened a file of their own). It reads STARS.DAT and
// SETUP from its directory in the browser, which the page fills; the page's address gives
// the start-up options (index.html?lat=48.85&lon=2.35&now).

#include <string>

#include "app/address_options.h"
#include "app/program.h"
#include "host/web/web_backend.h"
#include "options/start_settings.h"

namespace {

constexpr const char* kNotUsed = "Not used from the address: ";

// The settings of the address's options; those the program cannot use are named on the
// page, and it starts without them.
starchart::StartSettings OptionsOfTheAddress(const std::string& query, starchart::WebBackend& backend) {
    starchart::AddressOptions address = starchart::ResolveAddressOptions(query);
    for (const std::string& refused : address.refused) backend.tell(kNotUsed + refused);
    return address.settings;
}

}  // namespace

int main() {
    starchart::WebBackend backend;
    std::string query = backend.addressQuery();
    starchart::StartSettings start = OptionsOfTheAddress(query, backend);
    for (;;) {
        // The page may have changed its options since (its "Here" button).
        if (const std::string now = backend.addressQuery(); now != query) {
            query = now;
            start = OptionsOfTheAddress(query, backend);
        }
        const auto directory = backend.prepareDirectory();
        std::string notice;
        starchart::RunProgram(backend, directory, start, &notice);
        if (backend.startRefused()) {
            // A setting refused once the files are read (a star to find that the catalogue
            // lacks, or below the horizon): the program starts again at once without it, as
            // a user who read the reason would; natively it would have ended.
            backend.tell(kNotUsed + notice);
            if (start.find) {
                start.find.reset();
            } else {
                start = {};
            }
            continue;
        }
        backend.waitForStartAgain();
    }
}
