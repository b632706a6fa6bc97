/*
 * Exercises FfmpegMoviePlayer on generated clips. Open builds a decoder for a path and an output
 * format, filling error_ when it refuses. The decoder yields pictures scaled into the caller's
 * buffer with their times, and resampled sound only when sound was asked for. The suite makes its
 * clips once in a shared temporary folder and frees them after the last test.
 */
#include "platform/ffmpeg/ffmpeg_movie_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/surface.h"
#include "support/movie_clips.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

class FfmpegMoviePlayerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The clips are made once for all tests; TearDownTestSuite deletes the clip paths before
        // the folder that holds them.
        dir_ = new test::TempDir;
        rgb_ = new std::string(test::MakeMovieClip(*dir_, "RGB", test::kRgbClip));
        chime_ = new std::string(test::MakeMovieClip(*dir_, "CHIME", "colours=808080 notes=A5,E6"));
    }
    static void TearDownTestSuite() {
        delete rgb_;
        delete chime_;
        delete dir_;
    }

    std::unique_ptr<MovieDecoder> Open(const std::string& path, bool withSound = false) {
        MovieOutput output;
        // Sound is requested at 44,100 frames a second in two channels only when asked; otherwise
        // the output carries no sound format.
        if (withSound) output.sound = AudioOutputFormat{44100, 2};
        return player_.Open(path, output, error_);
    }

    // A one-picture "movie" in the portable grey-map format, which FFmpeg
    // finds by its content whatever the file is called.
    std::string GreyMap(int width, int height) {
        // A binary grey map: a header giving width, height and a maximum of 255, then one byte of
        // 200 per pixel.
        std::string bytes = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        bytes.append(std::size_t(width) * std::size_t(height), char(200));
        // The .mpg name shows that the format is found from the content, not the extension.
        const std::string path =
            dir_->File("grey" + std::to_string(width) + "x" + std::to_string(height) + ".mpg");
        test::WriteText(path, bytes);
        return path;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline std::string* rgb_ = nullptr;
    static inline std::string* chime_ = nullptr;
    FfmpegMoviePlayer player_;
    std::string error_;
};

TEST_F(FfmpegMoviePlayerTest, DecodesEachSecondsColourScaledToTheStageAtItsTime) {
    auto decoder = Open(*rgb_);
    ASSERT_TRUE(decoder) << error_;
    Surface picture(800, 600);
    const test::Rgb expected[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    int pictures = 0;
    std::int64_t lastMs = -1;
    while (true) {
        // Each call decodes the next picture straight into the 800 by 600 surface at its stride.
        const MoviePicture next = decoder->NextPicture(picture.data(), picture.Stride());
        if (next.status != MovieStatus::Picture) {
            EXPECT_EQ(next.status, MovieStatus::End);
            break;
        }
        EXPECT_GT(next.timeMs, lastMs) << "picture " << pictures;
        lastMs = next.timeMs;
        ++pictures;
        // Away from the seconds' edges, where the coding may blur two colours.
        const std::int64_t inSecond = next.timeMs % 1000;
        // Pictures within 200 ms of a second's edge are counted, but their colour is not checked.
        if (inSecond < 200 || inSecond > 800) continue;
        // The second index picks red, green or blue; min keeps any late time on the last colour.
        const test::Rgb colour = expected[std::min<std::int64_t>(next.timeMs / 1000, 2)];
        for (auto [x, y] : {std::pair{400, 300}, {0, 0}, {799, 599}})
            EXPECT_TRUE(test::PixelNear(picture.View(), x, y, colour))
                << "at " << next.timeMs << " ms, (" << x << ", " << y << ") is "
                << test::DescribePixel(picture.View(), x, y);
    }
    EXPECT_EQ(pictures, 75) << "three seconds at 25 pictures a second";
    // At 25 pictures a second each lasts 40 ms, so the 75th starts at 74 × 40 = 2960 ms.
    EXPECT_EQ(lastMs, 2960);
    EXPECT_FALSE(decoder->HasSound());
}

TEST_F(FfmpegMoviePlayerTest, ResamplesTheSoundToTheAskedFormat) {
    auto decoder = Open(*chime_, true);
    ASSERT_TRUE(decoder) << error_;
    ASSERT_TRUE(decoder->HasSound());
    // Room for two seconds of stereo, so a clip that decodes longer than expected still shows in
    // the frame count.
    std::vector<std::int16_t> sound(44100 * 2 * 2);
    std::size_t frames = 0;
    while (std::size_t got = decoder->ReadSound(sound.data() + frames * 2, 44100 * 2 - frames)) frames += got;
    // One second of movie, resampled from 22,050 to 44,100 frames a second.
    EXPECT_NEAR(double(frames), 44100.0, 44100.0 * 0.1);
    int loud = 0;
    // Counts samples above 3000 in magnitude across both channels.
    for (std::size_t i = 0; i < frames * 2; ++i) loud += std::abs(sound[i]) > 3000;
    EXPECT_GT(loud, 1000) << "the chime is heard";
    Surface picture(800, 600);
    // A picture must still come after all the sound was read.
    EXPECT_EQ(decoder->NextPicture(picture.data(), picture.Stride()).status, MovieStatus::Picture)
        << "the pictures are still there after the sound was read ahead";
}

TEST_F(FfmpegMoviePlayerTest, WithoutSoundAskedForTheSoundIsNotDecoded) {
    auto decoder = Open(*chime_, false);
    ASSERT_TRUE(decoder) << error_;
    EXPECT_FALSE(decoder->HasSound());
    std::int16_t sample[2];
    // ReadSound returns 0 frames when no sound stream was asked for.
    EXPECT_EQ(decoder->ReadSound(sample, 1), 0u);
}

TEST_F(FfmpegMoviePlayerTest, RefusesPicturesBeyondTheBound) {
    struct Case {
        int width, height;
        bool opens;
    } const cases[] = {{kMovieMaxSourceWidth, 8, true},
                       {kMovieMaxSourceWidth + 1, 8, false},
                       {8, kMovieMaxSourceHeight + 1, false}};
    // A picture exactly at the bound opens; one pixel more in either direction is refused.
    for (const Case& c : cases) {
        auto decoder = Open(GreyMap(c.width, c.height));
        EXPECT_EQ(decoder != nullptr, c.opens) << c.width << "x" << c.height << ": " << error_;
    }
}

TEST_F(FfmpegMoviePlayerTest, RefusesWhatIsNoMovieAndReadsOnlyLocalFiles) {
    test::WriteText(dir_->File("text.mpg"), "this is no movie at all, only some words in a file\n");
    // A text file, a missing file and a network URL must each give a null decoder.
    for (const std::string& path :
         {dir_->File("text.mpg"), dir_->File("absent.mpg"), std::string("http://127.0.0.1:9/movie.mpg")})
        EXPECT_EQ(Open(path), nullptr) << path;
}

}  // namespace
}  // namespace vellum
