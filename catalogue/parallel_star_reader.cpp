#include "catalogue/parallel_star_reader.h"

#include <algorithm>
#include <system_error>

#include "catalogue/star_catalogue.h"
#include "catalogue/star_catalogue_reader.h"

namespace starchart {

ParallelStarReader::ParallelStarReader(StarTable& table, int threads, std::size_t pieceSize)
    : table_(table), pieceSize_(pieceSize) {
    // Rooms for a piece on every thread, as many waiting for their turn, and the one being read.
    const auto threadCount = static_cast<std::size_t>(std::max(threads, 1));
    pieces_.resize(2 * threadCount + 2);
    for (Piece& piece : pieces_) piece.bytes.reset(new char[pieceSize]);  // left as it is: each read fills it
    threads_.reserve(threadCount);
    try {
        for (std::size_t t = 0; t < threadCount; ++t) threads_.emplace_back([this] { convert(); });
    } catch (const std::system_error&) {
        // The system has no more threads to give (a limit on processes, no memory): the
        // reader goes on with those it has, and the caller reads on one without any.
    }
}

ParallelStarReader::~ParallelStarReader() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    handedOver_.notify_all();
    added_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void ParallelStarReader::throwIfFailed() const {
    if (failure_) std::rethrow_exception(failure_);
}

std::span<char> ParallelStarReader::piece() {
    std::unique_lock lock(mutex_);
    added_.wait(lock, [&] { return failure_ || handedOverCount_ - addedCount_ < pieces_.size(); });
    throwIfFailed();
    // No thread looks at this room again until it is handed over.
    return {pieces_[handedOverCount_ % pieces_.size()].bytes.get(), pieceSize_};
}

void ParallelStarReader::feed(std::string_view bytes) {
    Piece& piece = pieces_[handedOverCount_ % pieces_.size()];
    const StarLineCutter::Cut cut = cutter_.cut(bytes);
    // A piece that ends no line leaves its room free for the next.
    if (!cut.gathered && cut.wholeLines.empty()) return;
    piece.lines = cut;
    {
        const std::lock_guard lock(mutex_);
        ++handedOverCount_;
    }
    handedOver_.notify_one();
}

void ParallelStarReader::finish() {
    const std::optional<GatheredLine> last = cutter_.finish();
    {
        std::unique_lock lock(mutex_);
        added_.wait(lock, [&] { return failure_ || addedCount_ == handedOverCount_; });
        throwIfFailed();
    }
    if (last) table_.add(ConvertStarLine(last->text()));
}

void ParallelStarReader::convert() {
    try {
        StarAdder adder;
        // Each thread's own, so that its stars are written in the thread's own cache: a
        // table passed from thread to thread is first fetched from another core's, line by line.
        StarTable stars;
        std::unique_lock lock(mutex_);
        for (;;) {
            handedOver_.wait(lock, [&] { return stopping_ || takenCount_ < handedOverCount_; });
            if (stopping_) return;
            const std::uint64_t number = takenCount_++;
            Piece& piece = pieces_[number % pieces_.size()];
            lock.unlock();
            adder.add(stars, piece.lines);
            lock.lock();
            // The pieces' stars go into the table in the pieces' order.
            added_.wait(lock, [&] { return stopping_ || addedCount_ == number; });
            if (stopping_) return;
            lock.unlock();
            table_.moveStarsFrom(stars);
            lock.lock();
            ++addedCount_;
            added_.notify_all();
        }
    } catch (...) {
        const std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stopping_ = true;
        handedOver_.notify_all();
        added_.notify_all();
    }
}

}  // namespace starchart
