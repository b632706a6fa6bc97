// vellum-tool build-game: a source folder to the archive set, and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "built_game.h"
#include "graphics/picture_loader.h"
#include "graphics/surface.h"
#include "platform/png_writer.h"
#include "platform/posix/iconv_text_codec.h"
#include "resources/script_text.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"
#include "sound/wave_file.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;

// Copies each byte into one char of the string, so NUL and high bytes survive; write() takes text,
// so binary files pass through here.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A rising and falling tone of `frames` frames in `channels` channels.
std::string waveFile(int channels, int frames) {
    // Interleaved little-endian 16-bit samples, two bytes per sample per channel: waveFile(1,
    // 3000) gives 6000 bytes.
    std::vector<std::uint8_t> pcm;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // An amplitude of 8000 stays well inside int16_t, and adding the channel index to the
            // phase makes the two stereo channels differ.
            const auto v = std::int16_t(std::lround(8000 * std::sin(i * 0.03 + c)));
            // Low byte first, then the high byte of the same sample, as a 16-bit wave file stores
            // it.
            pcm.push_back(std::uint8_t(v));
            pcm.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        }
    // Every test tone is 22050 Hz, 16-bit.
    return AsText(WriteWaveFile(PcmFormat{channels, 22050, 16}, pcm));
}

// The smallest complete game source: every kind of source file once.
class BuildGame : public testing::Test {
  public:
    // Each test gets a fresh temporary folder, so every build starts from this same complete
    // source and an empty out folder.
    void SetUp() override {
        // These folders feed different archives: pictures to vx_gra, pictures/jpeg to vx_gjp,
        // effects to vx_se0, effects/loop to vx_se2, music to vx_bgm and voices to vx_ogg1.
        for (const char* sub : {"scripts", "pictures/jpeg", "effects/loop", "music", "voices"})
            fs::create_directories(Src(sub));
        write("scripts/_config.txt", "TITLE:テスト\nTACHI_TYPE:1\nEND\n");
        // Refers to the picture A01 and the script sub that SetUp also writes.
        write("scripts/main.txt", ";開始\n@gra A01,3\n>茜\n「こんにちは」\n\\\n@chain sub\n");
        // Plays track 1, which is the M01 written below.
        write("scripts/sub.txt", "@music 1\n");
        Surface picture(40, 30);
        picture.fill(10, 200, 30);
        // A fatal failure in SetUp stops gtest from running the test body.
        ASSERT_TRUE(WritePng(Src("pictures/A01.png"), picture.View()));
        // The lower-case stem still becomes the member name A02.
        ASSERT_TRUE(WritePng(Src("pictures/jpeg/a02.png"), picture.View()));
        write("effects/se_one.wav", waveFile(1, 3000));
        write("effects/loop/SE_LOOP.wav", waveFile(1, 3000));
        // Stereo and 30000 frames long, so the last frame a loop file may name is 29999.
        write("music/M01.wav", waveFile(2, 30000));
        // The comment line is skipped and 1000 is read as a frame; in the stored header it becomes
        // sample 2000 because the track has two channels.
        write("music/M01.loop", "# loops from here\n1000\n");
        write("voices/V01.wav", waveFile(1, 8000));
    }
    // Src("") names the source folder itself, which the MissingSourceFolder case removes.
    std::string Src(const std::string& name) const { return dir.File("src/" + name); }
    std::string out(const std::string& name) const { return dir.File("out/" + name); }
    void write(const std::string& name, const std::string& text) const { test::WriteText(Src(name), text); }
    // Runs the tool as a child process; calling it again rebuilds into the same out folder.
    test::CommandResult Build() const {
        return RunCommand({VELLUM_TOOL_BIN, "build-game", dir.File("src"), dir.File("out")});
    }
    test::TempDir dir;
};

TEST_F(BuildGame, EveryKindOfSourceLandsInItsArchiveUnderItsMemberName) {
    auto result = Build();
    ASSERT_EQ(result.exitCode, 0) << result.output;
    using Names = std::vector<std::string>;
    // MemberNames returns names in std::map order, so they come back sorted, and each file stem
    // comes back upper-cased (main.txt is MAIN).
    EXPECT_EQ(test::MemberNames(test::ReadMembers(out("vx_data.vlm"), ArchiveLayout::Script)),
              (Names{"MAIN", "SUB", "_CONFIG"}));
    EXPECT_EQ(test::MemberNames(test::ReadMembers(out("vx_gra.vlm"), ArchiveLayout::Sized)), (Names{"A01"}));
    EXPECT_EQ(test::MemberNames(test::ReadMembers(out("vx_gjp.vlm"), ArchiveLayout::Sized)), (Names{"A02"}));
    EXPECT_EQ(test::MemberNames(test::ReadMembers(out("vx_se0.vlm"), ArchiveLayout::Sized)),
              (Names{"SE_ONE"}));
    EXPECT_EQ(test::MemberNames(test::ReadMembers(out("vx_se2.vlm"), ArchiveLayout::Sized)),
              (Names{"SE_LOOP"}));
    EXPECT_EQ(test::MemberNames(test::ReadMembers(out("vx_bgm.vlm"), ArchiveLayout::Sized)), (Names{"M01"}));
    EXPECT_EQ(test::MemberNames(test::ReadMembers(out("vx_ogg1.vlm"), ArchiveLayout::Sized)), (Names{"V01"}));
}

TEST_F(BuildGame, TheDataScriptsTheEngineReadsByNameHoldDataNotCommands) {
    // The click map's regions whose label starts with '*' are no commands.
    write("scripts/map.txt", ":TOWN\n1\n*house,100,100,260,220\n");
    auto result = Build();
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The same line in a script not read as data is rejected, and the second build returns 1.
    write("scripts/mapx.txt", "*house,100,100,260,220\n");
    EXPECT_EQ(Build().exitCode, 1) << "a story script is still checked";
}

TEST_F(BuildGame, MembersDecodeToTheirSources) {
    ASSERT_EQ(Build().exitCode, 0);
    IconvTextCodec codec;
    ScriptTextError error;
    // Script members use the Script layout; all other archives use Sized.
    const auto scripts = test::ReadMembers(out("vx_data.vlm"), ArchiveLayout::Script);
    EXPECT_EQ(DecodeScriptText(scripts.at("MAIN"), codec, error),
              ";開始\n@gra A01,3\n>茜\n「こんにちは」\n\\\n@chain sub\n");

    // The plain archive must not hold JPEG bytes, the jpeg one must.
    for (const auto& [archive, jpeg] : {std::pair{"vx_gra.vlm", false}, std::pair{"vx_gjp.vlm", true}}) {
        const auto members = test::ReadMembers(out(archive), ArchiveLayout::Sized);
        ASSERT_EQ(members.size(), 1u) << archive;
        const auto& bytes = members.begin()->second;
        EXPECT_EQ(LooksLikeJpeg(bytes), jpeg) << archive;
        Surface picture;
        ASSERT_TRUE(DecodePicture(bytes, jpeg, picture)) << archive;
        EXPECT_EQ(picture.width(), 40);
        EXPECT_EQ(picture.height(), 30);
        // At three bytes a pixel, index 61 is the green byte of pixel 20 on row 15, the middle of
        // the 40x30 picture; 4 allows for JPEG loss.
        EXPECT_NEAR(picture.row(15)[3 * 20 + 1], 200, 4) << archive;  // green survives JPEG closely
    }

    const auto effect = test::ReadMembers(out("vx_se0.vlm"), ArchiveLayout::Sized).at("SE_ONE");
    auto sound = DecodeWadyBlockFile(effect);
    ASSERT_TRUE(sound);
    // 3000 mono 16-bit frames decode to 6000 bytes.
    EXPECT_EQ(sound->pcm.size(), 3000u * 2);

    const auto voice = test::ReadMembers(out("vx_ogg1.vlm"), ArchiveLayout::Sized).at("V01");
    auto decodedVoice = DecodeOggVoice(voice);
    ASSERT_TRUE(decodedVoice);
    EXPECT_EQ(decodedVoice->format.channels, 1);
}

TEST_F(BuildGame, MusicLoopsFromTheFrameOfItsLoopFileWithThePredictorsReachedThere) {
    ASSERT_EQ(Build().exitCode, 0);
    const auto track = test::ReadMembers(out("vx_bgm.vlm"), ArchiveLayout::Sized).at("M01");
    const auto header = ReadWadyHeader(track);
    ASSERT_TRUE(header);
    // The header counts samples, not frames: frame 1000 times two channels.
    EXPECT_EQ(header->loopStart, 1000u * 2);
    const auto whole = DecodeWadyDeltaFile(track);
    ASSERT_TRUE(whole);
    // Reads the decoded PCM as little-endian int16 sample i.
    auto sampleAt = [&](std::size_t i) {
        return std::int16_t(whole->pcm[i * 2] | (whole->pcm[i * 2 + 1] << 8));
    };
    // The predictors stored in the header are the left and right samples of frame 999, the last
    // frame before the loop point (samples 1998 and 1999).
    EXPECT_EQ(header->loopPredictors[0], sampleAt(999 * 2));
    EXPECT_EQ(header->loopPredictors[1], sampleAt(999 * 2 + 1));

    // Streaming past the end continues exactly as the track did at frame 1000.
    auto stream = OpenWadyStream(track);
    ASSERT_TRUE(stream);
    // Room for 500 frames past the track's 30000, so the stream must wrap once.
    std::vector<std::int16_t> played(2 * (30000 + 500));
    std::int32_t playOnce = 0;
    ASSERT_TRUE(DecodeWadyStream(*stream, played, playOnce));
    // After sample 60000 (frame 30000), the next 1000 samples must equal those from sample 2000
    // (frame 1000) on.
    for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(played[2 * 30000 + i], sampleAt(2 * 1000 + i)) << i;
}

TEST_F(BuildGame, MusicWithoutALoopFileLoopsFromItsStart) {
    fs::remove(Src("music/M01.loop"));
    ASSERT_EQ(Build().exitCode, 0);
    const auto header = ReadWadyHeader(test::ReadMembers(out("vx_bgm.vlm"), ArchiveLayout::Sized).at("M01"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->loopStart, 0u);
    // With no loop file, the loop starts at frame 0 and the predictor there is 0.
    EXPECT_EQ(header->loopPredictors[0], 0);
}

TEST_F(BuildGame, AnOggVoiceIsStoredAsItIs) {
    fs::remove(Src("voices/V01.wav"));
    // 4000 mono samples of a sine wave, encoded to Ogg Vorbis at 22050 Hz below.
    std::vector<std::int16_t> samples(4000, 0);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(5000 * std::sin(i * 0.1));
    const auto ogg = EncodeOggVorbis(samples, 1, 22050);
    write("voices/V02.ogg", AsText(ogg));
    ASSERT_EQ(Build().exitCode, 0);
    // The member must match the encoded bytes exactly.
    EXPECT_EQ(test::ReadMembers(out("vx_ogg1.vlm"), ArchiveLayout::Sized).at("V02"), ogg);
}

TEST_F(BuildGame, LooseFilesAreCopiedBesideTheArchivesAsTheyAre) {
    fs::create_directories(Src("files"));
    using namespace std::string_literals;
    // The s suffix makes the literal a std::string of its full length; without it, the string
    // would end at the NUL after "BM".
    const std::string bytes = "BM\0\x01raw bytes"s;  // a NUL inside, kept
    write("files/panic.bmp", bytes);
    ASSERT_EQ(Build().exitCode, 0);
    EXPECT_EQ(test::ReadText(out("panic.bmp")), bytes);
}

TEST_F(BuildGame, ARebuildRemovesArchivesWhoseSourcesAreGone) {
    ASSERT_EQ(Build().exitCode, 0);
    ASSERT_TRUE(fs::exists(out("vx_ogg1.vlm")));
    // Both removals happen after a first build has filled out, so the second build has to delete
    // stale archives.
    fs::remove_all(Src("voices"));
    fs::remove_all(Src("pictures"));
    ASSERT_EQ(Build().exitCode, 0);
    EXPECT_FALSE(fs::exists(out("vx_ogg1.vlm")));
    // The engine cannot start without a picture archive: it stays, empty.
    ASSERT_TRUE(fs::exists(out("vx_gra.vlm")));
    EXPECT_TRUE(test::ReadMembers(out("vx_gra.vlm"), ArchiveLayout::Sized).empty());
}

// One broken source: what names the test instance, damage changes the fixture's files after SetUp,
// and expected is a piece of the one-line message.
struct ErrorCase {
    const char* what;
    std::function<void(BuildGame&)> damage;
    std::string expected;  // part of the message, after the source folder
};

// Joining the fixture with the parameter makes each error case start from the full source that
// SetUp writes.
class BuildGameErrors : public BuildGame, public testing::WithParamInterface<ErrorCase> {};

TEST_P(BuildGameErrors, NameTheFileAndLine) {
    // Damage runs after SetUp, so each case differs from a good build in just that one change.
    GetParam().damage(*this);
    auto result = Build();
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(GetParam().expected), std::string::npos) << result.output;
    // The first newline must be the last character, so the output is exactly one line.
    EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << "one line: " << result.output;
    // out starts empty in each case, so a missing vx_data.vlm shows the failed build wrote no
    // archive.
    EXPECT_FALSE(fs::exists(out("vx_data.vlm"))) << "nothing is written after an error";
}

// A message names a path relative to the source folder, and adds ":line" when the fault lies on a
// line. M01 has 30000 frames, so 30000 is past the end. MAIN.txt beside main.txt gives the member
// MAIN twice.
const ErrorCase kErrorCases[] = {
    {"MissingSourceFolder", [](BuildGame& t) { fs::remove_all(t.Src("")); },
     "src: no such game source folder"},
    {"UnknownCommand", [](BuildGame& t) { t.write("scripts/main.txt", "テキスト\n\n@chian sub\n"); },
     "scripts/main.txt:3: unknown command 'chian'"},
    {"CharacterOutsideTheCodePage", [](BuildGame& t) { t.write("scripts/sub.txt", "ok\n絵文字😀\n"); },
     "scripts/sub.txt:2: "},
    {"LineTooLong",
     [](BuildGame& t) { t.write("scripts/sub.txt", "a\nb\n" + std::string(3000, 'x') + "\n"); },
     "scripts/sub.txt:3: "},
    {"MissingConfig", [](BuildGame& t) { fs::remove(t.Src("scripts/_config.txt")); },
     "scripts/_config.txt: missing"},
    {"MissingMain", [](BuildGame& t) { fs::remove(t.Src("scripts/main.txt")); }, "scripts/main.txt: missing"},
    {"BrokenPng", [](BuildGame& t) { t.write("pictures/B01.png", "\x89PNG\r\n\x1a\nbroken"); },
     "pictures/B01.png: not a readable PNG picture"},
    {"BrokenWave", [](BuildGame& t) { t.write("effects/SE2.wav", "RIFF....WAVEjunk"); },
     "effects/SE2.wav: not a readable wave file"},
    {"BadLoopPoint", [](BuildGame& t) { t.write("music/M01.loop", "\n# comment\n12x\n"); },
     "music/M01.loop:3: the loop point must be a frame number"},
    {"LoopPointPastTheEnd", [](BuildGame& t) { t.write("music/M01.loop", "30000\n"); },
     "music/M01.loop:1: the loop point must be a frame number 0 ... 29999"},
    {"TrackNotNamedForTheMusicCommand",
     [](BuildGame& t) { fs::rename(t.Src("music/M01.wav"), t.Src("music/theme.wav")); },
     "music/theme.wav: music tracks are named M01 ... M99"},
    {"NameWithASpace", [](BuildGame& t) { fs::copy(t.Src("pictures/A01.png"), t.Src("pictures/A 1.png")); },
     "pictures/A 1.png: a member name may hold only"},
    {"SameNameInBothPictureArchives",
     [](BuildGame& t) { fs::copy(t.Src("pictures/A01.png"), t.Src("pictures/jpeg/A01.png")); },
     "pictures/A01.png: picture A01 is also in pictures/jpeg"},
    {"SameMemberTwice", [](BuildGame& t) { t.write("scripts/MAIN.txt", "x\n"); }, "is given twice"},
    {"BrokenOggVoice", [](BuildGame& t) { t.write("voices/V03.ogg", "OggS but not really"); },
     "voices/V03.ogg: not an Ogg Vorbis voice"},
};

// Each instance is named after its what field.
INSTANTIATE_TEST_SUITE_P(Cases, BuildGameErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A missing output folder argument is a usage error, exit code 2, not a build failure.
TEST(BuildGameUsage, WrongArgumentCountExitsWithTwo) {
    auto result = RunCommand({VELLUM_TOOL_BIN, "build-game", "only-one"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace vellum
