#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "graphics/picture_loader.h"
#include "graphics/surface.h"

namespace vellum {

// Decodes the next picture of a sequence on a thread of its own while the
// caller shows the current one and waits out its period. Only the decode
// runs there: the archive is read on the calling thread, and a picture is
// handed back whole, after its decode has finished. The result is the same
// as LoadPicture's, whichever thread decoded it.
class PictureDecodeAhead {
  public:
    PictureDecodeAhead();
    ~PictureDecodeAhead();  // waits for a decode that is still running
    PictureDecodeAhead(const PictureDecodeAhead&) = delete;
    PictureDecodeAhead& operator=(const PictureDecodeAhead&) = delete;

    // Reads picture `name` now and starts decoding it; a picture started
    // earlier and not taken is dropped.
    void Start(FileSystem& files, const ArchiveSet& archives, std::string_view name);
    // Picture `name` into `target`, as LoadPicture gives it: the started
    // picture when it is that name (waiting for its decode), else loaded
    // here and now. False, with the target untouched, as LoadPicture.
    bool Take(FileSystem& files, const ArchiveSet& archives, std::string_view name, Surface& target);
    // Waits until the started decode, if any, has finished.
    void WaitUntilDecoded();

  private:
    void Serve();
    void Drop();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    // The started picture. While `decoding_` is set, the worker owns
    // `bytes_`, `picture_` and `decoded_`.
    bool started_ = false;
    bool decoding_ = false;
    std::string name_;
    std::optional<PictureBytes> bytes_;
    Surface picture_;
    bool decoded_ = false;
    std::thread worker_;  // last: it starts once the fields above exist
};

}  // namespace vellum
