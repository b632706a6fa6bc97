// vellum-tool picture: packed pictures and JPEG members to PNG and back.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/packed_picture_encoder.h"
#include "graphics/picture_loader.h"
#include "graphics/surface.h"
#include "platform/png_writer.h"
#include "platform/posix/posix_file_system.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

// Runtime failures exit with 1, usage errors with 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "vellum-tool: %s\n", message.c_str());
    return 1;
}

int usage(const char* line) {
    std::fprintf(stderr, "usage: vellum-tool picture %s\n", line);
    return 2;
}

// Any PNG (palette, grey, 16-bit, with alpha composited on black) as 24-bit
// blue-green-red.
bool readPng(const std::string& path, Surface& out, std::string& error) {
    png_image image;
    // libpng's simplified API needs the structure zeroed, with only version set, before reading
    // starts.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // The size is checked from the header before the surface is sized; png_image_free releases the
    // reader here because the finish step is never reached.
    if (image.width == 0 || image.height == 0 || image.width > 65535 || image.height > 65535) {
        png_image_free(&image);
        error = "picture size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is outside 1 ... 65535";
        return false;
    }
    // Setting format after the header is read makes libpng convert whatever the file holds into
    // three bytes per pixel in blue-green-red order.
    image.format = PNG_FORMAT_BGR;
    out.resize(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, out.data(), out.stride(), nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

int decodeCommand(const std::string& memberPath, const std::string& pngPath) {
    PosixFileSystem files;
    const auto bytes = files.readFile(memberPath);
    if (!bytes) return fail(memberPath + ": cannot read the file");
    // The member's own bytes pick the decoder, and the error message names the kind it was taken
    // for.
    const bool jpeg = LooksLikeJpeg(*bytes);
    Surface picture;
    if (!DecodePicture(*bytes, jpeg, picture))
        return fail(memberPath + (jpeg ? ": damaged JPEG picture" : ": not a valid packed picture"));
    if (!writePng(pngPath, picture.view())) return fail(pngPath + ": cannot write the PNG file");
    return 0;
}

int encodeCommand(const std::string& pngPath, const std::string& memberPath) {
    Surface picture;
    std::string error;
    if (!readPng(pngPath, picture, error)) return fail(pngPath + ": " + error);
    // Encoding always produces a packed picture, never JPEG.
    const std::vector<std::uint8_t> member = EncodePackedPicture(picture.view());
    PosixFileSystem files;
    if (!files.writeFileAtomic(memberPath, member)) return fail(memberPath + ": cannot write the file");
    return 0;
}

}  // namespace

int runPictureCommand(const std::vector<std::string>& args) {
    // No subcommand becomes an empty string and falls through to the unknown-command message.
    const std::string sub = args.empty() ? "" : args[0];
    if (sub == "decode") {
        if (args.size() != 3) return usage("decode MEMBER OUT.png");
        return decodeCommand(args[1], args[2]);
    }
    if (sub == "encode") {
        if (args.size() != 3) return usage("encode IN.png MEMBER");
        return encodeCommand(args[1], args[2]);
    }
    if (sub == "export") {
        if (args.size() != 4) return usage("export GAME_DIR NAME OUT.png");
        // export is recognised and its argument count checked, but it stops here with status 2.
        std::fprintf(stderr, "vellum-tool: picture export is not available yet (needs the archive reader)\n");
        return 2;
    }
    std::fprintf(stderr, "vellum-tool: unknown picture command '%s' (decode, encode, export)\n", sub.c_str());
    return 2;
}

}  // namespace vellum::tool
