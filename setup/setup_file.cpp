#include "setup/setup_file.h"

#include <array>
#include <string>

#include "files/file_reader.h"
#include "files/file_writer.h"
#include "machine/code_locations.h"
#include "setup/normalisers.h"

namespace starchart {

namespace {

constexpr char kCarriageReturn = '\x0D';
constexpr char kLineFeed = '\x0A';
constexpr char kEndOfData = '\x1A';  // Ctrl-Z

constexpr std::array<std::size_t, kFieldCount> kFieldCapacities = [] {
    std::array<std::size_t, kFieldCount> capacities{};
    SetupFields fields;
    ForEachField([&](const SetupField& field, const auto& text) { capacities[field.item - 1] = text.capacity; },
                 fields);
    return capacities;
}();

// Takes the bytes of a SETUP file piece by piece and keeps the first capacity characters of
// each of the eight lines. A line ends at a carriage return, and one line feed right after
// it belongs to that line end; a line feed anywhere else is an ordinary character. The data
// ends at a Ctrl-Z or at the end of the bytes; the lines not reached stay empty.
class SetupLineReader {
public:
    // False once no later byte can change the fields, so that the rest need not be read.
    bool take(std::string_view bytes) {
        for (const char c : bytes) {
            if (phase_ == Phase::Ended) break;
            if (c == kEndOfData) {
                phase_ = Phase::Ended;
                break;
            }
            if (phase_ == Phase::AfterLineEnd) {
                phase_ = Phase::Reading;
                if (c == kLineFeed) continue;
            }
            if (c == kCarriageReturn) {
                ++current_;
                phase_ = current_ == kFieldCount ? Phase::Ended : Phase::AfterLineEnd;
            } else if (phase_ == Phase::Reading) {
                lines_[current_] += c;
                if (lines_[current_].size() == kFieldCapacities[current_]) phase_ = Phase::Skipping;
            }
        }
        return phase_ != Phase::Ended;
    }

    SetupFields fields() const { return SetupFieldsFrom(lines_); }

private:
    enum class Phase { Reading, Skipping, AfterLineEnd, Ended };
    std::array<std::string, kFieldCount> lines_;
    std::size_t current_ = 0;
    Phase phase_ = Phase::Reading;
};

}  // namespace

SetupFields ReadSetupFields(std::string_view bytes) {
    SetupLineReader reader;
    reader.take(bytes);
    return reader.fields();
}

std::string SetupFileBytes(const SetupFields& fields) {
    std::string bytes;
    for (const std::string_view text : FieldTexts(fields)) {
        bytes += text;
        bytes += kCarriageReturn;
        bytes += kLineFeed;
    }
    return bytes;
}

void LoadSetup(const std::filesystem::path& path, SetupFields& fields, ObserverValues& values,
               const std::function<void()>& whileReading) {
    FileReader file(path, code_locations::kSetupReads, SystemFileCalls(), whileReading);
    SetupLineReader reader;
    std::array<char, 512> buffer;
    file.readPieces(buffer, [&](std::string_view bytes) { return reader.take(bytes); });
    file.close();

    fields = reader.fields();
    NormaliseAllFields(fields, values);
}

void SaveSetup(const std::filesystem::path& path, const SetupFields& fields) {
    static constexpr WriteLocations kSaveLocations{code_locations::kCreateSetup, code_locations::kWriteSetup,
                                                   code_locations::kFlushSetup, code_locations::kCloseSetupAfterWriting,
                                                   code_locations::kReplaceSetup};
    // A new SETUP is readable by all; one that replaces another keeps its permissions, and a
    // SETUP that may not be written is refused, as DOS refused a read-only file.
    static constexpr WriteRules kSaveRules{.newFileMode = 0644, .keepPermissions = true, .refuseReadOnly = true};
    const std::string bytes = SetupFileBytes(fields);
    WriteWholeFile(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, kSaveLocations,
                   kSaveRules);
}

}  // namespace starchart
