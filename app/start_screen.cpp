#include "app/start_screen.h"

#include "catalogue/star_catalogue.h"
#include "machine/console.h"
#include "machine/keyboard.h"

namespace starchart {

void LoadStarCatalogue(Machine& machine, const std::filesystem::path& directory, StarTable& table) {
    ClearTextScreen(machine);
    WriteText(machine, "STARCHART  -  the night sky for any place, date and time");
    WriteLineEnd(machine);
    WriteText(machine, "Free software under the GNU General Public License, version 3 or later");
    WriteLineEnd(machine);
    WriteLineEnd(machine);
    // The cursor stays behind the full stop while the stars load.
    WriteText(machine, "Reading in star data.");
    machine.present();
    // Ctrl-Break, a closed window or a hung-up terminal stop a catalogue that never ends.
    table = ReadStarCatalogueFile(directory / "STARS.DAT", SystemFileCalls(), [&] { TakeInterruptions(machine); });
}

}  // namespace starchart
