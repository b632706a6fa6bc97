// vellum-tool demo-assets PARAMS OUT_SRC_DIR: draws the demo game's pictures
// and synthesises its sounds from a small parameter file, as source files that
// build-game turns into archives (PNG pictures, WAV sounds, music loop points).
//
// Parameter file: one asset per line, "KIND NAME key=value ...", '#' starts a
// comment line. Colours are RRGGBB; note lists are NOTE[:BEATS],... with notes
// such as C4, F#5 or '-' for a rest.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_asset_list.h"
#include "demo_drawing.h"
#include "demo_frames.h"
#include "demo_maps.h"
#include "demo_movie.h"
#include "demo_pictures.h"
#include "demo_screens.h"
#include "demo_sounds.h"
#include "platform/posix/posix_file_system.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

namespace fs = std::filesystem;
using namespace demo;

// Each kind picks one drawing or sound routine and the folder under out that it writes to. Most
// picture kinds return a Surface that is saved here as NAME.png. textwindow, configscreen,
// gallerypage, recollection, titlecard, shootingstar, panic, movie, tune, chime, noise and voice
// write their own files into the folder passed to them. An unknown kind throws through Fail,
// naming the line and the asset.
void Generate(const AssetLine& a, const fs::path& sourceDir, const fs::path& out) {
    // chime and noise use effects/loop instead of effects when their loop value is nonzero.
    const fs::path pictures = out / "pictures";
    // A background with a nonzero jpeg value is written to pictures/jpeg instead of pictures,
    // still as NAME.png.
    if (a.kind == "background")
        SavePicture(DrawBackground(a),
                    (a.number("jpeg", 0) ? pictures / "jpeg" : pictures) / (a.name + ".png"));
    else if (a.kind == "tall")
        SavePicture(DrawTallPicture(a), pictures / (a.name + ".png"));
    else if (a.kind == "character")
        SavePicture(DrawCharacter(a), pictures / (a.name + ".png"));
    else if (a.kind == "piece")
        SavePicture(DrawPiece(a), pictures / (a.name + ".png"));
    else if (a.kind == "textwindow")
        DrawTextWindow(a, pictures);
    else if (a.kind == "plate")
        SavePicture(DrawPlate(a), pictures / (a.name + ".png"));
    else if (a.kind == "clickwait")
        SavePicture(DrawClickWait(a), pictures / (a.name + ".png"));
    else if (a.kind == "townmap")
        SavePicture(DrawClickMapTown(a), pictures / (a.name + ".png"));
    else if (a.kind == "buttons")
        SavePicture(DrawButtonSheet(a), pictures / (a.name + ".png"));
    else if (a.kind == "gaugeface" || a.kind == "gaugedot")
        SavePicture(DrawGaugePart(a), pictures / (a.name + ".png"));
    else if (a.kind == "barpart")
        SavePicture(DrawBarPart(a), pictures / (a.name + ".png"));
    else if (a.kind == "panel")
        SavePicture(DrawPanel(a), pictures / (a.name + ".png"));
    else if (a.kind == "mapicon")
        SavePicture(DrawMapIcon(a), pictures / (a.name + ".png"));
    else if (a.kind == "datecard")
        SavePicture(DrawDateCard(a), pictures / (a.name + ".png"));
    else if (a.kind == "voiceicon")
        SavePicture(DrawVoiceIcon(a), pictures / (a.name + ".png"));
    else if (a.kind == "configscreen")
        DrawConfigScreen(a, sourceDir, pictures);
    else if (a.kind == "gallerypage")
        DrawGalleryPage(a, pictures);
    else if (a.kind == "gallerylock")
        SavePicture(DrawGalleryLock(a), pictures / (a.name + ".png"));
    else if (a.kind == "gallerydigits")
        SavePicture(DrawGalleryDigits(a), pictures / (a.name + ".png"));
    else if (a.kind == "recollection")
        DrawRecollectionScreen(a, pictures);
    else if (a.kind == "titlecard")
        DrawTitleCardFrames(a, out / "animations");
    else if (a.kind == "shootingstar")
        DrawShootingStarFrames(a, pictures);
    else if (a.kind == "panic")
        DrawPanicPicture(a, out / "files");
    else if (a.kind == "movie")
        EncodeMovie(a, out / "movies");
    else if (a.kind == "tune")
        SynthesiseTune(a, out / "music");
    else if (a.kind == "chime")
        SynthesiseChime(a, out / (a.number("loop", 0) ? "effects/loop" : "effects"));
    else if (a.kind == "noise")
        SynthesiseNoise(a, out / (a.number("loop", 0) ? "effects/loop" : "effects"));
    else if (a.kind == "voice")
        SynthesiseVoice(a, out / "voices");
    else
        a.Fail("unknown kind '" + a.kind + "'");
}
}  // namespace

// Reads the whole parameter file, parses it, creates the output folders, then generates each asset
// in file order. The first AssetFailure stops the run and exits 1, and files written for earlier
// assets stay in place.
int RunDemoAssets(const std::vector<std::string>& args) {
    // The arguments are exactly the parameter file and the output source folder, in that order.
    if (args.size() != 2) return UsageError("demo-assets", "demo-assets takes PARAMS and OUT_SRC_DIR");
    PosixFileSystem files;
    const auto params = files.ReadFile(args[0]);
    // A file that cannot be read is reported before any folder is created.
    if (!params) {
        std::fprintf(stderr, "vellum-tool: %s: cannot read the file\n", args[0].c_str());
        return 1;
    }
    const fs::path out = args[1];
    // Only AssetFailure is caught here; any other exception passes on to the caller.
    try {
        // The whole file is parsed before anything is made, so a bad line anywhere fails before
        // any folder or picture exists.
        const auto assets = ParseAssetFile(std::string(params->begin(), params->end()));
        // The folders are created before the first asset so the routines can write straight into
        // them. A folder that cannot be made ends the run like a bad line.
        for (const char* sub : {"pictures/jpeg", "effects/loop", "music", "voices", "files"})
            if (!files.MakeDirectories((out / sub).string()))
                throw AssetFailure((out / sub).string() + ": cannot create the folder");
        // The parameter file's own folder is passed as the source folder, which only configscreen
        // uses. A bare file name gives an empty parent path.
        for (const AssetLine& asset : assets) Generate(asset, fs::path(args[0]).parent_path(), out);
    } catch (const AssetFailure& failure) {
        // The message names the parameter file, then the reason. Failures raised through
        // AssetLine::Fail also carry the line number and asset name.
        std::fprintf(stderr, "vellum-tool: %s: %s\n", args[0].c_str(), failure.what());
        return 1;
    }
    return 0;
}

}  // namespace vellum::tool
