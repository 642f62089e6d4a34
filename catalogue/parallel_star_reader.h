#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "catalogue/star_line_cutter.h"
#include "catalogue/star_table.h"

namespace starchart {

// Turns the bytes of STARS.DAT into stars of a table as StarCatalogueReader does, the same
// stars in the same slots, with the lines converted on threads of their own: converting is
// most of what a large catalogue costs, reading its bytes a small part. The caller reads each
// piece into the room piece() gives and hands it over with feed(); the threads convert the
// pieces' lines and add them to the table in the pieces' order. The memory stays fixed for
// any file: a few pieces are under way at once, each waiting for its room until one is free.
// The table is not to be touched until finish() returns.
class ParallelStarReader {
public:
    // threads: how many to convert, one at least; fewer where the system gives fewer.
    ParallelStarReader(StarTable& table, int threads, std::size_t pieceSize);
    ParallelStarReader(const ParallelStarReader&) = delete;
    ParallelStarReader& operator=(const ParallelStarReader&) = delete;
    // Stops the threads, their work unfinished if finish() was not reached.
    ~ParallelStarReader();

    // The threads converting; none where the system gave none, and then the reader is not to
    // be fed.
    std::size_t threads() const { return threads_.size(); }
    // Room for the next piece, once a thread has added the lines that were last in it.
    std::span<char> piece();
    // The bytes read into the room piece() gave.
    void feed(std::string_view bytes);
    // A Ctrl-Z has ended the data; later bytes are not looked at.
    bool ended() const { return cutter_.ended(); }
    // The physical end: waits until every line is in the table, a line still open too. A
    // failure on a thread (no memory) is thrown here, or from piece().
    void finish();

private:
    // One piece under way: its bytes and its lines, until their stars are in the table.
    struct Piece {
        std::unique_ptr<char[]> bytes;
        StarLineCutter::Cut lines;
    };
    // What each thread does: converts the next piece handed over, then waits for its turn
    // to add its stars to the table.
    void convert();
    void throwIfFailed() const;

    StarTable& table_;
    const std::size_t pieceSize_;
    StarLineCutter cutter_;
    std::vector<Piece> pieces_;
    // Pieces handed over, taken by a thread and added to the table, counted from the first;
    // piece n goes in room n % pieces_.size().
    std::uint64_t handedOverCount_ = 0, takenCount_ = 0, addedCount_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::mutex mutex_;
    std::condition_variable handedOver_, added_;
    std::vector<std::thread> threads_;
};

}  // namespace starchart
