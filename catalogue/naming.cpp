/*
 * Turns a six-character star code into readable names, by exact lookup in constant tables.
 * ComposeDesignation splits the code into a three-character prefix and a three-character
 * constellation and looks each up by itself, while FindProperName looks up the code whole. A part
 * that no table knows is kept as text instead of being rejected, so a designation always comes
 * back, whereas a proper name may be absent. Nothing here changes after start-up, so the functions
 * can be called in any order.
 */
#include "catalogue/naming.h"

#include "text/text_rules.h"

namespace starchart {

// Searched in this order; the first entry whose key equals the searched text exactly wins.
const std::array<ConstellationEntry, 89> ConstellationTable{{
    {"AND", "Andromedae"},
    {"ANT", "Antliae"},
    {"APS", "Apodis"},
    {"AQL", "Aquilae"},
    {"AQR", "Aquarii"},
    {"ARA", "Arae"},
    {"ARG", "Argus"},
    {"ARI", "Arietis"},
    {"AUR", "Aurigae"},
    {"BOO", "Bootis"},
    {"CAE", "Caeli"},
    {"CAM", "Camelopardi"},
    {"CAP", "Capricorni"},
    {"CAR", "Carinae"},
    {"CAS", "Cassiopeiae"},
    {"CEN", "Centauri"},
    {"CEP", "Cephei"},
    {"CET", "Ceti"},
    {"CHA", "Chamaeleontis"},
    {"CIR", "Circini"},
    {"CMA", "Canis Majoris"},
    {"CMI", "Canis Minoris"},
    {"CNC", "Cancri"},
    {"COL", "Columbae"},
    {"COM", "Comae Berenices"},
    {"CRA", "Coronae Australis"},
    {"CRB", "Coronae Borealis"},
    {"CRT", "Crateris"},
    {"CRU", "Crucis"},
    {"CRV", "Corvi"},
    {"CVN", "Canum Venaticorum"},
    {"CYG", "Cygni"},
    {"DEL", "Delphini"},
    {"DOR", "Doradus"},
    {"DRA", "Draconis"},
    {"EQU", "Equulei"},
    {"ERI", "Eridani"},
    {"FOR", "Fornacis"},
    {"GEM", "Geminorum"},
    {"GRU", "Gruis"},
    {"HER", "Herculis"},
    {"HOR", "Horologii"},
    {"HYA", "Hydrae"},
    {"HYI", "Hydri"},
    {"IND", "Indi"},
    {"LAC", "Lacertae"},
    {"LEO", "Leonis"},
    {"LEP", "Leporis"},
    {"LIB", "Librae"},
    {"LMI", "Leonis Minoris"},
    {"LUP", "Lupi"},
    {"LYN", "Lyncis"},
    {"LYR", "Lyrae"},
    {"MEN", "Mensae"},
    {"MIC", "Microscopii"},
    {"MON", "Monocerotis"},
    {"MUS", "Muscae"},
    {"NOR", "Normae"},
    {"OCT", "Octantis"},
    {"OPH", "Ophiuchi"},
    {"ORI", "Orionis"},
    {"PAV", "Pavonis"},
    {"PEG", "Pegasi"},
    {"PER", "Persei"},
    {"PHE", "Phoenicis"},
    {"PIC", "Pictoris"},
    {"PSA", "Piscis Austrini"},
    {"PSC", "Piscium"},
    {"PUP", "Puppis"},
    {"PYX", "Pyxidis"},
    {"RET", "Reticuli"},
    {"SCL", "Sculptoris"},
    {"SCO", "Scorpii"},
    {"SCT", "Scuti"},
    {"SER", "Serpentis"},
    {"SEX", "Sextantis"},
    {"SGE", "Sagittae"},
    {"SGR", "Sagittarii"},
    {"TAU", "Tauri"},
    {"TEL", "Telescopii"},
    {"TRA", "Trianguli Australis"},
    {"TRI", "Trianguli"},
    {"TUC", "Tucanae"},
    {"UMA", "Ursae Majoris"},
    {"UMI", "Ursae Minoris"},
    {"VEL", "Velorum"},
    {"VIR", "Virginis"},
    {"VOL", "Volantis"},
    {"VUL", "Vulpeculae"},
}};

// Two-letter names have a trailing blank in their code.
const std::array<GreekLetterEntry, 24> GreekLetterTable{{
    {"ALP", "Alpha"}, {"BET", "Beta"},    {"GAM", "Gamma"},   {"DEL", "Delta"}, {"EPS", "Epsilon"}, {"ZET", "Zeta"},
    {"ETA", "Eta"},   {"THE", "Theta"},   {"IOT", "Iota"},    {"KAP", "Kappa"}, {"LAM", "Lambda"},  {"MU ", "Mu"},
    {"NU ", "Nu"},    {"XI ", "Xi"},      {"OMI", "Omicron"}, {"PI ", "Pi"},    {"RHO", "Rho"},     {"SIG", "Sigma"},
    {"TAU", "Tau"},   {"UPS", "Upsilon"}, {"PHI", "Phi"},     {"CHI", "Chi"},   {"PSI", "Psi"},     {"OME", "Omega"},
}};

// Keys are whole codes, so the constellation must be spelled as it is here: "ALPARG" finds
// Canopus, while "ALPCAR" finds no proper name although it still composes to "Alpha Carinae".
const std::array<ProperNameEntry, 21> ProperNameTable{{
    {"ALPCMA", "Sirius"},  {"ALPARG", "Canopus"},    {"ALPBOO", "Arcturus"},  {"ALPLYR", "Vega"},
    {"ALPAUR", "Capella"}, {"BETORI", "Rigel"},      {"ALPCMI", "Procyon"},   {"ALPERI", "Achernar"},
    {"ALPAQL", "Altair"},  {"ALPORI", "Betelgeuse"}, {"ALPTAU", "Aldebaran"}, {"ALPVIR", "Spica"},
    {"ALPSCO", "Antares"}, {"BETGEM", "Pollux"},     {"ALPPSA", "Fomalhaut"}, {"ALPCYG", "Deneb"},
    {"ALPLEO", "Regulus"}, {"ALPGEM", "Castor"},     {"BETPER", "Algol"},     {"ALPUMI", "Polaris"},
    {"OMICET", "Mira"},
}};
namespace {

// The first entry whose key is exactly the searched text (same length, case and blanks).
template <typename Entry, std::size_t Count, typename Key>
const Entry* FindEntry(const std::array<Entry, Count>& table, Key Entry::*key, std::string_view searched) {
    // The member pointer says which field is the key, which lets one linear search serve all three
    // tables despite their different entry types.
    for (const Entry& entry : table) {
        if ((entry.*key).view() == searched) return &entry;
    }
    // Null means not found, and callers test for it; any other result points into the table itself
    // and stays valid after the call.
    return nullptr;
}

// An unknown prefix loses at most two trailing blanks, and only from the back: "A  " gives
// "A", "12 " gives "12", three blanks give one, and "A 1" stays as it is.
std::string_view TrimUnknownPrefix(std::string_view prefix) {
    // The length test comes first, so that index 2 exists; a shorter prefix is returned unchanged,
    // even if it ends in a blank.
    if (prefix.size() == 3 && prefix[2] == ' ') {
        prefix.remove_suffix(1);
        // Two characters are left at this point, so index 1 is still in range. The first character
        // is never tested, which is why the result cannot become empty.
        if (prefix[1] == ' ') prefix.remove_suffix(1);
    }
    return prefix;
}

}  // namespace

// "ALPCMA" splits into "ALP" and "CMA" and gives "Alpha Canis Majoris" with constellationFound
// true. "12 XYZ" matches neither table and gives "12 XYZ" with constellationFound false.
Designation ComposeDesignation(std::string_view code) {
    const FixedText<6> star = code;
    const std::string_view prefix = Substring(star, 1, 3);
    const std::string_view constellationPart = Substring(star, 4, 3);

    Designation designation;
    // Stands as the fallback: an unknown abbreviation appears in the text as it was given, and
    // constellationFound keeps its default of false.
    std::string_view constellation = constellationPart;
    if (const auto* entry = FindEntry(ConstellationTable, &ConstellationEntry::abbreviation, constellationPart)) {
        constellation = entry->genitive;
        designation.constellationFound = true;
    }
    std::string_view firstWord = TrimUnknownPrefix(prefix);
    // Searches with the untrimmed prefix, because two-letter keys hold their blank: "MU " finds
    // "Mu", but a trimmed "MU" would equal no key. The trimmed form above remains only when this
    // search fails.
    if (const auto* entry = FindEntry(GreekLetterTable, &GreekLetterEntry::code, prefix)) firstWord = entry->name;

    // The longest result from the tables is a seven-letter Greek name, a blank and a 19-character
    // genitive, as in "Epsilon Trianguli Australis": 27 characters, the size of Designation's
    // text. A longer table entry would need that size raised too.
    designation.text = Join(Join(firstWord, " "), constellation);
    return designation;
}

// Both halves of the code must match together: "ALPORI" gives "Betelgeuse" and "BETORI" gives
// "Rigel", while a code outside the table gives nullopt, not an empty name.
std::optional<FixedText<10>> FindProperName(std::string_view code) {
    const FixedText<6> star = code;
    if (const auto* entry = FindEntry(ProperNameTable, &ProperNameEntry::code, star)) return entry->name;
    return std::nullopt;
}

}  // namespace starchart
