/*
 * Runs picture decodes on one worker thread, one at a time. Start reads the member on the calling
 * thread and sets `decoding_`, Serve decodes it into `picture_` and clears the flag, and Take
 * waits for that and swaps the result out. The mutex and `changed_` guard `decoding_` and
 * `stopping_`, and the calling thread waits before it touches the worker's fields again.
 */
#include "graphics/picture_decode_ahead.h"

#include "base/shift_jis.h"

namespace vellum {

PictureDecodeAhead::PictureDecodeAhead() : worker_([this] { Serve(); }) {}

PictureDecodeAhead::~PictureDecodeAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void PictureDecodeAhead::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || decoding_; });
        if (stopping_) return;
        // The mutex is released for the decode, so WaitUntilDecoded and the destructor can take it
        // in the meantime.
        lock.unlock();
        const bool decoded = DecodePicture(bytes_->bytes, bytes_->jpeg, picture_);
        lock.lock();
        decoded_ = decoded;
        decoding_ = false;
        changed_.notify_all();
    }
}

void PictureDecodeAhead::WaitUntilDecoded() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !decoding_; });
}

void PictureDecodeAhead::Drop() {
    // Waiting first keeps `bytes_` from being reset while the worker still reads it.
    WaitUntilDecoded();
    started_ = false;
    bytes_.reset();
}

void PictureDecodeAhead::Start(FileSystem& files, const ArchiveSet& archives, std::string_view name) {
    Drop();
    name_ = UpperCaseSjis(name);
    bytes_ = ReadPicture(files, archives, name);
    decoded_ = false;
    started_ = true;
    // When the read failed, no decode starts and a later Take returns false.
    if (!bytes_) return;
    {
        std::lock_guard lock(mutex_);
        decoding_ = true;
    }
    changed_.notify_all();
}

bool PictureDecodeAhead::Take(FileSystem& files, const ArchiveSet& archives, std::string_view name,
                              Surface& target) {
    if (!started_ || UpperCaseSjis(name) != name_) {
        Drop();
        return LoadPicture(files, archives, name, target);
    }
    WaitUntilDecoded();
    // The swap hands over the decoded picture without a copy and leaves the target's old contents
    // in `picture_`.
    if (decoded_)
        std::swap(target, picture_);
    else if (bytes_)
        ReportDamagedPicture(*bytes_);
    started_ = false;
    return decoded_;
}

}  // namespace vellum
